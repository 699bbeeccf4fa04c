// The page views of the identification, accounts and special-regime pages.
//
// Each page is a layout built from the company as the internet file's pages read it, so that a
// box shows here what the file carries for it; its text lines are the block of its key in the
// fixed texts, one record per row of the layout, blocks following each other.

#include <algorithm>
#include <functional>

#include "core/cp850.h"
#include "core/money.h"
#include "entry/balance.h"
#include "entry/entry.h"
#include "entry/equity.h"
#include "entry/profit_loss.h"
#include "output/return/record_text.h"
#include "review/page_layout.h"
#include "review/internet.h"
#include "review/views.h"
#include "store/tables.h"

namespace review {

using output::ret::Company;
using output::ret::numeric;
using output::ret::positions;

// ---- Writing a layout -----------------------------------------------------------------------

namespace {

// The columns a value takes: 13 for an amount, its length for a text.
int width(const value::Value& v) { return v.is_number() ? 13 : static_cast<int>(v.text().size()); }

}  // namespace

// One text line and its values, in column order. Each value carries the part of the line from
// the end of the value before it up to its column, and the rest of the line follows the last:
// into the text file, where nothing can be written back to the left, each part goes out just
// before its value. On the screen and the printer the line goes out whole with the first value.
void write_row(shell::Context& ctx, Lines& lines, const Row& row) {
  if (row.cells.empty()) {
    F_VISSO(ctx, lines, 1, 1, 0, value::Value(0.0));
    return;
  }
  std::vector<Cell> cells = row.cells;
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.col < b.col; });
  int from = 1;
  bool first = true;
  for (const Cell& cell : cells) {
    const int step = first ? 1 : 0;
    F_VISSO(ctx, lines, step, step, cell.col, cell.value, from, std::max(0, cell.col - from));
    from = std::max(from, cell.col + width(cell.value));
    first = false;
  }
  // The rest of the line, when it holds any text (a blank rest would only trail blanks).
  if (from <= kLineWidth && ctx.texts && !text::trim(positions(ctx.texts->line(), from, kLineWidth)).empty())
    F_VISSO(ctx, lines, 0, 0, 0, value::Value(std::string()), from, kLineWidth - from + 1);
}


void show(shell::Context& ctx, Lines& lines, std::string_view key, const Layout& layout) {
  before_block(ctx, key);
  bool written = false;
  for (const Block& block : layout) {
    if (!block.present) {
      // Passed over: on paper the same number of blank lines, so that what follows keeps its
      // place; on the screen the next block just follows.
      if (ctx.texts)
        for (std::size_t i = 0; i < block.rows.size(); ++i) ctx.texts->skip();
      if (lines.output != Output::Screen) lines.MLIN += static_cast<int>(block.rows.size());
      continue;
    }
    if (written && F_CORTAR(ctx, lines)) return;
    written = true;
    for (const Row& row : block.rows) write_row(ctx, lines, row);
  }
  // The last block waits too: the menu comes back as soon as the view returns.
  if (written) F_CORTAR(ctx, lines);
}

std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    const std::string t(text::trim(p));
    if (t.empty()) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}


namespace {

// ---- Building layouts -----------------------------------------------------------------------

// Amount columns of the pages.
constexpr int kColA = 40, kColB = 53, kColC = 66;

Row text_row() { return {}; }
Row amount_row(int col, double x) { return Row{{Cell{col, value::Value(money::cents(x))}}}; }
Row text_at(int col, const std::string& t) { return Row{{Cell{col, value::Value(std::string(text::rtrim(t)))}}}; }
std::string mark(bool on) { return on ? "X" : ""; }

// An amount held as text in a CARAC record, in cents.
double text_amount(const Company& c, std::string_view code, int from, int to, int record = 1) {
  return money::cents(numeric(c.text(code, from, to, record)));
}

// A register field trimmed on the right.
std::string field(const Company& c, std::string_view name) { return std::string(text::rtrim(c.field(name))); }

// A date as "dd-mm-yy"; empty when the date is.
std::string date_text(const value::Date& d) { return d.empty() ? std::string() : d.dmy(); }

// ---- Page " 1" ------------------------------------------------------------------------------

// Two marks a line, at columns 36 and 76, each inside the "[ ]" after its caption.
constexpr int kLeftMark = 36, kRightMark = 76;

Row two_marks(bool left, bool right) {
  return Row{{Cell{kLeftMark, value::Value(mark(left))}, Cell{kRightMark, value::Value(mark(right))}}};
}

// Marks in pairs, one line for each two (a last one alone).
void mark_rows(Block& b, const std::vector<bool>& marks) {
  for (std::size_t i = 0; i < marks.size(); i += 2) {
    Row r = two_marks(marks[i], i + 1 < marks.size() && marks[i + 1]);
    if (i + 1 == marks.size()) r.cells.pop_back();
    b.rows.push_back(r);
  }
}

// An entry of "I4": its data line (the first of its two records).
std::vector<std::string> i4_entries(const Company& c) {
  std::vector<std::string> out;
  const std::vector<std::string>& r = c.records("I4");
  for (std::size_t i = 0; i < r.size(); i += 2) out.push_back(r[i]);
  return out;
}

// A person's tax number (positions 1-10) and name (11-45).
Row person_row(const std::string* p) {
  if (!p) return text_row();
  return Row{{Cell{20, value::Value(std::string(text::rtrim(positions(*p, 1, 10))))},
              Cell{32, value::Value(std::string(text::rtrim(positions(*p, 11, 45))))}}};
}

}  // namespace

