// The management report, the certificate of the meeting and the presenter's details: three
// screens of option [6] of the declaration menu, and the certificate's texts they store.

#include "entry/accounts_texts.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>

#include "console/keys.h"
#include "core/cp850.h"
#include "core/money.h"
#include "entry/accounts_data.h"
#include "entry/balance.h"
#include "entry/identification.h"
#include "shell/kit.h"
#include "store/tables.h"

namespace entry {

using shell::Context;
using shell::F_GET;
using shell::Var;
namespace key = console::key;

namespace {

struct Model {
  const char* table;
  const char* form;
};
const Model kModels[8] = {
    {" C1  S.A./S.L.  UNIVERSAL   NO", "Modelo C1 : S.A./S.L. Junta Universal Sin Auditoría"},
    {" C2  S.A./S.L.  UNIVERSAL   SI", "Modelo C2 : S.A./S.L. Junta Universal Con Auditoría"},
    {" C3  ANONIMA    CONVOCADA   NO", "Modelo C3 : Sociedad Anónima Junta Convocada Sin Auditoría"},
    {" C4  ANONIMA    CONVOCADA   SI", "Modelo C4 : Sociedad Anónima Junta Convocada Con Auditoría"},
    {" C5  LIMITADA   CONVOCADA   NO", "Modelo C5 : Sociedad Limitada Junta Convocada Sin Auditoría"},
    {" C6  LIMITADA   CONVOCADA   SI", "Modelo C6 : Sociedad Limitada Junta Convocada Con Auditoría"},
    {" C7  UNIPERSONAL            NO", "Modelo C7 : Sociedad Unipersonal              Sin Auditoría"},
    {" C8  UNIPERSONAL            SI", "Modelo C8 : Sociedad Unipersonal              Con Auditoría"},
};

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string line60(std::string_view s) { return text::pad(s, kAccountsLine); }

// A date at `pos` (0-based) of a record; blanks or anything that is no date read as no date.
value::Date date_at(const std::string& record, std::size_t pos) {
  return value::Date::parse_dmy(record.substr(pos, 8)).value_or(value::Date{});
}
double number_at(const std::string& record, std::size_t pos, std::size_t width) {
  return std::atoi(record.substr(pos, width).c_str());
}

// The profit line: the amount without its leading blanks so that the line keeps its words in
// 60 characters; a profit of a million or more still would not fit, and then the line says
// "LOS BENEFICIOS POR IMPORTE DE" without "DEL EJERCICIO".
std::string profit_line(double profit) {
  const std::string amount(text::trim(money::str(profit, 11, 2)));
  std::string line = std::string(kProfitText) + amount + " EUROS,";
  if (line.size() > static_cast<std::size_t>(kAccountsLine)) line = "LOS BENEFICIOS POR IMPORTE DE " + amount + " EUROS,";
  return line60(line);
}

// Whether a stored first line is one of the program's loss, zero or profit texts.
bool generated_first(std::string_view line) {
  return starts_with(line, "LAS PERDIDAS") || starts_with(line, "NO HAY RESULTADOS") ||
         starts_with(line, "LOS BENEFICIOS") || starts_with(line, "LAS BENEFICIOS");
}
// Whether a stored second line is blank or one of the program's own second lines.
bool generated_second(std::string_view line) {
  const std::string_view t = text::rtrim(line);
  return t.empty() || t == kLossSecond || t == kProfitSecond;
}

}  // namespace

value::Date default_meeting_date(value::Date end) {
  if (end.empty()) return value::Date::from_ymd(2023, 6, 30);
  auto last_day = [](int y, int m) { return (value::Date::from_ymd(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) + -1).day(); };
  int y = end.year(), m = end.month() + 6;
  if (m > 12) {
    m -= 12;
    ++y;
  }
  const bool month_end = end.day() == last_day(end.year(), end.month());
  const int d = month_end ? last_day(y, m) : std::min(end.day(), last_day(y, m));
  return value::Date::from_ymd(y, m, d);
}

const char* model_form_line(int model) { return kModels[model - 1].form; }
const char* model_table_line(int model) { return kModels[model - 1].table; }

std::array<std::string, 2> application_lines(double result, std::string_view first, std::string_view second) {
  result = money::cents(result);
  if (result < 0)
    return {line60(std::string(kLossText) + money::str(-result, 11, 2) + " EUROS,"), line60(kLossSecond)};
  if (result == 0) return {line60(kZeroText), line60("")};
  if (text::trim(first).empty() || generated_first(first))
    return {profit_line(result), line60(generated_second(second) ? kProfitSecond : second)};
  return {line60(first), line60(second)};
}

Certificate read_certificate(const std::vector<std::string>& cj, bool cj_exists, const std::string& ce,
                             bool ce_exists, std::string_view municipality, value::Date period_end) {
  auto rec = [&cj](std::size_t i) { return text::pad(i < cj.size() ? cj[i] : "", store::kTextoWidth); };
  Certificate c;
  c.meeting = c.signed_on = default_meeting_date(period_end);
  c.place = text::pad(municipality, 15);
  c.newspaper = std::string(15, ' ');
  if (ce_exists) c.meeting = date_at(text::pad(ce, store::kTextoWidth), 17);
  if (cj_exists) {
    const std::string r1 = rec(0);
    c.model = r1[0] >= '1' && r1[0] <= '8' ? r1.substr(0, 1) : " ";
    c.place = r1.substr(1, 15);
    c.signed_on = date_at(r1, 16);
    c.first_sheet = number_at(r1, 24, 3);
    c.last_sheet = number_at(r1, 27, 3);
    c.newspaper = r1.substr(30, 15);
    c.newspaper_date = date_at(r1, 45);
    c.gazette_date = date_at(r1, 53);
    c.call = r1.substr(61, 1);
    c.present = number_at(r1, 62, 3);
    c.present_pct = number_at(r1, 65, 3);
    c.represented = number_at(r1, 68, 3);
    c.represented_pct = number_at(r1, 71, 3);
    c.approved_pct = number_at(r1, 74, 3);
  }
  for (int k = 0; k < 2; ++k) {
    c.application[k] = line60(rec(1 + k));
    c.extra[k] = line60(rec(3 + k));
  }
  return c;
}

std::string certificate_record(const Certificate& c) {
  auto n = [](double x) { return money::str(x, 3); };
  return text::pad(c.model, 1) + text::pad(c.place, 15) + c.signed_on.dmy() + n(c.first_sheet) +
         n(c.last_sheet) + text::pad(c.newspaper, 15) + c.newspaper_date.dmy() + c.gazette_date.dmy() +
         text::pad(c.call, 1) + n(c.present) + n(c.present_pct) + n(c.represented) + n(c.represented_pct) +
         n(c.approved_pct);
}

std::vector<std::string> certificate_records(const Certificate& c) {
  std::vector<std::string> out = {certificate_record(c), line60(c.application[0]), line60(c.application[1])};
  if (c.model == "5" || c.model == "6") out.push_back(line60(c.extra[0]));
  if (c.model == "3" || c.model == "4") {
    out.push_back(line60(c.extra[0]));
    out.push_back(line60(c.extra[1]));
  }
  return out;
}

std::string meeting_record(const std::string& stored, value::Date meeting) {
  std::string r = text::pad(stored, store::kTextoWidth);
  r.replace(17, 8, meeting.dmy());
  return r;
}

namespace {

// Blanks the work area and the message line and centres the screen's title on row 3.
void background(Context& ctx, const char* title) {
  ctx.con.clear(5, 1, 21, 78);
  shell::clear_message(ctx);
  ctx.colour(shell::kTitleColour);
  ctx.con.say(3, 1, std::string(78, shell::shade()[0]));
  ctx.colour(shell::kNormalColour);
  shell::F_CENTRA(ctx, 3, 1, 78, text::cp850(title));
}

// The confirmation cycle of a text screen: `fields` adds the screen's edit fields, read in an
// edit pass and only shown in a display pass; the prompt's "+" asks for an edit pass, " "
// accepts and "-" or Escape abandons.
PageEnd text_cycle(Context& ctx, bool edit, const std::function<void()>& fields) {
  bool edited = false;
  ctx.form.bind(key::kEscape, shell::F_ESCAPE);
  for (;;) {
    ctx.MPASA = edit ? "-" : "+";
    ctx.MOPCION = " ";
    fields();
    if (edit) {
      ctx.form.read(ctx);
      edited = true;
    } else {
      ctx.form.clear();
    }
    // Escape inside the form (F_ESCAPE answered "-"), or at the prompt.
    if (ctx.MOPCION == "-" || !shell::F_CORRECTO(ctx, " +-")) break;
    if (ctx.MOPCION == "+") {
      shell::clear_message(ctx);
      edit = true;
      ctx.form.bind(key::kEscape, shell::F_ESCAPE);
      continue;
    }
    ctx.form.unbind(key::kEscape);
    ctx.MPASA = "+";
    return edited ? PageEnd::Edited : PageEnd::Viewed;
  }
  ctx.form.unbind(key::kEscape);
  ctx.MPASA = "+";
  return PageEnd::Left;
}

std::vector<std::string> padded(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(text::pad(l, store::kTextoWidth));
  return out;
}

}  // namespace

// ---- The management report -----------------------------------------------------------------

void F_CUEINFOR(Context& ctx) {
  const int co = company(ctx);
  std::vector<std::string> lines = ctx.sections().read_text(co, "IG", 8);
  for (std::string& l : lines) l = line60(l);

  background(ctx, " 1.6.2.- INFORME DE GESTION ");
  // The labels: the fixed texts from the seventh record after the block's key.
  if (ctx.texts && ctx.texts->seek("IG")) {
    for (int k = 0; k < 7; ++k) ctx.texts->skip();
    for (int row : {5, 7, 8, 9, 12, 15, 18}) {
      ctx.con.say(row, 1, std::string(text::rtrim(text::pad(ctx.texts->line(), 78))));
      ctx.texts->skip();
    }
  }
  // The net turnover and the change in inventories, and the result of the year.
  const store::WorkingSet& ws = ctx.ws;
  paint_computed(ctx, 7, 55, money::cents(money::cents(ws.A_RESU1[0]) + money::cents(ws.A_RESU1[1])));
  paint_computed(ctx, 8, 55, money::cents(ws.A_DIST1[0]));

  const int rows[8] = {10, 11, 13, 14, 16, 17, 19, 20};
  const PageEnd end = text_cycle(ctx, false, [&] {
    for (int k = 0; k < 8; ++k) F_GET(ctx, rows[k], 5, Var("MINFORME" + std::to_string(k + 1), lines[k]), "");
  });
  shell::clear_message(ctx);
  if (end != PageEnd::Edited) return;
  store_text(
      ctx, "IG", [&](store::Sections& s) { return s.write_text(co, "IG", padded(lines)); },
      "NO SE PUEDE GRABAR EL INFORME DE GESTION EN");
}

// ---- The certificate of the meeting ----------------------------------------------------------

void F_CUECERTI(Context& ctx) {
  const int co = company(ctx);
  bool cj_exists = false, ce_exists = false;
  std::vector<std::string> cj;
  std::string ce;
  {
    store::Sections sections = ctx.sections();
    cj_exists = sections.exists("CARAC", co, "CJ");
    cj = sections.read_text(co, "CJ", 5);
    ce_exists = sections.exists("CARAC", co, "CE");
    ce = sections.read_text(co, "CE", 1)[0];
  }
  go_to_register(ctx);
  const std::string municipality = ctx.db.alias("EMPRE")->get("MUNIC").text();
  Certificate c = read_certificate(cj, cj_exists, ce, ce_exists, municipality, ctx.MPERFIN);

  background(ctx, " 1.6.3.- CERTIFICACION DE JUNTA ");
  // Inside the screen's frame (rows 5 to 21, columns 1 to 78): the title band on rows 5 to 7,
  // the header on row 9, the eight lines on rows 10 to 17, the message band on rows 19 to 21.
  shell::F_ABRECUAD(ctx, 5, 38, 21, 78, " TABLA DE MODELOS ");
  ctx.con.say(9, 40, "TIPO SOCIEDAD   JUNTA       AUDITORIA");
  for (int m = 1; m <= 8; ++m) ctx.con.say(9 + m, 40, model_table_line(m));
  const std::string answer =
      shell::ask(ctx, text::cp850("¿ MODELO ? [C ]   [-] Salir"), 17, c.model, "12345678-");
  shell::F_CIERCUAD(ctx);
  shell::clear_message(ctx);
  if (answer == "-") return;
  const bool model_changed = answer != c.model;
  c.model = answer;
  const int model = answer[0] - '0';
  const bool convened_sa = model == 3 || model == 4, convened_sl = model == 5 || model == 6;
  const bool audited = model % 2 == 0;

  // The application of the result of the year as the accounts hold it now.
  c.application = application_lines(ctx.ws.A_PASI1[kResultSlot - 1], c.application[0], c.application[1]);

  ctx.con.say(5, 1, text::cp850(model_form_line(model)));
  auto percentage = [&ctx](double& pct) {
    return [&ctx, &pct] {
      if (pct <= 100) return true;
      ctx.warn();
      return false;
    };
  };
  auto label = [&ctx](int row, const char* text) { ctx.con.say(row, 1, text::cp850(text)); };
  const std::string upper15(15, '!'), upper60(kAccountsLine, '!');
  const PageEnd end = text_cycle(ctx, !cj_exists, [&] {
    int row = model == 4 ? 6 : 7;
    label(row, "La Junta se celebró el          en");
    F_GET(ctx, row, 24, Var("MFECHAJUN", c.meeting), "");
    F_GET(ctx, row++, 36, Var("MLUGAR", c.place), upper15);
    if (convened_sa) {
      label(row++, "Junta Ordinaria convocada mediante anuncios en :");
      label(row, "a) Diario :                 en fecha");
      F_GET(ctx, row, 13, Var("MDIARIO", c.newspaper), upper15);
      F_GET(ctx, row++, 38, Var("MFECHADIA", c.newspaper_date), "");
      label(row, "b) Boletín Ofic.Rgtro.Merc.     \"");
      F_GET(ctx, row++, 38, Var("MFECHABOR", c.gazette_date), "");
    }
    if (convened_sl) {
      label(row++, "Junta Ordinaria convocada mediante :");
      F_GET(ctx, row++, 5, Var("MCONVOCA", c.extra[0]), upper60);
    }
    if (convened_sa) {
      label(row, "La Junta se celebro en  ª convocatoria");
      F_GET(ctx, row++, 24, Var("MCONVOCAT", c.call), "9");
    }
    if (convened_sa || convened_sl) {
      label(row, "Con ___ socios presentes = ___% de capital");
      F_GET(ctx, row, 5, Var("MPRESENT", c.present), "999");
      F_GET(ctx, row++, 28, Var("MPORPRES", c.present_pct), "999", {}, percentage(c.present_pct));
      label(row, "Con ___ socios represen. = ___% de capital");
      F_GET(ctx, row, 5, Var("MREPRESE", c.represented), "999");
      F_GET(ctx, row++, 28, Var("MPORREPR", c.represented_pct), "999", {}, percentage(c.represented_pct));
      label(row, "Acuerdos adoptados por el  ___% de capital concurrente");
      F_GET(ctx, row++, 28, Var("MPORACUE", c.approved_pct), "999", {}, percentage(c.approved_pct));
    }
    if (audited) {
      label(row, "Informe de Auditores en hojas de la ___ a la ___");
      F_GET(ctx, row, 37, Var("MHOJADES", c.first_sheet), "999");
      F_GET(ctx, row++, 46, Var("MHOJAHAS", c.last_sheet), "999");
    }
    label(row++, "Aplicar el resultado en los siguientes términos :");
    F_GET(ctx, row++, 5, Var("MAPLICA1", c.application[0]), upper60);
    F_GET(ctx, row++, 5, Var("MAPLICA2", c.application[1]), upper60);
    if (convened_sa) {
      label(row++, "El acta de la Junta fué aprobada :");
      F_GET(ctx, row++, 5, Var("MACTA1", c.extra[0]), "");
      F_GET(ctx, row++, 5, Var("MACTA2", c.extra[1]), "");
    }
    label(row, "Certificación firmada en fecha :");
    F_GET(ctx, row, 34, Var("MFECHACER", c.signed_on), "");
  });
  shell::clear_message(ctx);
  if (end == PageEnd::Left || (end == PageEnd::Viewed && !model_changed)) return;
  store_text(
      ctx, "CJ",
      [&](store::Sections& s) {
        xbase::Status st = s.write_text(co, "CE", {meeting_record(ce, c.meeting)});
        return st ? s.write_text(co, "CJ", padded(certificate_records(c))) : st;
      },
      "NO SE PUEDE GRABAR LA CERTIFICACION DE JUNTA EN");
}

// ---- The presenter's details ----------------------------------------------------------------

namespace {

struct PresenterField {
  const char* name;
  int width;
  const char* label;
  int row, col;
  char mask;  // '!' upper case, '9' digits, ' ' as typed
};
const PresenterField kPresenter[] = {
    {"MMEMPRENOM", 40, "Nombre    :", 7, 10, '!'}, {"MMEMPRENIF", 9, "NIF :", 7, 63, '!'},
    {"MMEMPREDIR", 30, "Domicilio :", 9, 10, '!'}, {"MMEMPRENUM", 4, "Número   :", 9, 54, '!'},
    {"MMEMPREMUN", 30, "Municipio :", 11, 10, '!'}, {"MMEMPRECOD", 5, "C.Postal :", 11, 54, '9'},
    {"MMEMPREPRO", 20, "Provincia :", 13, 10, '!'}, {"MMEMPRETEL", 9, "Teléfono :", 13, 54, '9'},
    {"MMEMPRECOR", 50, "C.Electró.:", 15, 10, ' '},
};

}  // namespace

void F_CUEPRESE(Context& ctx) {
  constexpr std::size_t n = std::size(kPresenter);
  std::string values[n];
  for (std::size_t k = 0; k < n; ++k) values[k] = text::pad(ctx.mem.text(kPresenter[k].name), kPresenter[k].width);

  background(ctx, " 1.6.4.- DATOS PRESENTANTE PARA INSTANCIA DE CUENTAS ");
  ctx.con.say(5, 10, "DATOS DEL PRESENTADOR :");
  for (const PresenterField& f : kPresenter) ctx.con.say(f.row, f.col, text::cp850(f.label));
  const PageEnd end = text_cycle(ctx, text::trim(values[0]).empty(), [&] {
    for (std::size_t k = 0; k < n; ++k) {
      const PresenterField& f = kPresenter[k];
      const std::string label = text::cp850(f.label);
      F_GET(ctx, f.row, f.col + static_cast<int>(label.size()), Var(f.name, values[k]),
            f.mask == ' ' ? std::string() : std::string(f.width, f.mask));
    }
  });
  shell::clear_message(ctx);
  if (end != PageEnd::Edited) return;
  bool changed = false;
  for (std::size_t k = 0; k < n; ++k) changed = changed || values[k] != text::pad(ctx.mem.text(kPresenter[k].name), kPresenter[k].width);
  if (!changed) return;
  for (std::size_t k = 0; k < n; ++k) ctx.mem[kPresenter[k].name] = values[k];
  shell::retry_until_done(ctx, "NO SE PUEDE GRABAR LA CONFIGURACION EN", ctx.path("SOCMEMOR.MEM"),
                          [&ctx] { return shell::save_configuration(ctx); });
}

}  // namespace entry
