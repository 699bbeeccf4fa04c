// The characteristics screen (section "I3"): the regime and its flags, the staff figures, the
// date the accounts were drawn up and the cause lines; with the regime table and the
// transparency and cooperative sub-dialogs.
//
// Record 1: flags 1 to 14 (1-14), staff figures 1 to 4 (15-38), sheets count (39-42),
// cooperative rate (43-44), transparency or cooperative type (45), flags 15 to 23 (46-54),
// blanks (55-57), two preserved values (58-63, 64-69), drawing-up date (70-77).
// Record 2: staff figures 5 to 14, six characters each. Records 3 and 4: the cause lines.

#include <cstdlib>

#include "entry/entry.h"
#include "entry/identification.h"
#include "console/keys.h"
#include "core/cp850.h"
#include "shell/kit.h"
#include "core/money.h"
#include "store/codes.h"
#include "store/tables.h"

namespace entry {

using shell::Context;
using shell::F_GET;
using shell::Var;
using value::Value;
namespace key = console::key;

namespace {

// Flag number -> position in record 1.
int flag_position(int flag) {
  // Flags 1 to 14 sit at their own positions and flags 15 to 23 follow the staff and rate fields.
  // For example, flag 15 maps to 46 and flag 23 to 54, matching the record layout above.
  if (flag <= 14) return flag;
  return 46 + (flag - 15);
}

// One flag's edit field: its screen place, the help line shown on entry and the characters F_MENU
// accepts for it.
struct FlagPlace {
  int flag, row, col;
  const char* help;
  const char* values;  // " +" or " 12"
};

// The order here is the order the fields are created and read: down the first column, then the
// second, then the third. Flags 1 and 19 are absent: flag 1 is the regime code field, and flag 19
// has its own field in the drawing-up group.
const std::vector<FlagPlace>& flag_places() {
  static const std::vector<FlagPlace> places = {
      {7, 7, 24, "[+] Sí", " +"},
      {16, 8, 24, "[+] Sí", " +"},
      {4, 9, 24, "[+]  Sí.", " +"},
      {22, 10, 24, "[1] art.29.1 LIS /[2] Disp.Trans. 22 LIS", " 12"},
      {6, 11, 24, "[+] Sí", " +"},
      {3, 12, 24, "[+] Sí. Obligatorio para entrar datos", " +"},
      {8, 13, 24, "[+] Complementaria", " +"},
      {9, 7, 50, "[+] Sí", " +"},
      {10, 8, 50, "[+] Sí", " +"},
      {11, 9, 50, "[+] Sí", " +"},
      {12, 10, 50, "[+] Sí", " +"},
      {13, 11, 50, "[+] Sí", " +"},
      {14, 12, 50, "[+] Sí", " +"},
      {15, 13, 50, "[+] Sí", " +"},
      {2, 7, 76, "[+] Sí. Obligatorio para entrar datos", " +"},
      {5, 8, 76, "[+] Sí", " +"},
      {17, 9, 76, "[+] Sí", " +"},
      {18, 10, 76, "[+] Sí", " +"},
      {20, 11, 76, "[+] Sí", " +"},
      {21, 12, 76, "[+] Sí", " +"},
      {23, 13, 76, "[+] Sí", " +"},
  };
  return places;
}

struct StaffPlace {
  int figure, row, col;
  const char* help;
};

// Row 16 holds the 2021 figures and row 17 the 2022 ones. The figure numbers interleave the two
// years, so record 1's figures 1 to 4 and record 2's figures 5 to 14 are not grouped by year.
const std::vector<StaffPlace>& staff_places() {
  static const std::vector<StaffPlace> places = {
      {2, 16, 10, "2021: Plantilla media personal FIJO"},
      {4, 16, 17, "2021: Plantilla media personal NO FIJO"},
      {5, 16, 24, "2021: Plantilla media personal DISCAPACITADO"},
      {6, 16, 35, "2021: Plantilla HOMBRES final ejercicio FIJO"},
      {7, 16, 42, "2021: Plantilla HOMBRES final ejercicio NO FIJO"},
      {8, 16, 49, "2021: Plantilla MUJERES final ejercicio FIJO"},
      {9, 16, 56, "2021: Plantilla MUJERES final ejercicio NO FIJO"},
      {1, 17, 10, "2022: Plantilla media personal FIJO"},
      {3, 17, 17, "2022: Plantilla media personal NO FIJO"},
      {10, 17, 24, "2022: Plantilla media personal DISCAPACITADO"},
      {11, 17, 35, "2022: Plantilla HOMBRES final ejercicio FIJO"},
      {12, 17, 42, "2022: Plantilla HOMBRES final ejercicio NO FIJO"},
      {13, 17, 49, "2022: Plantilla MUJERES final ejercicio FIJO"},
      {14, 17, 56, "2022: Plantilla MUJERES final ejercicio NO FIJO"},
  };
  return places;
}

// The drawing-up date given to a missing section; a stored date equal to it also resets the sheets
// count on reading.
const value::Date kDefaultDrawnUp = value::Date::from_ymd(2023, 3, 30);

// The screen's copy of the section.
struct Characteristics {
  // Element 0 of both arrays is unused, so a flag or figure number indexes them directly.
  std::string flags[24];  // flags[1] .. flags[23], one character each
  std::string staff[15];  // staff[1] .. staff[14], six characters each
  std::string sheets;
  double coop_rate = 0;
  std::string type;  // transparency or cooperative type, one digit
  std::string preserved;  // positions 58-69, written back as they were read
  value::Date drawn_up;
  std::string causes[2];
};

// Each record is padded to the section's width before it is sliced, so short or missing records
// read as blanks.
Characteristics read_section(const std::vector<std::string>& records, bool exists) {
  Characteristics c;
  auto rec = [&](std::size_t i) { return text::pad(i < records.size() ? records[i] : "", store::kTextoWidth); };
  const std::string r1 = rec(0), r2 = rec(1);
  for (int f = 1; f <= 23; ++f) c.flags[f] = std::string(1, r1[flag_position(f) - 1]);
  // A regime code that is not a digit is read as "0", so the regime field and paint_regime always
  // start from a digit.
  if (c.flags[1][0] < '0' || c.flags[1][0] > '9') c.flags[1] = "0";
  for (int k = 1; k <= 4; ++k) c.staff[k] = r1.substr(14 + 6 * (k - 1), 6);
  for (int k = 5; k <= 14; ++k) c.staff[k] = r2.substr(6 * (k - 5), 6);
  c.sheets = r1.substr(38, 4);
  // Two characters through atoi: blanks or non-digits give 0.
  c.coop_rate = std::atoi(r1.substr(42, 2).c_str());
  c.type = r1.substr(44, 1);
  c.preserved = r1.substr(57, 12);
  // An unparsable stored date becomes a default Date; a missing section then overwrites it with
  // the default.
  c.drawn_up = value::Date::parse_dmy(r1.substr(69, 8)).value_or(value::Date{});
  if (!exists) c.drawn_up = kDefaultDrawnUp;
  // The count goes back to "8   " whenever the stored date equals the default, even when a
  // different count was stored with it.
  if (!exists || c.drawn_up == kDefaultDrawnUp) c.sheets = "8   ";
  // Only the 64 characters the cause fields edit are kept.
  c.causes[0] = rec(2).substr(0, 64);
  c.causes[1] = rec(3).substr(0, 64);
  return c;
}

// Records start as blanks, so positions 55 to 57 and any unwritten tail stay blank.
std::vector<std::string> section_records(const Characteristics& c) {
  std::string r1(store::kTextoWidth, ' '), r2(store::kTextoWidth, ' ');
  for (int f = 1; f <= 23; ++f) r1[flag_position(f) - 1] = c.flags[f].empty() ? ' ' : c.flags[f][0];
  for (int k = 1; k <= 4; ++k) r1.replace(14 + 6 * (k - 1), 6, text::pad(c.staff[k], 6));
  r1.replace(38, 4, text::pad(c.sheets, 4));
  r1.replace(42, 2, money::str(c.coop_rate, 2));
  r1.replace(44, 1, text::pad(c.type, 1));
  // The two preserved values go back as six characters with two decimals.
  for (int k = 0; k < 2; ++k) {
    std::string raw = c.preserved.substr(6 * k, 6);
    // A blank preserved value stays blank; any other is reparsed with atof and rewritten as the
    // comment above says.
    if (!text::trim(raw).empty()) raw = money::str(std::atof(raw.c_str()), 6, 2);
    r1.replace(57 + 6 * k, 6, raw);
  }
  r1.replace(69, 8, c.drawn_up.dmy());
  for (int k = 5; k <= 14; ++k) r2.replace(6 * (k - 5), 6, text::pad(c.staff[k], 6));
  std::vector<std::string> out{r1, r2};
  // Only non-blank cause lines become records, so the section has two to four records. A blank
  // first cause with a filled second one stores the second as record 3.
  for (const std::string& cause : c.causes)
    if (!text::trim(cause).empty()) out.push_back(text::pad(cause, store::kTextoWidth));
  return out;
}

// A sub-dialog of the regime: a window with a type field, its table, an optional rate and the
// "¿VALE?" question. True when the user confirmed a type.
class RegimeDialog {
 public:
  // The dialog writes into the caller's Characteristics only when a type is confirmed.
  RegimeDialog(Context& ctx, Characteristics& c) : ctx_(ctx), c_(c) {}

