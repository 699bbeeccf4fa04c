#include "console/keys.h"
#include "core/cp850.h"
#include "entry/entry.h"
#include "output/return/internet_file.h"
#include "review/check_view.h"
#include "review/internet.h"
#include "review/review.h"
#include "review/views.h"
#include "shell/kit.h"
#include "shell/mask.h"
#include "shell/viewer.h"

namespace review {

std::string accepted_pages(const store::WorkingSet& ws) {
  auto flag = [&ws](int k) { return ws.M_REGDEDU[k - 1] == "+"; };
  std::string codes = "1 2 3 7 1012";
  if (flag(1) || flag(2)) codes += "15";
  // Page "16" shows "D4" as well, and "17" the pages of flags 7, 8, 9 and B: each is offered
  // whenever a page it shows holds data.
  if (flag(3) || flag(4)) codes += "16";
  if (flag(4) || flag(5) || flag(6) || flag(7) || flag(8) || flag(9) || ws.M_REGDEDUB == "+") codes += "17";
  if (ws.M_REGGRUPO == "+") codes += "21";
  if (ws.M_REGTRIBU == "4" || ws.M_RESERCAN == "+") codes += "22";
  if (ws.M_REGFUSIO == "+") codes += "23";
  if (ws.M_REGTRIBU == "3") codes += "24";
  if (ws.M_REGCONJU == "+") codes += "26";
  return codes;
}

const std::map<std::string, View>& views() {
  static const std::map<std::string, View> all = [] {
    std::map<std::string, View> v;
    add_identification_views(v);
    add_tax_views(v);
    return v;
  }();
  return all;
}

void before_block(shell::Context& ctx, std::string_view key) { before_record(ctx, key, 0); }

void before_record(shell::Context& ctx, std::string_view key, int record) {
  if (!ctx.texts || !ctx.texts->seek(key)) return;
  for (int i = 0; i < record; ++i) ctx.texts->skip();
  ctx.texts->back();
}

namespace {

constexpr int kSeparatorWidth = 79;

void draw_menu(shell::Context& ctx, bool printing, const std::string& codes) {
  ctx.con.restore(ctx.MPANTAMENU);
  ctx.con.clear(1, 1, 1, 78);
  ctx.con.say(1, 4, "Empresa    : ");
  ctx.con.say(1, 17, shell::mask::transform(value::Value(ctx.MNUMERO), "999"));
  ctx.con.say(1, 21, ctx.MNOMBRE);
  shell::F_CENTRA(ctx, 3, 1, 78,
                  printing ? " 1.8.- I.SOCIEDADES VISUALIZAR POR IMPRESORA " : " 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA ");
  struct Line {
    int row;
    const char* code;
    const char* text;
  };
  static const Line lines[] = {
      {5, "1 ", "[1 ] Carátula Declaración"},
      {6, "2 ", "[2 ] Administr., Participaciones"},
      {7, "3 ", "[3 ] Balance                    (Pág. 3, 4, 5 y 6)"},
      {8, "7 ", "[7 ] Pérdidas y Ganancias       (Pág. 7, 8 y 19)"},
      {9, "10", "[10] Estado de Cambios          (Pág. 10 y 11)"},
      {10, "12", "[12] Liquidación                (Pág. 12, 13 y 14)"},
      {11, "15", "[15] Compensaciones/Deducciones  (I)"},
      {12, "16", "[16] Compensaciones/Deducciones  (II)"},
      {13, "17", "[17] Compensaciones/Deducciones  (III)"},
      {14, "21", "[21] Grupos"},
      {15, "22", "[22] Reser.Canarias/Cooperativas"},
      {16, "23", "[23] Fusiones, Escisiones, Canjes"},
      {17, "24", "[24] Agrup.Inter.Econ./UTE"},
      {18, "26", "[26] Tributación Conjunta"},
      {19, nullptr, "[C ] Comprobar Declaración"},
      {20, nullptr, "[P ] Preparación Fichero Internet"},
      {21, nullptr, "[E ]      \"         \"       \"     con Estado de Cambios"},
  };
  for (const Line& l : lines) {
    if (l.code && shell::F_MENU(ctx, l.code, codes)) ctx.con.say(l.row, 16, text::cp850("»"));
    ctx.con.say(l.row, 17, text::cp850(l.text));
  }
}

// The two-character page prompt; "+" and "-" answer at once. The answer, trimmed of nothing.
std::string ask_page(shell::Context& ctx, bool printing, const std::string& accepted) {
  const std::string suffix = printing ? "/ [+ ] Por Pantalla / [00] Todas con \"»\"" : "/ [+ ] Por Impresora";
  ctx.form.confirm = false;
  ctx.warn();
  shell::clear_message(ctx);
  ctx.con.say(23, 4, text::cp850("¿ PAGINA ?   [  ]  [- ] Salir " + suffix));
  std::string answer = "  ";
  ctx.form.bind('+', shell::F_SETMENU);
  ctx.form.bind('-', shell::F_SETMENU);
  shell::F_GET(ctx, 23, 18, shell::Var("MPAGINA", answer), "!!", {}, [&ctx, &answer, &accepted] {
    return shell::F_MENU(ctx, text::pad(answer, 2), accepted);
  });
  ctx.form.read(ctx);
  ctx.form.unbind('+');
  ctx.form.unbind('-');
  ctx.restore_confirm();
  return text::pad(answer, 2);
}

// The pages of a request, each preceded on paper by its company line and followed, when more
// come, by a separator (text file) or an eject (printer).
void produce(shell::Context& ctx, Lines& lines, const std::vector<RequestPage>& pages) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (lines.output != Output::Screen) {
      if (lines.output == Output::Printer) lines.MLIN = 0;
      F_VISSO(ctx, lines, 0, 1, 1, value::Value(pages[i].heading));
    } else {
      lines.MLIN = 2;
    }
    if (pages[i].view) pages[i].view(ctx, lines);
    else if (lines.output == Output::Screen) shell::not_available(ctx);
    if (lines.ended) break;
    const bool last = i + 1 >= pages.size();
    if (lines.output == Output::Printer) ctx.printer.eject();
    if (lines.output == Output::TextFile) F_VISSO(ctx, lines, 0, 1, 0, value::Value(std::string(kSeparatorWidth, '-')));
    if (last) break;
  }
  if (lines.output == Output::TextFile) flush_line(ctx, lines);
}

}  // namespace

