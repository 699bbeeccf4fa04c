#include "entry/identification.h"

#include "entry/accounts_data.h"
#include "entry/balance.h"
#include "entry/entry.h"
#include "entry/equity.h"
#include "entry/finishing.h"
#include "entry/list_editor.h"
#include "entry/profit_loss.h"
#include "entry/trial_balance_screen.h"
#include "console/keys.h"
#include "core/cp850.h"
#include "shell/kit.h"
#include "shell/mask.h"
#include "shell/company_prompt.h"

namespace entry {

using shell::Context;
using shell::F_GET;
using shell::Var;
using value::Value;
namespace key = console::key;

namespace {

// The register fields the screen edits, in their groups: name, width, row, column, mask kind,
// help line. Each group is read as one form.
struct RegisterField {
  const char* name;
  int width;
  int row, col;
  char kind;  // '!' upper case, '9' digits, 'D' date
  const char* help;
};

const std::vector<std::vector<RegisterField>>& register_groups() {
  static const std::vector<std::vector<RegisterField>> groups = {
      {{"DELEG", 20, 6, 30, '!', nullptr}, {"ADMIN", 20, 7, 30, '!', nullptr},
       {"CODIGADM", 5, 7, 64, '9', nullptr}},
      {{"PERINI", 8, 9, 30, 'D', nullptr}, {"PERFIN", 8, 9, 47, 'D', nullptr},
       {"PERIODO", 1, 9, 64, '!', "1 : Año Natural / 2: No Natural / 3: <12 meses"},
       {"CNAE", 4, 10, 30, '!', nullptr}},
      {{"NIF", 10, 12, 30, '!', " . Cálculo Automático del N.I.F."}, {"NOMBRE", 35, 13, 30, '!', ""}},
      {{"CODIGVIA", 2, 15, 12, '!', "Código Vía"}, {"NOMBRVIA", 30, 15, 23, '!', "Nombre Vía"},
       {"NUMERVIA", 3, 15, 64, '!', "Número Casa"}, {"ESCALVIA", 2, 16, 12, '!', "Escalera"},
       {"PISOVIA", 2, 16, 23, '!', "Piso"}, {"PUERTVIA", 2, 16, 35, '!', "Puerta"},
       {"TELEFONO", 10, 16, 50, '!', "Teléfono"}},
      {{"MUNIC", 25, 17, 12, '!', "Municipio"}, {"PROVI", 20, 17, 50, '!', "Provincia"},
       {"CODIGPOS", 5, 18, 12, '9', "Código Postal"}},
      {{"TOMO", 6, 20, 12, '!', "Tomo"}, {"FOLIO", 6, 20, 30, '!', "Folio"},
       {"HOJA", 8, 20, 50, '!', "Hoja"}},
  };
  return groups;
}

}  // namespace

void company_line(Context& ctx) {
  ctx.con.clear(1, 1, 1, 78);
  ctx.con.say(1, 4, "Empresa    : ");
  ctx.con.say(1, 17, shell::mask::transform(Value(ctx.MNUMERO), "999"));
  ctx.con.say(1, 21, ctx.MNOMBRE);
}

void go_to_register(Context& ctx) {
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  shell::retry_until_done(ctx, "NO SE PUEDE LEER LA EMPRESA EN", empre.path(),
                          [&ctx, &empre] { return empre.go_to(register_record(ctx)); });
}

std::string reduced_rate_class(char flag4, char flag7, char flag16, char flag22) {
  if (flag7 == '+' || flag16 == '+') return "0";
  if (flag22 == '2') return "5";
  if (flag22 == '1') return "4";
  if (flag4 == '+') return "1";
  return "0";
}

NumberChoice choose_number(xbase::Table& empre, int typed) {
  NumberChoice c;
  // The numbers are read from the table itself, not through its index: a workstation killed
  // between writing a register record and its index entry leaves a company the index does
  // not know, and its number must not be handed out again. The register is a few hundred
  // records, read under the allocation lock.
  std::vector<bool> taken(1000);
  const std::uint32_t place = empre.recno();
  xbase::Status read = empre.eval([&taken](xbase::Table& t) {
    const double n = t.get("NUMERO").number();
    if (n >= 1 && n <= 999) taken[static_cast<int>(n)] = true;
    return xbase::Status();
  });
  static_cast<void>(empre.go_to(place));
  if (!read) {
    c.failure = read;
    return c;
  }
  if (typed == 999) {
    int highest = 0;
    for (int n = 998; n >= 1 && !highest; --n)
      if (taken[n]) highest = n;
    if (highest + 1 >= 999) {
      c.error = text::cp850("  ¡ NUMERO DEMASIADO ALTO !");
      return c;
    }
    c.number = highest + 1;
    return c;
  }
  if (typed >= 1 && typed <= 998 && taken[typed]) {
    c.error = text::cp850("  ¡ YA EXISTE ESTE NUMERO !");
    return c;
  }
  c.number = typed;
  return c;
}

namespace {

// The number of a new company, asked and allocated under the lock on the first record of the
// fixed texts, so that two workstations never take the same number. False on "-".
bool allocate_number(Context& ctx) {
  std::string error;
  xbase::Table& texto = *ctx.db.alias("TEXTO");
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  for (;;) {
    ctx.form.confirm = false;
    ctx.form.bind('+', shell::F_SETMENU);
    ctx.form.bind('-', shell::F_SETMENU);
    ctx.warn();
    shell::clear_message(ctx);
    ctx.con.say(23, 4, text::cp850("Alta Número      (-) Salir / (+) Correlativo") + error);
    double number = 0;
    F_GET(ctx, 23, 17, Var("MNUMERO", number), "999", {}, [&ctx, &number] {
      if (number >= 1 && number <= 998) return true;
      ctx.warn();
      return false;
    });
    ctx.form.read(ctx);
    ctx.form.unbind('+');
    ctx.form.unbind('-');
    ctx.restore_confirm();
    shell::clear_message(ctx);
    if (number == -1) {
      ctx.con.clear(1, 1, 1, 78);
      return false;
    }
    // The allocation lock: the first record of the fixed texts, held while the number is
    // tested and the register record appended. The texts' place is kept for the next screen.
    const std::uint32_t place = texto.recno();
    auto back_in_place = [&texto, place] {
      static_cast<void>(texto.unlock());
      static_cast<void>(texto.set_order(1));
      static_cast<void>(texto.go_to(place));
    };
    if (!texto.set_order(0) || !texto.go_top() || !xbase::reclock(texto, 0, ctx.key_wait())) {
      back_in_place();
      shell::retry_or_quit(ctx, "NO SE PUEDE BLOQUEAR", texto.path(), "");
      continue;
    }
    NumberChoice choice = choose_number(empre, static_cast<int>(number));
    if (!choice.failure) {
      back_in_place();
      shell::retry_or_quit(ctx, "NO SE PUEDE LEER EL REGISTRO DE EMPRESAS EN", empre.path(), choice.failure);
      continue;
    }
    if (!choice.number) {
      back_in_place();
      error = choice.error;
      continue;
    }
    shell::retry_until_done(ctx, "NO SE PUEDE DAR DE ALTA LA EMPRESA EN", empre.path(), [&] {
      if (!xbase::addrec(empre, 0, ctx.key_wait()))
        return xbase::Status::fail(empre.path() + ": a record cannot be appended");
      if (auto s = empre.put("NUMERO", Value(choice.number)); !s) return s;
      if (auto s = empre.put("CARACTER", Value("R ")); !s) return s;
      ctx.MREGISLIS = empre.recno();
      return empre.unlock();
    });
    back_in_place();
    ctx.MNUMERO = choice.number;
    ctx.ws.reset();
    return true;
  }
}

}  // namespace

bool F_DATOS1(Context& ctx, bool new_company) {
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  std::map<std::string, Value> m;  // the screen's copies of the register fields
  std::string juridica = "+";
  if (new_company) {
    for (const auto& group : register_groups())
      for (const RegisterField& f : group)
        m[f.name] = f.kind == 'D' ? Value(value::Date{}) : Value(std::string(f.width, ' '));
    m["PERINI"] = ctx.MSOCPERINI;
    m["PERFIN"] = ctx.MSOCPERFIN;
    m["PERIODO"] = std::string("1");
  } else {
    if (!empre.go_to(register_record(ctx))) return false;
    for (const auto& group : register_groups())
      for (const RegisterField& f : group)
        m[f.name] = f.kind == 'D' ? Value(empre.get(f.name).date()) : Value(text::pad(empre.get(f.name).text(), f.width));
    juridica = text::pad(empre.get("JURIDICA").text(), 1);
  }

  auto when = [&ctx](const char* help, bool mandatory) {
    return [&ctx, help, mandatory] {
      if (mandatory) return shell::F_WHEN(ctx, 3, help ? text::cp850(help) : "");
      return shell::F_WHEN(ctx, help ? 1 : 0, help ? text::cp850(help) : "");
    };
  };
  auto valid_for = [&ctx, &m](const std::string& name) -> std::function<bool()> {
    auto refuse = [&ctx] {
      ctx.warn();
      return false;
    };
    if (name == "PERINI")
      return [&ctx, &m, refuse] { return m["PERINI"].date().year() == ctx.MSOCPERINI.year() || refuse(); };
    if (name == "PERFIN")
      return [&m, refuse] {
        value::Date start = m["PERINI"].date(), end = m["PERFIN"].date();
        return (!end.empty() && end >= start && end < start + 366) || refuse();
      };
    if (name == "PERIODO") return [&ctx, &m] { return shell::F_MENU(ctx, m["PERIODO"].text(), "123"); };
    if (name == "NIF")
      return [&ctx, &m, refuse] {
        if (text::trim(m["NIF"].text()).empty()) return refuse();
        return shell::F_NIF(ctx, Var("MDECLANIF", m["NIF"]));
      };
    if (name == "NOMBRE") return [&m, refuse] { return !text::trim(m["NOMBRE"].text()).empty() || refuse(); };
    return {};
  };

  auto add_group = [&](const std::vector<RegisterField>& group) {
    for (const RegisterField& f : group) {
      std::string mask = f.kind == 'D' ? "" : std::string(f.width, f.kind == '9' ? '9' : '!');
      const bool mandatory = std::string(f.name) == "NIF" || std::string(f.name) == "NOMBRE";
      F_GET(ctx, f.row, f.col, Var(std::string("M") + f.name, m[f.name]), mask, when(f.help, mandatory),
            valid_for(f.name));
    }
  };

  bool edit = new_company, edited = false;
  ctx.form.bind(key::kEscape, shell::F_ESCAPE);
  for (;;) {
    shell::F_TITULO(ctx, "I ");
    if (new_company) ctx.con.say(1, 4, "Nueva Alta");
    // Every group's values are shown first; an edit pass then reads them group by group.
    for (const auto& group : register_groups()) {
      add_group(group);
      ctx.form.clear();
    }
    bool abandoned = false;
    for (const auto& group : register_groups()) {
      if (!edit) break;
      const bool nif_group = std::string(group.front().name) == "NIF";
      add_group(group);
      // The tax number and the name cannot be skipped while the number is blank.
      const bool guard = nif_group && text::trim(m["NIF"].text()).empty();
      if (guard) {
        ctx.form.bind(key::kPageDown, shell::F_SETMENU);
        ctx.form.bind(key::kPageUp, shell::F_SETMENU);
      }
      ctx.MOPCION = " ";
      ctx.form.read(ctx);
      if (guard) {
        ctx.form.unbind(key::kPageDown);
        ctx.form.unbind(key::kPageUp);
      }
      if (ctx.MOPCION == "-") {
        abandoned = true;
        break;
      }
      edited = true;
    }
    if (abandoned) break;
    if (!shell::F_CORRECTO(ctx, " +-")) {
      abandoned = true;
      break;
    }
    if (ctx.MOPCION == "+") {
      edit = true;
      ctx.form.bind(key::kEscape, shell::F_ESCAPE);
      continue;
    }
    ctx.form.unbind(key::kEscape);
    if (new_company && !allocate_number(ctx)) return false;
    if (!edited) return true;
    shell::retry_until_done(ctx, "NO SE PUEDE GRABAR LA EMPRESA EN", empre.path(), [&] {
      auto locked = xbase::reclock_at(empre, register_record(ctx), 0, ctx.key_wait());
      if (!locked) return locked.status();
      if (!*locked) return xbase::Status::fail(empre.path() + ": locked");
      for (auto& [name, v] : m)
        if (auto s = empre.put(name, v); !s) return s;
      if (auto s = empre.put("JURIDICA", Value(juridica)); !s) return s;
      if (auto s = empre.unlock(); !s) return s;
      return ctx.sections().stored(register_record(ctx), "");
    });
    ctx.MNOMBRE = text::pad(m["NOMBRE"].text(), 35);
    ctx.MPERINI = m["PERINI"].date();
    ctx.MPERFIN = m["PERFIN"].date();
    company_line(ctx);
    return true;
  }
  ctx.form.unbind(key::kEscape);
  return false;
}

void ENTRACAR(Context& ctx) {
  xbase::Table& carac = *ctx.db.alias("CARAC");
  const bool hidden = carac.hide_deleted();
  carac.set_hide_deleted(false);
  const bool new_company = ctx.MNUMERO == 999;
  if (!F_DATOS1(ctx, new_company)) {
    if (new_company) ctx.MNUMERO = 0;
  } else if (F_ENTRA(ctx, "I2", "NO") && F_DATOS3(ctx)) {
    F_ENTRA(ctx, "I4", "NO");
  }
  carac.set_hide_deleted(hidden);
}

void F_SOCENTRA(Context& ctx, const DeclarationScreens& screens) {
  ctx.mem["MMEMLASER"] = std::string("-");
  ctx.MMENSAJE.clear();  // the company prompt's hint is not for the screens
  if (ctx.MNUMERO == 999) {
    ENTRACAR(ctx);
    if (ctx.MNUMERO == 0) {
      shell::clear_message(ctx);
      return;
    }
  }
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  auto background = [&ctx] {
    ctx.con.restore(ctx.MPANTAMENU);
    company_line(ctx);
    shell::F_CENTRA(ctx, 3, 1, 78, " 1.- PREPARAR DECLARACIONES ");
  };
  for (;;) {
    background();
    const char* options[] = {"[1] Datos de Identificación", "[2] Datos de Balance",
                             "[3] Datos de Pérdidas y Ganancias",
                             "[4] Datos de Estado de Cambios (Voluntario en I.S.)",
                             "[5] Otros datos I. Sociedades", "[6] Otros datos Cuentas Anuales",
                             "[7] Acabar Declaraciones", "[8] I. Sociedades: Visualizar/Internet",
                             "[9] Cuentas Anuales: Visualizar/Depósito Digital"};
    for (int i = 0; i < 9; ++i) ctx.con.say(5 + 2 * i, 17, text::cp850(options[i]));
    // The balance sheet and the profit and loss may also come from the accounting program.
    ctx.con.say(7, 45, "[0] Importar de la contabilidad");
    ctx.MMENSAJE.clear();
    if (!shell::F_OPCION(ctx, "1234567890-")) {
      shell::retry_until_done(ctx, "NO SE PUEDE LIBERAR LA EMPRESA EN", empre.path(), [&ctx] {
        xbase::Status s = shell::clear_reservation(ctx);
        if (s) s = ctx.db.unlock_all();
        return s;
      });
      return;
    }
    const char option = ctx.MOPCION[0];
    background();
    go_to_register(ctx);
    switch (option) {
      case '1': ENTRACAR(ctx); break;
      case '2': ENTRABAL(ctx); break;
      case '0': IMPORBAL(ctx); break;
      case '3': ENTRAPER(ctx); break;
      case '4': ENTRACAM(ctx); break;
      case '5':
        if (screens.other_tax_data) screens.other_tax_data(ctx);
        else shell::not_available(ctx);
        break;
      case '6': ENTRACUE(ctx); break;
      case '7': ACABAR(ctx); break;
      case '8':
        if (empre.get("ESTADO").text() != "- " && empre.get("ESTADO").text() != "+ ") {
          shell::tell(ctx, text::cp850("¡ IMPUESTO DE SOCIEDADES INACABADO ! ... "));
          break;
        }
        if (screens.return_review) screens.return_review(ctx);
        else shell::not_available(ctx);
        break;
      case '9':
        if (empre.get("CUENTA").text() == "  " || empre.get("MEMORIA").text() == "  ") {
          shell::tell(ctx, text::cp850("¡ CUENTAS ANUALES INACABADAS ! ... "));
          break;
        }
        if (screens.accounts_review) screens.accounts_review(ctx);
        else shell::not_available(ctx);
        break;
      default: shell::not_available(ctx); break;
    }
  }
}

}  // namespace entry