Layout page_1(const Company& c) {
  Layout page;
  // Identification: the register record.
  {
    Block b;
    b.rows.push_back(text_row());
    b.rows.push_back(text_at(36, field(c, "DELEG")));
    Row admin = text_at(36, field(c, "ADMIN"));
    admin.cells.push_back(Cell{74, value::Value(field(c, "CODIGADM"))});
    b.rows.push_back(admin);
    Row period = text_at(36, date_text(c.perini));
    period.cells.push_back(Cell{53, value::Value(date_text(c.perfin))});
    period.cells.push_back(Cell{72, value::Value(field(c, "PERIODO"))});
    b.rows.push_back(period);
    b.rows.push_back(text_at(36, field(c, "CNAE").substr(0, 2)));  // the activity's group
    b.rows.push_back(text_at(36, field(c, "NIF")));
    b.rows.push_back(text_at(36, field(c, "NOMBRE")));
    b.rows.push_back(text_at(36, joined({c.field("CODIGVIA"), c.field("NOMBRVIA")})));
    b.rows.push_back(text_at(36, joined({c.field("NUMERVIA"), c.field("ESCALVIA"), c.field("PISOVIA"), c.field("PUERTVIA")})));
    b.rows.push_back(text_at(36, field(c, "MUNIC")));
    Row province = text_at(36, field(c, "PROVI"));
    province.cells.push_back(Cell{74, value::Value(field(c, "CODIGPOS"))});
    b.rows.push_back(province);
    b.rows.push_back(text_at(36, field(c, "TELEFONO")));
    page.push_back(b);
  }
  // The regime and its sub-type, in the order of the form's boxes.
  {
    const store::WorkingSet& ws = c.ws;
    auto is = [&ws](const char* regime) { return ws.M_REGTRIBU == regime; };
    auto sub = [&ws](const char* regime, const char* kind) { return ws.M_REGTRIBU == regime && ws.M_TIPOTRAN == kind; };
    Block b;
    b.rows.push_back(text_row());
    mark_rows(b, {is("0"), is("1"), is("2"), is("5"), is("6"), is("7"), sub("3", "1"), sub("3", "3"), sub("3", "4"),
                  sub("3", "5"), sub("3", "6"), sub("4", "1"), sub("4", "2"), sub("4", "3"), is("8"), is("9")});
    page.push_back(b);
  }
  // The answers of the characteristics ("I3" record 1), the base mark and the average staff.
  {
    auto i3 = [&c](int p, char m = '+') { return c.text("I3", p, p)[0] == m; };
    Block b;
    b.present = c.has_text("I3");
    b.rows.push_back(text_row());
    mark_rows(b, {i3(7), i3(9), i3(47), i3(10), i3(4), i3(11), i3(53, '1'), i3(12), i3(53, '2'), i3(13), i3(6),
                  i3(14), i3(3), i3(46), i3(8), i3(2), i3(5), i3(48), i3(49), i3(51), i3(52), i3(54),
                  c.has_data("L1") && money::cents(c.value("L1", 1)) <= 0});
    Row staff = text_at(36, std::string(text::trim(c.text("I3", 15, 20))));
    staff.cells.push_back(Cell{72, value::Value(std::string(text::trim(c.text("I3", 27, 32))))});
    b.rows.push_back(staff);
    page.push_back(b);
  }
  // The representative and three further persons of "I4".
  {
    Block b;
    b.present = c.has_text("I4");
    const std::vector<std::string> entries = i4_entries(c);
    const std::string* representative = nullptr;
    for (const std::string& e : entries)
      if (positions(e, 47, 47) == "R") {
        representative = &e;
        break;
      }
    std::vector<const std::string*> others;
    for (const std::string& e : entries)
      if (&e != representative && others.size() < 3) others.push_back(&e);
    b.rows.push_back(text_row());
    b.rows.push_back(text_row());
    b.rows.push_back(person_row(representative));
    for (std::size_t i = 0; i < 3; ++i) b.rows.push_back(person_row(i < others.size() ? others[i] : nullptr));
    page.push_back(b);
  }
  return page;
}