std::string company_heading(const shell::Context& ctx) {
  return "Empresa : " + shell::mask::transform(value::Value(ctx.MNUMERO), "999") + " " + ctx.MNOMBRE;
}

bool wait_for_printer(shell::Context& ctx) {
  if (ctx.mem.text("MMEMIMPWIN") == "+" || ctx.mem.text("MMEMIMPRE") != "+") return true;
  while (!ctx.printer.ready()) {
    ctx.warn();
    shell::clear_message(ctx);
    ctx.con.say(23, 4, text::cp850("¡ IMPRESORA NO PREPARADA !  (-) No Imprimir"));
    if (ctx.con.wait_key() == '-') return false;
  }
  return true;
}

void run_request(shell::Context& ctx, bool& printing, const std::string& message, const std::vector<RequestPage>& pages) {
  shell::clear_message(ctx);
  Lines lines;
  if (!printing) {
    ctx.con.clear(3, 1, 3, 78);
    ctx.con.say(23, 4, "VISUALIZANDO " + message + "  / [Fin] FINALIZA");
    produce(ctx, lines, pages);
    return;
  }
  ctx.con.say(23, 4, "IMPRIMIENDO " + message);
  if (ctx.mem.text("MMEMIMPWIN") == "+") {
    // Built whole in memory and written at once: the viewer never opens half a file.
    lines.output = Output::TextFile;
    ctx.printer.set_memory();
    produce(ctx, lines, pages);
    const std::string path = ctx.path("VISSOCIE.TXT");
    const xbase::Status written = output::ret::write_whole(path, ctx.printer.take());
    if (!written) {
      shell::tell(ctx, shell::shown_path(ctx, path) + ": " + written.reason());
      return;
    }
    shell::view_file(ctx.con, ctx.mem.text("MMEMDIRWIN"), path);
    return;
  }
  lines.output = Output::Printer;
  ctx.printer.to_printer = true;
  ctx.printer.set_position(0, 0);
  ctx.printer.out(std::string("\x1B" "C") + static_cast<char>(static_cast<int>(ctx.MLONG)));
  produce(ctx, lines, pages);
  const bool printed = ctx.printer.close();
  ctx.printer.to_printer = false;
  if (!printed) {
    // The device or the print queue refused the output: told, and the screen offered.
    ctx.warn();
    shell::clear_message(ctx);
    ctx.con.say(23, 4, text::cp850("¡ ERROR AL IMPRIMIR !  (-) Volver a Pantalla"));
    if (ctx.con.wait_key() == '-') printing = false;
  }
}

void VISUASOC(shell::Context& ctx) {
  bool printing = false;
  const std::string codes = accepted_pages(ctx.ws);
  for (;;) {
    ctx.mem["MMEMLASER"] = std::string(printing ? "+" : "-");
    ctx.MOPCION = printing ? "3" : "2";
    draw_menu(ctx, printing, codes);
    const std::string accepted = codes + "C P E " + (printing ? "00" : "") + "+ - ";
    const std::string page = ask_page(ctx, printing, accepted);
    if (page == "- ") {
      shell::clear_message(ctx);
      return;
    }
    if (page == "+ ") {
      printing = !printing;
      continue;
    }
    if (page == "P " || page == "E ") {
      INTDIREC(ctx, page);
      return;
    }
    if (printing && !wait_for_printer(ctx)) {
      printing = false;
      continue;
    }
    if (page == "C ") {
      run_request(ctx, printing, text::cp850("COMPROBACIÓN DE LA DECLARACIÓN"),
                  {{company_heading(ctx) + "  COMPROBAR DECLARACION", VISCOMPR}});
      continue;
    }
    const std::string message = page == "00" ? "TODAS LAS PAGINAS" : "PAGINA " + page;
    const std::string pages = page == "00" ? codes : page;
    std::vector<RequestPage> request;
    for (std::size_t i = 0; i < pages.size(); i += 2) {
      const std::string code = pages.substr(i, 2);
      auto view = views().find(code);
      request.push_back({company_heading(ctx) + "  PAGINA " + code, view != views().end() ? view->second : View()});
    }
    run_request(ctx, printing, message, request);
  }
}

}  // namespace review
