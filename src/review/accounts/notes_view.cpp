// The notes to the annual accounts: the model text of block "ME", page after page, with the
// company's data on its first page, the distribution of the result in the text of its note,
// and the numeric tables "M1" to "M6" after the pages that introduce them, laid out as their
// entry screens show them.

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/cp850.h"
#include "core/money.h"
#include "entry/notes.h"
#include "review/accounts/views.h"
#include "review/views.h"
#include "output/return/record_text.h"
#include "review/internet.h"

namespace review::accounts {

using output::ret::Company;
using review::Cell;
using review::Row;

namespace {

// ---- Block "ME" -----------------------------------------------------------------------------

constexpr std::string_view kNotes = "ME";
constexpr int kNotesRecords = 247;  // 13 pages

// The first page's lines that carry the company's data, and the data's columns.
constexpr int kClosingLine = 2, kClosingCol = 49;
constexpr int kNameLine = 4, kNameCol = 13;
constexpr int kNifLine = 5, kNifCol = 8;
constexpr int kAddressLine = 6, kAddressCol = 25;
constexpr int kCnaeLine = 7, kCnaeCol = 6;
constexpr int kActivityLine = 8, kActivityCol = 25;

// The distribution of the result on the fourth page: the lines of keys 91000 to 91004 (the
// base), a heading, then those of 91005 to 91012 (the application).
constexpr int kBaseLine = 58, kApplicationLine = 64;
constexpr int kFirstKey = 91000, kKeys = 13, kBaseKeys = 5;

// The tables, each after the page of "ME" (from 0) whose note introduces it.
struct TablePlace {
  int after_page;
  std::string_view section;
};
constexpr TablePlace kTables[] = {{6, "M1"}, {7, "M2"}, {8, "M3"}, {9, "M4"}, {10, "M5"}, {11, "M6"}};

// A text value at a column, trimmed and cut at the end of the line.
Cell text_cell(int col, std::string_view t) {
  std::string s(text::trim(t));
  const std::size_t room = static_cast<std::size_t>(review::kLineWidth - col + 1);
  if (s.size() > room) s = std::string(text::rtrim(s.substr(0, room)));
  return Cell{col, value::Value(s)};
}

Cell amount_cell(int col, double x) { return Cell{col, value::Value(money::cents(x))}; }

// The cells of the first page's lines, by line.
std::vector<std::pair<int, Cell>> company_cells(const Company& c) {
  return {
      {kClosingLine, text_cell(kClosingCol, c.perfin.empty() ? std::string() : c.perfin.dmy())},
      {kNameLine, text_cell(kNameCol, c.field("NOMBRE"))},
      {kNifLine, text_cell(kNifCol, c.field("NIF"))},
      {kAddressLine, text_cell(kAddressCol, company_address(c))},
      {kCnaeLine, text_cell(kCnaeCol, c.field("CNAE"))},
      {kActivityLine, text_cell(kActivityCol, c.text("I2", 1, 50))},
  };
}

// The amount of a key in a year's list; 0 when the key is not there.
double key_amount(const std::vector<KeyAmount>& keys, int code) {
  for (const KeyAmount& k : keys)
    if (k.code == code) return k.amount;
  return 0;
}

// A year's 40 slots of a numeric table (value n of record 1 for the current year, of record 2
// for the previous one).
std::vector<double> table_slots(const Company& c, std::string_view section, int record) {
  std::vector<double> slots(entry::kNoteSlots, 0.0);
  for (int n = 1; n <= entry::kNoteSlots; ++n) slots[static_cast<std::size_t>(n - 1)] = c.value(section, n, record);
  return slots;
}

}  // namespace

std::vector<Row> distribution_rows(const std::vector<KeyAmount>& current, const std::vector<KeyAmount>& previous) {
  std::vector<Row> rows;
  for (int code = kFirstKey; code < kFirstKey + kKeys; ++code)
    rows.push_back(Row{{amount_cell(kNotesCurrent, key_amount(current, code)),
                        amount_cell(kNotesPrevious, key_amount(previous, code))}});
  return rows;
}

std::vector<NotesPage> notes_table_pages(const Company& c, std::string_view section) {
  std::vector<NotesPage> pages;
  const entry::NotesTable* table = entry::notes_table(section);
  if (!table) return pages;
  const std::string key(section);
  const std::array<std::vector<double>, 2> years = {table_slots(c, section, 1), table_slots(c, section, 2)};
  for (int p = 1; p <= static_cast<int>(table->pages.size()); ++p) {
    const entry::NotesPage& screen = entry::notes_page(section, p);
    // The sums and the computed slots as the entry screen paints them.
    std::array<std::vector<double>, 2> slots = years;
    for (std::vector<double>& year : slots) entry::note_computed(section, p, year);
    NotesPage page;
    if (p == 1) page.push_back({key, 0, Row{}});  // the table's title
    for (int r = screen.label_first; r <= screen.label_last; ++r) {
      Row row;
      for (const entry::NoteRow& shown : screen.rows) {
        if (shown.row != r) continue;
        row.cells.push_back(amount_cell(kNotesCurrent, entry::note_value(slots[0], shown)));
        if (screen.previous_year) row.cells.push_back(amount_cell(kNotesPrevious, entry::note_value(slots[1], shown)));
      }
      page.push_back({key, entry::note_label(section, p, r), row});
    }
    pages.push_back(page);
  }
  return pages;
}

std::vector<NotesPage> notes_layout(const Company& c) {
  // The text of "ME", one row a record.
  std::vector<Row> text(kNotesRecords);
  for (const auto& [line, cell] : company_cells(c)) text[static_cast<std::size_t>(line)].cells.push_back(cell);
  const std::vector<Row> distribution = distribution_rows(distribution_keys(c.ws.A_DIST1), distribution_keys(c.ws.A_DIST2));
  for (int k = 0; k < kKeys; ++k) {
    const int line = k < kBaseKeys ? kBaseLine + k : kApplicationLine + k - kBaseKeys;
    text[static_cast<std::size_t>(line)] = distribution[static_cast<std::size_t>(k)];
  }

  std::vector<NotesPage> pages;
  for (int p = 0; p * kNotesPageLines < kNotesRecords; ++p) {
    NotesPage page;
    for (int r = p * kNotesPageLines; r < std::min(kNotesRecords, (p + 1) * kNotesPageLines); ++r)
      page.push_back({std::string(kNotes), r, text[static_cast<std::size_t>(r)]});
    pages.push_back(page);
    for (const TablePlace& t : kTables)
      if (t.after_page == p)
        for (NotesPage& table_page : notes_table_pages(c, t.section)) pages.push_back(std::move(table_page));
  }
  return pages;
}

void F_VISCUM1(shell::Context& ctx, review::Lines& lines) {
  const std::vector<NotesPage> pages = notes_layout(review::read_company(ctx, lines));
  std::string key;
  int record = -2;
  bool written = false;
  for (const NotesPage& page : pages) {
    if (written && review::F_CORTAR(ctx, lines)) return;
    written = true;
    for (const NotesLine& line : page) {
      // Lines of one block follow each other; a new block, or a record passed over, is sought.
      if (line.key != key || line.record != record + 1) review::before_record(ctx, line.key, line.record);
      key = line.key;
      record = line.record;
      review::write_row(ctx, lines, line.row);
    }
  }
  // The last page waits too: the menu comes back as soon as the view returns.
  if (written) review::F_CORTAR(ctx, lines);
}

std::string company_address(const Company& c) {
  const std::string postcode(text::trim(c.field("CODIGPOS")));
  return review::joined({c.field("MUNIC"), postcode.empty() ? std::string() : "(" + postcode + ")",
                         c.field("CODIGVIA"), c.field("NOMBRVIA"), c.field("NUMERVIA")});
}

}  // namespace review::accounts