namespace {

// ---- Page " 2" ------------------------------------------------------------------------------

constexpr std::size_t kListRows = 6;

// A text of a record's positions, trimmed on the right, at a column.
Cell piece(int col, const std::string& record, int from, int to) {
  return Cell{col, value::Value(std::string(text::rtrim(positions(record, from, to))))};
}

// A list of up to `rows` rows after its caption and heading lines; the missing rows empty.
Block list_block(const std::vector<std::string>& records, std::size_t rows, bool present,
                 const std::function<Row(const std::string&)>& row) {
  Block b;
  b.present = present;
  b.rows.push_back(text_row());
  b.rows.push_back(text_row());
  for (std::size_t i = 0; i < rows; ++i) b.rows.push_back(i < records.size() ? row(records[i]) : text_row());
  return b;
}

}  // namespace

Layout page_2(const Company& c) {
  Layout page;
  // The persons with a role of the page: "1" to "9" or "R" at position 47 of the data line.
  std::vector<std::string> roles;
  for (const std::string& p : i4_entries(c)) {
    const char role = positions(p, 47, 47)[0];
    if ((role >= '1' && role <= '9') || role == 'R') roles.push_back(p);
  }
  Block persons = list_block(roles, kListRows, c.has_text("I4"), [](const std::string& r) {
    return Row{{piece(5, r, 1, 10), piece(16, r, 11, 45), piece(54, r, 46, 46), piece(59, r, 47, 47),
                Cell{65, value::Value(mark(positions(r, 47, 47) == "R"))}}};
  });
  persons.rows.insert(persons.rows.begin(), text_row());  // the page's title
  page.push_back(persons);
  // The holdings of "P1": tax number, name, code, percentage and amount.
  page.push_back(list_block(c.records("P1"), kListRows, c.has_text("P1"), [](const std::string& r) {
    return Row{{piece(5, r, 1, 10), piece(16, r, 11, 45), piece(52, r, 46, 47), piece(56, r, 58, 63),
                Cell{kColC, value::Value(money::cents(numeric(positions(r, 48, 57))))}}};
  }));
  // The shareholders of "P2": tax number, name, code, the representative's mark, percentage and
  // amount; then the two percentages of the first record.
  const std::vector<std::string>& p2 = c.records("P2");
  Block shareholders = list_block(p2, kListRows, c.has_text("P2"), [](const std::string& r) {
    return Row{{piece(5, r, 1, 10), piece(16, r, 11, 39), piece(47, r, 40, 41),
                Cell{50, value::Value(mark(positions(r, 59, 59) == "X"))}, piece(56, r, 52, 57),
                Cell{kColC, value::Value(money::cents(numeric(positions(r, 42, 51))))}}};
  });
  const std::string first = p2.empty() ? std::string() : p2.front();
  shareholders.rows.push_back(Row{{Cell{kColA, value::Value(numeric(positions(first, 60, 65)))},
                                   Cell{kColC, value::Value(numeric(positions(first, 66, 71)))}}});
  page.push_back(shareholders);
  return page;
}

// ---- Pages "3 " and "7 " ------------------------------------------------------------------

namespace {

// A page of the accounts' data screens as a block: its title and heading, then one line for
// each screen row from 6 to the last one with a figure, the figure at column 53.
Block accounts_block(const std::vector<entry::PageRow>& rows, const std::vector<double>& slots) {
  int last = 6;
  for (const entry::PageRow& r : rows) last = std::max(last, r.row);
  Block b;
  b.rows.push_back(text_row());
  b.rows.push_back(text_row());
  for (int screen_row = 6; screen_row <= last; ++screen_row) {
    Row line;
    for (const entry::PageRow& r : rows)
      if (r.row == screen_row) line = amount_row(kColB, entry::row_value(slots, r));
    b.rows.push_back(line);
  }
  return b;
}

}  // namespace

