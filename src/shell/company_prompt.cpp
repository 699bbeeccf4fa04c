#include "shell/company_prompt.h"

#include "console/keys.h"
#include "core/cp850.h"
#include "shell/kit.h"
#include "shell/mask.h"

namespace shell {

namespace key = console::key;

namespace {

// The hint for the next prompt: the new-company hint keeps its "(+) Alta " prefix.
std::string hint(const Context& ctx, const std::string& with_new, const std::string& without) {
  return ctx.MMENSAJE.rfind("(+)", 0) == 0 ? with_new : without;
}

void company_line(Context& ctx) {
  ctx.con.say(1, 4, "Empresa    : ");
  ctx.con.say(1, 17, shell::mask::transform(value::Value(ctx.MNUMERO), "999"));
  ctx.con.say(1, 21, ctx.MNOMBRE);
}

// "¿ CONTINUAR ?" after a full page of the search; false when the answer is "-".
bool ask_continue(Context& ctx) {
  ctx.warn();
  ctx.con.say(21, 43, text::cp850("¿ CONTINUAR ? [ ]  [-] Salir"));
  std::string answer = " ";
  ctx.form.confirm = false;
  F_GET(ctx, 21, 58, Var("MSIGUE", answer), "#", {}, [&ctx, &answer] { return shell::F_MENU(ctx, answer, " -"); });
  ctx.form.read(ctx);
  ctx.restore_confirm();
  return answer != "-";
}

}  // namespace

std::string F_RENTA(Context& ctx) {
  for (;;) {
    ctx.form.confirm = false;
    for (int k : {int{'+'}, int{'-'}, int{'.'}}) ctx.form.bind(k, shell::F_SETMENU);
    ctx.warn();
    ctx.con.say(23, 4, text::cp850("¿ EMPRESA ?       (.) Buscar / (-) Salir / ") + ctx.MMENSAJE);
    F_GET(ctx, 23, 17, Var("MNUMERO", ctx.MNUMERO), "999", {}, [&ctx] {
      if (ctx.MNUMERO > 0 && ctx.MNUMERO < 999) return true;
      ctx.warn();
      return false;
    });
    ctx.form.read(ctx);
    for (int k : {int{'+'}, int{'-'}, int{'.'}}) ctx.form.unbind(k);
    ctx.restore_confirm();
    shell::F_CIERCUAD(ctx);
    shell::clear_message(ctx);

    const int number = static_cast<int>(ctx.MNUMERO);
    if (number == -1) {
      ctx.con.clear(1, 1, 1, 78);
      ctx.MNUMERO = 0;
      ctx.MMENSAJE.clear();
      return "-";
    }
    if (number == 0) {
      F_LOCA(ctx, "EMPRESAS");
      ctx.MMENSAJE = hint(ctx, "(+) Alta ", "ELIJA DECLARACION");
      continue;
    }
    if (number == 999) return "+";

    xbase::Table& empre = *ctx.db.alias("EMPRE");
    // A seek that fails is a damaged index, never a company that does not exist: told as such,
    // with the way to mend it, and the number asked again.
    if (const xbase::Status sought = empre.seek(static_cast<double>(number)); !sought) {
      failure_window(ctx, "NO SE PUEDE LEER EL REGISTRO DE EMPRESAS EN", empre.path(),
                     sought.reason() + text::cp850(" (") + restore_hint() + ")", text::cp850("[ ] Pulse [Intro] para seguir"), " ");
      clear_message(ctx);
      continue;
    }
    if (!empre.found()) {
      ctx.MMENSAJE = hint(ctx, text::cp850("(+) Alta  ¡ NO EXISTE !"), text::cp850(" ¡ NO EXISTE !"));
      continue;
    }
    // One immediate attempt: a company held by another workstation is refused, never waited for.
    const bool locked = empre.lock_record();
    if (!locked || empre.get("CARACTER").text() == "R ") {
      static_cast<void>(empre.unlock());
      // A mark without a lock may be one left by a workstation that stopped: the way to
      // clear it is told (restoring the indexes clears every mark).
      if (locked) {
        tell(ctx, text::cp850("¡ RESERVADA ! Si ningún puesto la usa: menú [3], [1] Restaurar Indices"));
        clear_message(ctx);  // the prompt, shorter, is written over it next
      }
      ctx.MMENSAJE = hint(ctx, text::cp850("(+) Alta  ¡ RESERVADA !"), text::cp850(" ¡ EMPRESA RESERVADA !"));
      continue;
    }
    xbase::Status written = empre.put("CARACTER", value::Value("R "));
    if (written) written = empre.unlock();
    if (!written) {
      static_cast<void>(empre.unlock());
      shell::retry_or_quit(ctx, "NO SE PUEDE RESERVAR LA EMPRESA EN", empre.path(), written);
      continue;
    }
    ctx.MREGISLIS = empre.recno();
    ctx.MNOMBRE = text::pad(empre.get("NOMBRE").text(), 35);
    ctx.MPERINI = empre.get("PERINI").date();
    ctx.MPERFIN = empre.get("PERFIN").date();
    company_line(ctx);
    ctx.MMENSAJE.clear();
    store::Sections sections = ctx.sections();
    F_DATOSINI(sections, ctx.db, ctx.ws, number);
    return ctx.MOPCION;
  }
}

bool F_LOCA(Context& ctx, const std::string& what) {
  shell::F_ABRECUAD(ctx, 8, 35, 22, 79, " LOCALIZACION DE " + what + " ");
  ctx.warn();
  ctx.con.say(11, 43, "PRIMEROS DIGITOS A BUSCAR");
  ctx.con.say(12, 36, text::cp850("Número Nombre "));
  std::string wanted(35, ' ');
  ctx.M_ULTIMA_T = 0;
  ctx.form.bind(key::kEscape, shell::F_SETVALID);
  F_GET(ctx, 13, 43, Var("MBUSCA", wanted), std::string(35, '!'));
  ctx.form.read(ctx);
  ctx.form.unbind(key::kEscape);
  if (ctx.M_ULTIMA_T == key::kEscape) {
    shell::F_CIERCUAD(ctx);
    return true;
  }

  const std::string prefix(text::rtrim(wanted));
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  int row = 15;
  bool stopped = false;
  for (xbase::Status s = empre.go_top(); s && !empre.eof(); s = empre.skip(1)) {
    // A record without a number is what an append cut off leaves behind: no company.
    if (empre.get("NUMERO").number() == 0) continue;
    const std::string name = empre.get("NOMBRE").text();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    if (row > 19) {
      // A full page: ask before the next one.
      if (!ask_continue(ctx)) {
        stopped = true;
        break;
      }
      ctx.con.clear(15, 36, 21, 78);
      row = 15;
    }
    ctx.con.say(row, 37, shell::mask::transform(empre.get("NUMERO"), "9999"));
    ctx.con.say(row, 43, name);
    ++row;
  }
  if (!stopped) {
    // The matches ran out: the last page may still wait for its question.
    if (row == 20) {
      if (ask_continue(ctx)) row = 15;
      else stopped = true;
    }
    if (!stopped) {
      if (row == 15) {
        ctx.con.clear(15, 36, 21, 78);
        ctx.con.say(15, 43, text::cp850("¡ NO HAY ") + what + " !");
      } else {
        ctx.con.clear(row, 36, 21, 78);
      }
    }
  }
  ctx.con.clear(21, 36, 21, 78);
  return true;
}

xbase::Status clear_reservation(Context& ctx, bool once) {
  if (ctx.MREGISLIS <= 0) return {};
  return clear_reservation_of(ctx, static_cast<std::uint32_t>(ctx.MREGISLIS), once);
}

xbase::Status clear_reservation_of(Context& ctx, std::uint32_t recno, bool once) {
  xbase::Table* table = ctx.db.alias("EMPRE");
  if (!table || recno == 0) return {};
  xbase::Table& empre = *table;
  auto locked = once ? empre.lock_at(recno) : xbase::reclock_at(empre, recno, 0, ctx.key_wait());
  if (!locked) return locked.status();
  if (!*locked) return xbase::Status::fail(empre.path() + ": the company's record cannot be locked");
  if (xbase::Status s = empre.put("CARACTER", value::Value("  ")); !s) return s;
  return empre.unlock();
}

}  // namespace shell
