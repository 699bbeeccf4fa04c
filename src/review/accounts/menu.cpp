// The review menu of the annual accounts: each page on the screen, on the printer or into the
// review text file, all of them at once on paper, and the two ways of the digital deposit.

#include <string>
#include <vector>

#include "core/cp850.h"
#include "entry/entry.h"
#include "review/accounts/accounts.h"
#include "review/accounts/views.h"
#include "review/review.h"
#include "shell/kit.h"
#include "shell/mask.h"

namespace review::accounts {

namespace {

// A menu entry: the key the user types, its screen row and its label.
struct Item {
  char key;
  int row;
  const char* text;
};
// The menu's pages in its order; "S" and "T" are the deposit.
constexpr Item kItems[] = {
    {'1', 6, "[1] Balance"},
    {'2', 7, "[2] Pérdidas y Ganancias"},
    {'3', 8, "[3] Estado de Cambios"},
    {'M', 9, "[M] Páginas de la Memoria Anual"},
    {'I', 10, "[I] Informe de Gestión"},
    {'C', 11, "[C] Certificación de Junta"},
    {'R', 12, "[R] Relación de Administradores"},
    {'S', 16, "[S] Depósito Digital: Soporte"},
    {'T', 17, "[T] Depósito Digital: Telemático"},
};

// The pages that can be chosen: the report and the certificate only when their sections exist.
std::string pages_of(shell::Context& ctx) {
  // The keys always start "123M" and end with 'R'; with both sections present the result is
  // "123MICR". 'S' and 'T' are never part of it.
  std::string keys = "123M";
  store::Sections s = ctx.sections();
  if (s.exists("CARAC", entry::company(ctx), "IG")) keys += 'I';
  if (s.exists("CARAC", entry::company(ctx), "CJ")) keys += 'C';
  return keys + 'R';
}

void draw(shell::Context& ctx, bool printing, const std::string& pages) {
  ctx.con.restore(ctx.MPANTAMENU);
  ctx.con.clear(1, 1, 1, 78);
  ctx.con.say(1, 4, "Empresa    : ");
  ctx.con.say(1, 17, shell::mask::transform(value::Value(ctx.MNUMERO), "999"));
  ctx.con.say(1, 21, ctx.MNOMBRE);
  shell::F_CENTRA(ctx, 3, 1, 78,
                  printing ? " 1.9.- CUENTAS VISUALIZAR POR IMPRESORA " : " 1.9.- CUENTAS VISUALIZAR POR PANTALLA ");
  for (const Item& item : kItems) {
    // Every label is drawn, but only choosable pages get the "»" mark, so the deposit entries are
    // never marked.
    if (pages.find(item.key) != std::string::npos) ctx.con.say(item.row, 16, text::cp850("»"));
    ctx.con.say(item.row, 17, text::cp850(item.text));
  }
}

// The page asked for, upper case; "+" and "-" answer at once.
char ask_page(shell::Context& ctx, bool printing, const std::string& pages) {
  // With printing and pages "123MR", the valid keys are "123MRST+-0"; '0' is offered only on
  // paper.
  const std::string valid = pages + "ST+-" + (printing ? "0" : "");
  const std::string question = std::string("¿ PAGINA ?    [ ]  [-] Salir ") +
                               (printing ? "/ [+] Por Pantalla / [0] Todas con \"»\"" : "/ [+] Por Impresora");
  ctx.form.confirm = false;
  ctx.warn();
  shell::clear_message(ctx);
  ctx.con.say(23, 4, text::cp850(question));
  std::string answer = " ";
  // '+' and '-' are bound only while this read lasts and are unbound afterwards, so other forms
  // keep their own keys.
  ctx.form.bind('+', shell::F_SETMENU);
  ctx.form.bind('-', shell::F_SETMENU);
  shell::F_GET(ctx, 23, 19, shell::Var("MPAGINA", answer), "!", {}, [&ctx, &answer, &valid] {
    // A blank answer never passes; any other must be among the valid keys.
    return answer != " " && shell::F_MENU(ctx, answer, valid);
  });
  ctx.form.read(ctx);
  ctx.form.unbind('+');
  ctx.form.unbind('-');
  ctx.restore_confirm();
  // An empty answer becomes ' ', which matches no branch in VISUACUE and so runs an empty request.
  return answer.empty() ? ' ' : answer[0];
}

std::string message_of(char page) {
  switch (page) {
    case '0': return "TODAS LAS PAGINAS";
    case 'M': return "MEMORIA ANUAL";
    case 'I': return "INFORME DE GESTION";
    case 'C': return "CERTIFICADO DE JUNTA";
    case 'R': return "RELACION DE ADMINISTRADORES";
    // Numbered pages fall here, for example "PAGINA 1".
    default: return std::string("PAGINA ") + page;
  }
}

review::View view_of(char page, char presentation) {
  switch (page) {
    case '1': return VISCU1;
    case '2': return VISCU2;
    case '3': {
      // Page 3 reuses the shared view registered as "10"; an empty View when none is registered.
      const auto& views = review::views();
      auto equity = views.find("10");
      return equity != views.end() ? equity->second : review::View();
    }
    case 'M': return F_VISCUM1;
    case 'I': return VISCUI;
    case 'C': return [presentation](shell::Context& ctx, review::Lines& lines) { VISCUC(ctx, lines, presentation); };
    case 'R': return VISCUR;
    default: return {};
  }
}

}  // namespace

// Loops until '-' leaves or a deposit has run; '+' switches between screen and printer and
// redraws.
void VISUACUE(shell::Context& ctx) {
  bool printing = false;
  char presentation = ' ';
  const std::string pages = pages_of(ctx);
  for (;;) {
    ctx.mem["MMEMLASER"] = std::string(printing ? "+" : "-");
    ctx.MOPCION = printing ? "3" : "2";
    draw(ctx, printing, pages);
    const char page = ask_page(ctx, printing, pages);
    if (page == '-') {
      shell::clear_message(ctx);
      return;
    }
    if (page == '+') {
      printing = !printing;
      continue;
    }
    if (page == 'S' || page == 'T') {
      // 'S' runs the deposit as kind '1' and 'T' as kind '2'; the menu is left afterwards.
      DEPOSDIG(ctx, page == 'S' ? '1' : '2');
      return;
    }
    // Asked only for 'C' or '0'; the answer is kept for later pages and stays ' ' until it is
    // first asked.
    if (page == 'C' || page == '0')
      presentation = shell::ask(ctx, text::cp850("PRESENTACION  [ ]  [1] Soporte Digital / [2] Telemática"), 19, " ",
                                "12")[0];
    // When the printer does not become ready, output falls back to the screen and the menu is
    // redrawn.
    if (printing && !review::wait_for_printer(ctx)) {
      printing = false;
      continue;
    }
    const std::string message = message_of(page);
    // '0' requests every choosable page in order, each under the same "TODAS LAS PAGINAS" heading.
    const std::string chosen = page == '0' ? pages : std::string(1, page);
    std::vector<review::RequestPage> request;
    for (char p : chosen) request.push_back({review::company_heading(ctx) + "  " + message, view_of(p, presentation)});
    review::run_request(ctx, printing, message, request);
  }
}

}  // namespace review::accounts