Layout page_3(const Company& c) {
  Layout page;
  for (int p = 1; p <= entry::kBalancePages; ++p)
    page.push_back(accounts_block(entry::balance_rows(p), p <= 3 ? c.ws.A_ACTI1 : c.ws.A_PASI1));
  page[2].rows.push_back(amount_row(kColB, entry::total_assets(c.ws.A_ACTI1)));
  page[6].rows.push_back(amount_row(kColB, entry::total_liabilities(c.ws.A_PASI1)));
  return page;
}

Layout page_7(const Company& c) {
  Layout page;
  for (int p = 1; p <= entry::kProfitLossPages; ++p) page.push_back(accounts_block(entry::profit_loss_rows(p), c.ws.A_RESU1));
  page.back().rows.push_back(amount_row(kColB, entry::result_of_year(c.ws.A_RESU1)));
  // The distribution of the result as the form takes it: a negative slot counts as 0, and what
  // is left to distribute is never below 0.
  auto p = [&c](int k) {
    const double v = k <= static_cast<int>(c.ws.A_DIST1.size()) ? c.ws.A_DIST1[static_cast<std::size_t>(k - 1)] : 0.0;
    return money::cents(v) < 0 ? 0.0 : money::cents(v);
  };
  const double base = money::cents(p(1) + p(2) + p(3));
  double applied = 0;
  for (int k = 4; k <= 11; ++k) applied += p(k);
  const double left = money::cents(base - applied);
  Block d;
  d.rows = {text_row(), text_row(), text_row()};
  for (int k = 1; k <= 3; ++k) d.rows.push_back(amount_row(kColB, p(k)));
  d.rows.push_back(amount_row(kColB, base));
  d.rows.push_back(text_row());
  for (int k = 4; k <= 11; ++k) d.rows.push_back(amount_row(kColB, p(k)));
  d.rows.push_back(amount_row(kColB, left < 0 ? 0.0 : left));
  d.rows.push_back(amount_row(kColB, base));
  page.push_back(d);
  return page;
}

// ---- Page "10" ----------------------------------------------------------------------------

Layout F_VISCAMB(const Company& c, int half) {
  // The grid of the section: records 1 to 4 hold slots 1-60, 61-110, 111-170 and 171-220.
  entry::EquityGrid grid(entry::kEquitySlots, 0.0);
  const int first_slot[4] = {1, 61, 111, 171};
  const int count[4] = {60, 50, 60, 50};
  for (int r = 0; r < 4; ++r)
    for (int n = 1; n <= count[r]; ++n) grid[static_cast<std::size_t>(first_slot[r] + n - 2)] = c.value("EC", n, r + 1);
  // The rows of a block: each movement, the adjusted opening, the subtotals and the closing.
  const std::pair<int, int> lines[] = {{1, 1}, {2, 2}, {3, 3}, {1, 3}, {4, 4}, {5, 6}, {5, 5},
                                       {6, 6}, {7, 9}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {1, 10}};
  const int cols[3] = {kColA, kColB, kColC};
  Layout page;
  for (int group = 1; group <= entry::kEquityGroups; ++group) {
    const std::vector<int> columns = entry::equity_group_columns(group);
    Block b;
    b.present = c.has_data("EC");
    b.rows = {text_row(), text_row(), text_row()};
    for (auto [a, z] : lines) {
      Row row;
      auto add = [&row](int col, double amount) {
        Cell& cell = row.cells.emplace_back();
        cell.col = col;
        cell.value = value::Value(amount);
      };
      for (std::size_t k = 0; k < columns.size(); ++k) add(cols[k], entry::equity_rows(grid, half, columns[k], a, z));
      if (group == entry::kEquityGroups) add(kColC, entry::equity_total_rows(grid, half, a, z));
      b.rows.push_back(row);
    }
    page.push_back(b);
  }
  return page;
}

Layout page_10(const Company& c) {
  Layout page = F_VISCAMB(c, 1);
  for (Block& b : F_VISCAMB(c, 2)) page.push_back(b);
  return page;
}

// ---- Pages "21", "23" and "24" --------------------------------------------------------------