  bool transparency() {
    return run(" CARACTER DE TRANSPARENCIA ", store::A_TRANS(), "13456", false);
  }
  bool cooperative() { return run(" CARACTER DE COOPERATIVA ", store::A_COOPE(), "123", true); }

 private:
  bool run(const char* title, const std::vector<std::string>& types, const char* allowed, bool with_rate) {
    shell::F_ABRECUAD(ctx_, 6, 48, 22, 79, title);
    // A stored type outside this dialog's allowed digits starts as blank. For example, a
    // cooperative type "5" opened as transparency is offered again as "5", but the cooperative
    // dialog would start it blank.
    std::string type = std::string(allowed).find(c_.type) != std::string::npos ? c_.type : " ";
    double rate = c_.coop_rate;
    // The form's confirm setting is switched off for the question and restored afterwards.
    const bool confirm = ctx_.form.confirm;
    bool confirmed = false;
    for (;;) {
      // Cleared each pass so that an Escape from an earlier read is not taken for a new one.
      ctx_.M_ULTIMA_T = 0;
      // Inside the window Escape goes to F_SETVALID; the regime screen's F_ESCAPE binding is put
      // back on every way out.
      ctx_.form.bind(key::kEscape, shell::F_SETVALID);
      ctx_.con.say(9, 49, "Tipo  ");
      F_GET(ctx_, 9, 55, Var("MTIPO", type), "9",
            [&] {
              shell::F_WHEN(ctx_, 1, "Tipo s/Tabla");
              // Rows 13 to 18 lie between the window's title band and its message band.
              shell::F_ABRECUAD(ctx_, 10, 54, 21, 79, " TABLA DE TIPOS ");
              for (std::size_t i = 0; i < types.size(); ++i)
                ctx_.con.say(13 + static_cast<int>(i), 55, std::to_string(i + 1) + " : " + types[i]);
              return true;
            },
            [&] {
              // Only one of the allowed digits passes, which also closes the table opened by the
              // when-clause.
              if (type.size() == 1 && type != " " && std::string(allowed).find(type) != std::string::npos) {
                shell::F_CIERCUAD(ctx_);
                return true;
              }
              ctx_.warn();
              return false;
            });
      ctx_.form.read(ctx_);
      if (ctx_.M_ULTIMA_T == key::kEscape) {
        shell::F_CIERCUAD(ctx_);  // the table, when Escape came while it was open
        break;
      }
      // The type is a digit from `allowed`, so type "4" shows element 3 of the table.
      ctx_.con.say(9, 57, text::pad(types[type[0] - '1'], 22));
      if (with_rate) {
        ctx_.con.say(21, 49, text::cp850(" 20%, 25%, 30% ó 35%"));
        ctx_.con.say(12, 49, "Tipo de Gravamen ");
        ctx_.con.say(13, 49, "Rdos.Cooperativos");
        F_GET(ctx_, 13, 67, Var("MTIPOCOOP", rate), "99", {}, [&] {
          // Only the four legal rates pass.
          if (rate == 20 || rate == 25 || rate == 30 || rate == 35) return true;
          ctx_.warn();
          return false;
        });
        ctx_.form.read(ctx_);
        ctx_.con.clear(21, 49, 21, 78);
        if (ctx_.M_ULTIMA_T == key::kEscape) break;
      }
      ctx_.form.confirm = false;
      ctx_.warn();
      ctx_.con.say(21, 50, text::cp850("¿VALE?  [ ] [+] Rev./[-] No"));
      std::string answer = " ";
      F_GET(ctx_, 21, 59, Var("MVALE", answer), "#", {}, [&] { return shell::F_MENU(ctx_, answer, " +-"); });
      ctx_.form.read(ctx_);
      ctx_.form.confirm = confirm;
      ctx_.con.clear(21, 49, 21, 78);
      if (ctx_.M_ULTIMA_T == key::kEscape || answer == "-") break;
      // Revising starts the loop again with the type and rate just typed; nothing is stored in the
      // section yet.
      if (answer == "+") continue;
      // Only a blank answer stores the type, and the rate for a cooperative.
      c_.type = type;
      if (with_rate) c_.coop_rate = rate;
      confirmed = true;
      break;
    }
    ctx_.form.bind(key::kEscape, shell::F_ESCAPE);
    shell::F_CIERCUAD(ctx_);
    return confirmed;
  }

