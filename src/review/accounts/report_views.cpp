// The management report (block "IG") and the list of administrators (the program's own lines),
// and the writer of the accounts views that pass over some lines of their blocks.

#include <string>
#include <vector>

#include "core/cp850.h"
#include "core/money.h"
#include "entry/accounts_texts.h"
#include "review/accounts/views.h"
#include "output/return/record_text.h"
#include "review/internet.h"
#include "review/views.h"
#include "store/codes.h"

namespace review::accounts {

using output::ret::Company;
using output::ret::positions;
using review::Cell;
using review::Row;

namespace {

// The last screen row a view writes on; the next line waits for a key.
constexpr int kLastRow = 21;

Cell text_cell(int col, std::string_view t) { return Cell{col, value::Value(std::string(text::rtrim(t)))}; }

// A register field trimmed.
std::string field(const Company& c, std::string_view name) { return std::string(text::trim(c.field(name))); }

// Slot n (1-based) of a working-set list, in cents; 0 past its end.
double slot(const std::vector<double>& v, std::size_t n) { return n <= v.size() ? money::cents(v[n - 1]) : 0.0; }

}  // namespace

void write_lines(shell::Context& ctx, review::Lines& lines, std::string_view key, const std::vector<ViewLine>& page) {
  review::before_block(ctx, key);
  for (const ViewLine& line : page) {
    if (line.passed) {
      if (ctx.texts) ctx.texts->skip();
      continue;
    }
    if (lines.output == review::Output::Screen && lines.MLIN >= kLastRow && review::F_CORTAR(ctx, lines)) return;
    review::F_VISSO(ctx, lines, 1, 1, 0, value::Value(0.0));
    for (const Cell& cell : line.cells) review::F_VISSO(ctx, lines, 0, 0, cell.col, cell.value);
  }
  review::F_CORTAR(ctx, lines);
}


// ---- The management report ------------------------------------------------------------------

namespace {

// Block "IG": the key record and six lines of the company's data, the seven captions of the
// report's screen (passed over), then the four headings of the report, each with its two lines.
constexpr int kScreenCaptions = 7;
constexpr int kReportLines = 8;
// Each line of the report fills the line's width: its 60 characters and 18 blanks.
constexpr int kReportTail = 18;

}  // namespace

std::vector<ViewLine> report_lines(const Company& c) {
  std::vector<ViewLine> out;
  out.push_back({});  // the title
  out.push_back({{text_cell(13, field(c, "NOMBRE")), text_cell(59, field(c, "NIF"))}});
  out.push_back({{text_cell(6, company_address(c))}});
  out.push_back({{text_cell(25, field(c, "PROVI"))}});
  out.push_back({{text_cell(6, field(c, "TOMO")), text_cell(41, field(c, "FOLIO")), text_cell(54, field(c, "HOJA"))}});
  // The turnover and the changes in inventories: profit and loss slots 1, 5, 6 and 7.
  const std::vector<double>& pl = c.ws.A_RESU1;
  out.push_back({{Cell{55, value::Value(money::cents(slot(pl, 1) + slot(pl, 5) + slot(pl, 6) + slot(pl, 7)))}}});
  // The result of the year: distribution slot 1.
  out.push_back({{Cell{55, value::Value(slot(c.ws.A_DIST1, 1))}}});
  for (int k = 0; k < kScreenCaptions; ++k) out.push_back({{}, true});
  for (int k = 1; k <= kReportLines; ++k) {
    if (k % 2 == 1) out.push_back({});  // the heading of the pair
    out.push_back({{Cell{1, value::Value(text::pad(c.text("IG", 1, entry::kAccountsLine, k), entry::kAccountsLine) +
                                             std::string(kReportTail, ' '))}}});
  }
  return out;
}

void VISCUI(shell::Context& ctx, review::Lines& lines) {
  const Company& c = review::read_company(ctx, lines);
  if (!c.has_text("IG")) return;
  write_lines(ctx, lines, "IG", report_lines(c));
}

// ---- The list of administrators -------------------------------------------------------------

namespace {

// Entries a screen shows before the list waits for a key.
constexpr int kEntriesPerScreen = 10;

// A line of the program's own: on the screen it first blanks the row, so that nothing of the
// screen before stays beside its values.
void program_line(shell::Context& ctx, review::Lines& lines, const std::vector<Cell>& cells) {
  const bool screen = lines.output == review::Output::Screen;
  review::F_VISSO(ctx, lines, 0, 1, 1, value::Value(screen ? std::string(78, ' ') : std::string()));
  for (const Cell& cell : cells) review::F_VISSO(ctx, lines, 0, 0, cell.col, cell.value);
}

}  // namespace

std::vector<Row> administrator_rows(const Company& c) {
  std::vector<Row> out;
  const std::vector<std::string>& r = c.records("I4");
  for (std::size_t i = 0; i < r.size(); i += 2) {
    const std::string& data = r[i];
    const std::string appointment = i + 1 < r.size() ? r[i + 1] : std::string();
    const char role = positions(data, 47, 47)[0];
    if (role == ' ') continue;
    out.push_back(Row{{text_cell(1, positions(data, 11, 45)), text_cell(37, store::role_text(role)),
                       text_cell(51, positions(appointment, 1, 8)), text_cell(60, positions(appointment, 9, 10)),
                       text_cell(64, positions(appointment, 26, 30)), text_cell(70, positions(appointment, 31, 35)),
                       text_cell(76, positions(appointment, 36, 36))}});
  }
  return out;
}

void VISCUR(shell::Context& ctx, review::Lines& lines) {
  const Company& c = review::read_company(ctx, lines);
  program_line(ctx, lines, {text_cell(1, "COMPONENTES DEL ORGANO DE ADMINISTRACION Y AUDITORES EN SU CASO")});
  program_line(ctx, lines, {text_cell(1, "BAJO FE DEL CERTIFICANTE (ART.330.2 RRM.)")});
  program_line(ctx, lines, {text_cell(1, "EMPRESA : " + field(c, "NOMBRE") + " N.I.F. " + field(c, "NIF"))});
  program_line(ctx, lines, {text_cell(36, "*     C A R G O S          *INSCRIP.RGTRO.*")});
  program_line(ctx, lines,
               {text_cell(1, text::cp850("APELLIDOS Y NOMBRE                 *CARGO         F.NOMBR. DUR*TOMO  FOLIO Nº*"))});
  const std::vector<Row> rows = administrator_rows(c);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && i % kEntriesPerScreen == 0 && review::F_CORTAR(ctx, lines)) return;
    program_line(ctx, lines, rows[i].cells);
  }
  review::F_CORTAR(ctx, lines);
}

}  // namespace review::accounts