Layout page_21(const Company& c) {
  Block b;
  b.present = c.ws.M_REGGRUPO == "+" && c.has_text("GR");
  b.rows.push_back(text_row());
  b.rows.push_back(amount_row(kColC, text_amount(c, "GR", 67, 78, 1)));
  // Identifier k: record 1 for 1 to 7, record 2 for 8 to 14, nine positions each.
  auto id = [&c](int k) {
    const int record = k <= 7 ? 1 : 2;
    const int at = 9 * ((k - 1) % 7) + 1;
    return Cell{0, value::Value(std::string(text::rtrim(c.text("GR", at, at + 8, record))))};
  };
  for (int k = 1; k <= 14; k += 2) {
    Cell left = id(k), right = id(k + 1);
    left.col = 24;
    right.col = 64;
    b.rows.push_back(Row{{left, right}});
  }
  b.rows.push_back(amount_row(kColC, text_amount(c, "GR", 67, 78, 2)));
  b.rows.push_back(text_at(76, c.text("GR", 64, 66, 2)));
  return {b};
}

Layout page_23(const Company& c) {
  Block b;
  b.present = c.ws.M_REGFUSIO == "+" && c.has_text("FU");
  b.rows.push_back(text_row());
  b.rows.push_back(text_at(76, c.text("FU", 1, 1, 1)));
  for (int record = 1; record <= 2; ++record) {
    b.rows.push_back(text_at(24, c.text("FU", 2, 10, record)));
    b.rows.push_back(text_at(24, c.text("FU", 11, 55, record)));
  }
  b.rows.push_back(text_at(24, c.text("FU", 56, 63, 1)));
  b.rows.push_back(amount_row(kColC, text_amount(c, "FU", 64, 75, 1)));
  b.rows.push_back(amount_row(kColC, text_amount(c, "FU", 56, 67, 2)));
  b.rows.push_back(amount_row(kColC, text_amount(c, "FU", 68, 79, 2)));
  return {b};
}

Layout page_24(const Company& c) {
  Layout page;
  {
    Block b;
    b.rows.push_back(text_row());
    b.rows.push_back(amount_row(kColC, c.value("A1", 1)));
    b.rows.push_back(amount_row(kColC, c.value("L1", 1)));
    // The eight lines of "T2": the amount (slot k + 8) and its percentage (slot k).
    for (int k = 1; k <= 8; ++k)
      b.rows.push_back(Row{{Cell{kColA, value::Value(c.value("T2", k + 8))}, Cell{kColC, value::Value(c.value("T2", k))}}});
    b.rows.push_back(amount_row(kColC, c.value("T2", 17)));
    b.rows.push_back(amount_row(kColC, c.value("T2", 18)));
    page.push_back(b);
  }
  {
    Block b;
    b.rows.push_back(text_row());
    double total = 0;
    for (int k = 3; k <= 9; ++k) {
      b.rows.push_back(amount_row(kColB, c.value("L2", k)));
      total += c.value("L2", k);
    }
    b.rows.push_back(amount_row(kColC, total));
    b.rows.push_back(amount_row(kColC, c.value("L4", 7)));
    page.push_back(b);
  }
  // The members of "T1", ten rows: the base shared is the taxable base, none when negative
  // unless the entity is of kind "3" or "4"; a member's part is its percentage of it.
  const std::string& kind = c.ws.M_TIPOTRAN;
  double base = c.value("A6", 40);
  if (base < 0 && kind != "3" && kind != "4") base = 0;
  page.push_back(list_block(c.records("T1"), 10, c.has_text("T1"), [base](const std::string& r) {
    const double percent = money::round_to(numeric(positions(r, 52, 59)), 4);
    return Row{{piece(5, r, 1, 10), piece(16, r, 11, 35), piece(43, r, 40, 41),
                Cell{47, value::Value(std::string(text::trim(positions(r, 52, 59))))},
                Cell{kColC, value::Value(money::cents(base * percent / 100))}}};
  }));
  return page;
}

void add_identification_views(std::map<std::string, View>& views) {
  struct Entry {
    const char* code;
    const char* key;
    Layout (*page)(const Company&);
  };
  static const Entry entries[] = {{"1 ", " 1", page_1}, {"2 ", " 2", page_2},  {"3 ", "b ", page_3},
                                  {"7 ", "pe", page_7}, {"10", "ec", page_10}, {"21", "21", page_21},
                                  {"23", "23", page_23}, {"24", "24", page_24}};
  for (const Entry& e : entries)
    views[e.code] = [e](shell::Context& ctx, Lines& lines) { show(ctx, lines, e.key, e.page(read_company(ctx, lines))); };
}

}  // namespace review