  Context& ctx_;
  Characteristics& c_;
};

// The regime's text after its code on row 6 and, for a transparent entity or a cooperative,
// the type's text one blank after it.
void paint_regime(Context& ctx, const Characteristics& c) {
  const std::string& code = c.flags[1];
  ctx.con.clear(6, 26, 6, 78);
  // The row is cleared first, so a non-digit code leaves it blank.
  if (code.size() != 1 || code[0] < '0' || code[0] > '9') return;
  const std::string& regime = store::A_REGIM()[code[0] - '0'];
  ctx.con.say(6, 26, regime);
  // The type's text starts one blank after the regime's. A 10-character regime text puts it at
  // column 37.
  const int col = 26 + static_cast<int>(regime.size()) + 1;
  // Transparency types run 1 to 6 and cooperative types 1 to 3; other regimes show no type.
  if (!c.type.empty() && c.type[0] >= '1' && c.type[0] <= '6') {
    if (code == "3") ctx.con.say(6, col, store::A_TRANS()[c.type[0] - '1']);
    if (code == "4" && c.type[0] <= '3') ctx.con.say(6, col, store::A_COOPE()[c.type[0] - '1']);
  }
}

// The table of regimes beside the code, with its help line.
void open_regime_table(Context& ctx) {
  shell::F_WHEN(ctx, 1, text::cp850("Régimen s/ Tabla"));
  shell::F_ABRECUAD(ctx, 6, 40, 22, 79, " TABLA DE REGIMENES ");
  // The ten codes 0 to 9 fill rows 9 to 18 inside the window.
  for (int i = 0; i < 10; ++i) ctx.con.say(9 + i, 42, std::to_string(i) + " : " + store::A_REGIM()[i]);
}

}  // namespace

bool F_DATOS3(Context& ctx) {
  store::Sections sections = ctx.sections();
  // A section whose records are all deleted (the number was used by a company since deleted)
  // is a missing section: it gets the defaults and starts in an edit pass.
  std::vector<std::string> records;
  bool exists = false;
  // Deleted records stay as blank placeholders so later records keep their positions; the section
  // exists when at least one record is live.
  for (const auto& r : sections.read_list_records(company(ctx), "I3")) {
    records.push_back(r.deleted ? std::string(store::kTextoWidth, ' ') : r.text);
    exists = exists || !r.deleted;
  }
  Characteristics c = read_section(records, exists);

  // Builds a when-clause that shows `line` as the field's help.
  auto help = [&ctx](const char* line) { return [&ctx, line] { return shell::F_WHEN(ctx, 1, text::cp850(line)); }; };
  auto regime_field = [&] {
    F_GET(ctx, 6, 24, Var("MREGIMEN", c.flags[1]), "9",
          [&] {
            open_regime_table(ctx);
            return true;
          },
          [&] {
            const std::string& code = c.flags[1];
            if (code.size() != 1 || code[0] < '0' || code[0] > '9') {
              ctx.warn();
              return false;
            }
            // The regime table is closed before the dialogs open their own windows.
            shell::F_CIERCUAD(ctx);
            paint_regime(ctx, c);
            RegimeDialog dialog(ctx, c);
            bool accepted = true;
            if (code == "3") accepted = dialog.transparency();
            if (code == "4") accepted = dialog.cooperative();
            if (accepted) paint_regime(ctx, c);  // with the type just confirmed
            else open_regime_table(ctx);         // the cursor stays in the code
            return accepted;
          });
  };
  // The screen's four field groups; in an edit pass each is read on its own, so Escape can end the
  // pass between groups.
  std::vector<std::function<void()>> parts = {
      [&] {
        regime_field();
        for (const FlagPlace& p : flag_places())
          F_GET(ctx, p.row, p.col, Var("MFLAG" + std::to_string(p.flag), c.flags[p.flag]), "!", help(p.help),
                [&ctx, &c, p] { return shell::F_MENU(ctx, c.flags[p.flag], p.values); });
      },
      [&] {
        for (const StaffPlace& p : staff_places())
          F_GET(ctx, p.row, p.col, Var("MPLANT" + std::to_string(p.figure), c.staff[p.figure]), "!!!!!!", help(p.help));
      },
      [&] {
        F_GET(ctx, 16, 70, Var("M_FECHAFIR", c.drawn_up), "", help("Fecha de formulación en antefirma"));
        F_GET(ctx, 17, 77, Var("MFLAG19", c.flags[19]), "!", help("[+] Sí se acompaña Informe Medioambiental"),
              [&ctx, &c] { return shell::F_MENU(ctx, c.flags[19], " +"); });
      },
      [&] {
        for (int k = 0; k < 2; ++k)
          F_GET(ctx, 20 + k, 2, Var("MCAUSA" + std::to_string(k + 1), c.causes[k]), std::string(64, '!'),
                help("Texto de la causa"));
      },
  };

  shell::F_TITULO(ctx, "NO");
  // A missing section starts in an edit pass.
  bool edit = !exists, edited = false;
  // The window count on entry, so windows left open by a group (the regime table or a dialog) can
  // be closed after its read.
  const std::size_t windows = ctx.A_VENTANA.size();
  ctx.form.bind(key::kEscape, shell::F_ESCAPE);
  for (;;) {
    paint_regime(ctx, c);
    bool abandoned = false;
    for (auto& part : parts) {
      part();
      // A display pass only paints the fields and discards them.
      if (!edit) {
        ctx.form.clear();
        continue;
      }
      ctx.MOPCION = " ";
      ctx.form.read(ctx);
      while (ctx.A_VENTANA.size() > windows) shell::F_CIERCUAD(ctx);
      // "-" here means Escape ended the read; the pass and the screen are abandoned.
      if (ctx.MOPCION == "-") {
        abandoned = true;
        break;
      }
      // Set after any completed group read, even when no value changed, so an edit pass always
      // stores.
      edited = true;
    }
    if (abandoned || !shell::F_CORRECTO(ctx, " +-")) break;
    if (ctx.MOPCION == "+") {
      edit = true;
      // Escape is bound again for the new edit pass.
      ctx.form.bind(key::kEscape, shell::F_ESCAPE);
      continue;
    }
    ctx.form.unbind(key::kEscape);
    // A screen only viewed stores nothing and leaves the working set as it was.
    if (!edited) return true;
    // The working set takes the regime and its flags so later screens see the accepted values
    // before they are read from the store.
    ctx.ws.M_REGTRIBU = c.flags[1];
    ctx.ws.M_REGCONJU = c.flags[3];
    ctx.ws.M_REGGRUPO = c.flags[2];
    ctx.ws.M_REGFUSIO = c.flags[15] == "+" ? "+" : " ";
    ctx.ws.M_TIPOTRAN = c.type;
    ctx.ws.M_TIPOCOOP = c.coop_rate;
    ctx.ws.M_REDUDIME = reduced_rate_class(c.flags[4][0], c.flags[7][0], c.flags[16][0], c.flags[22][0]);
    // A failure names the file and is offered again until it succeeds.
    shell::retry_until_done(ctx, "NO SE PUEDE GRABAR LAS CARACTERISTICAS EN", "SOCCARAC.DBF", [&] {
      xbase::Status s = sections.write_list(company(ctx), "I3", section_records(c), true);
      return s ? sections.stored(register_record(ctx), "I3") : s;
    });
    return true;
  }
  // Reached when a group was abandoned or the prompt was left; nothing is stored.
  ctx.form.unbind(key::kEscape);
  return false;
}

}  // namespace entry
