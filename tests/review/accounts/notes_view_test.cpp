#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/keys.h"
#include "core/cp850.h"
#include "entry/accounts_fixture.h"
#include "review/accounts/views.h"
#include "review/internet.h"

namespace {

using output::accounts::KeyAmount;
using review::accounts::NotesPage;
using testing_accounts::Desk;
using testing_accounts::record;
using testing_accounts::Rows;

// The pages of the view: the 13 pages of "ME" and the pages of the six tables (4 + 5 + 6 + 2 +
// 3 + 1, as their entry screens).
constexpr std::size_t kPages = 13 + 21;

// Company 7 with its register data and its activity (or, without data, only its name as the
// desk gives it); fill_tables puts a figure in every slot of the six tables.
struct Notes : Desk {
  explicit Notes(bool with_data = true) {
    if (!with_data) return;
    xbase::Table& e = *ctx.db.alias("EMPRE");
    EXPECT_TRUE(e.go_to(static_cast<std::uint32_t>(ctx.MREGISLIS)));
    EXPECT_TRUE(e.lock_record());
    const std::pair<const char*, const char*> fields[] = {
        {"NIF", "B28000001"}, {"CNAE", "4711"},    {"CODIGVIA", "CL"}, {"NOMBRVIA", "MAYOR"},
        {"NUMERVIA", "12"},   {"MUNIC", "GETAFE"}, {"CODIGPOS", "28901"}};
    for (auto [name, v] : fields) EXPECT_TRUE(e.put(name, value::Value(std::string(v))));
    EXPECT_TRUE(e.put("PERFIN", value::Value(value::Date::from_ymd(2022, 12, 31))));
    EXPECT_TRUE(e.unlock());
    // "I2": the activity description in positions 1-50 of its first record.
    EXPECT_TRUE(ctx.sections().write_list(kCompany, "I2", {text::cp850("COMERCIO AL POR MENOR DE ALIMENTACIÓN")}));
  }

  // Every slot of every table: current year 1,000.00 + n, previous year 2,000.00 + n.
  void fill_tables() {
    for (const char* code : {"M1", "M2", "M3", "M4", "M5", "M6"}) {
      store::Values now = record({}), before = record({});
      for (int n = 1; n <= 40; ++n) {
        now[static_cast<std::size_t>(n - 1)] = 1000 + n;
        before[static_cast<std::size_t>(n - 1)] = 2000 + n;
      }
      write(code, {now, before});
    }
  }

  // Runs the view on the screen, `answers` answering its pauses: the screens at the pauses.
  std::vector<Rows> run(const std::vector<int>& answers, review::Lines& lines) {
    term.record_screens(true);
    for (int k : answers) keys({k});
    lines.MLIN = 2;
    review::accounts::F_VISCUM1(ctx, lines);
    std::vector<Rows> out;
    for (const std::string& s : term.screens()) out.emplace_back(s);
    return out;
  }
  // The same with Enter at every pause.
  std::vector<Rows> run_through() {
    review::Lines lines;
    return run(std::vector<int>(kPages, console::key::kEnter), lines);
  }

  // The view into the text file: its lines from the first written (the file's line 0 is the
  // one before it; column 0 is the blank before position 1).
  std::vector<std::string> text_file() {
    ctx.printer.set_memory();
    review::Lines lines;
    lines.output = review::Output::TextFile;
    review::accounts::F_VISCUM1(ctx, lines);
    review::flush_line(ctx, lines);
    const std::string file = ctx.printer.take();
    std::vector<std::string> out;
    for (std::size_t from = 0;;) {
      const std::size_t at = file.find("\r\n", from);
      out.push_back(file.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 2;
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    if (!out.empty()) out.erase(out.begin());
    return out;
  }
};

TEST(NotesView, TheFirstPageCarriesTheCompanyAtItsColumns) {
  Notes d;
  const std::vector<Rows> screens = d.run_through();
  ASSERT_EQ(screens.size(), kPages);
  const Rows& first = screens[0];
  // The page's lines from screen row 3: the title, a blank, the closing date (line 2), a blank,
  // the name (4), the tax number (5), the address (6), the activity code (7) and description (8).
  struct Case {
    int line, col;
    const char* shown;
  };
  const Case cases[] = {
      {0, 1, "MEMORIA"},
      {2, 1, "Ejercicio económico terminado el"},
      {2, 49, "31-12-22"},
      {4, 1, "Sociedad:   ALFA, S.L."},
      {5, 1, "NIF:   B28000001"},
      // Municipality, postal code in parentheses, street type, street and number.
      {6, 25, "GETAFE (28901) CL MAYOR 12"},
      {7, 1, "CNAE 4711 (Clasificación"},
      {8, 25, "COMERCIO AL POR MENOR DE ALIMENTACIÓN"},
  };
  for (const Case& c : cases) {
    const std::string shown(c.shown);
    EXPECT_EQ(first.at(3 + c.line, c.col, static_cast<int>(text::cp850(shown).size())), shown) << "line " << c.line;
  }
  // The same lines in the text file, in the Windows code page, ending with their values.
  const std::vector<std::string> file = Notes().text_file();
  ASSERT_GT(file.size(), 19u);
  EXPECT_EQ(file[2], " Ejercicio econ\xF3mico terminado el . . . . . . .  31-12-22");
  EXPECT_EQ(file[6], " Domicilio social:       GETAFE (28901) CL MAYOR 12");
  // Ó (cp850 224) is the Windows byte 211.
  EXPECT_EQ(file[8], " Actividad principal:    COMERCIO AL POR MENOR DE ALIMENTACI\xD3N");
  // The headings of the notes are written in small letters, whose accents the file keeps.
  EXPECT_EQ(file[19], " 2. Bases de presentaci\xF3n de las cuentas anuales");
}

TEST(NotesView, ATableShowsItsSlotsAndSumsForBothYears) {
  Notes d;
  // "M1" record 1 (2022): slots 1-3 1,000.00, 250.50, -200.00; slots 4 and 7 300.00 and 45.25;
  // slots 36 and 37 100.00 and 50.00 (slot 35 stored 0). Record 2 (2021): slots 1-3 800.00,
  // 200.00, 0; slot 34 999.00 (the leases page has no previous year).
  d.write("M1", {record({{1, 1000}, {2, 250.50}, {3, -200}, {4, 300}, {7, 45.25}, {36, 100}, {37, 50}}),
                 record({{1, 800}, {2, 200}, {34, 999}})});
  const std::vector<Rows> screens = d.run_through();
  ASSERT_EQ(screens.size(), kPages);
  // "M1" follows the seventh page of the text: its first page is screen 7, its title on row 3,
  // entry row r on screen row r - 2 (slots 1-3 on rows 5-7, their sum on 8, slots 4-7 on 9-12,
  // their sum on 13).
  const Rows& p1 = screens[7];
  EXPECT_EQ(p1.at(3, 1, 3), "MP5");
  struct Case {
    int row, col;
    const char* shown;
  };
  const Case page1[] = {
      {5, 49, "     1,000.00"}, {5, 65, "       800.00"},
      {6, 49, "       250.50"}, {6, 65, "       200.00"},
      {7, 49, "      -200.00"}, {7, 65, "             "},  // a zero is not written
      // 1,000.00 + 250.50 - 200.00 = 1,050.50; 800.00 + 200.00 = 1,000.00.
      {8, 1, "   SALDO FINAL BRUTO"}, {8, 49, "     1,050.50"}, {8, 65, "     1,000.00"},
      // 300.00 + 45.25 = 345.25; nothing the year before.
      {13, 1, "   AMORTIZACION ACUMULADA, SALDO FINAL"}, {13, 49, "       345.25"}, {13, 65, "             "},
  };
  for (const Case& c : page1) {
    const std::string shown(c.shown);
    EXPECT_EQ(p1.at(c.row, c.col, static_cast<int>(text::cp850(shown).size())), shown) << "row " << c.row << " col " << c.col;
  }
  // The leases page (screen 10): the title line and slot 34 on rows 3 and 4, slot 35 = 100.00 +
  // 50.00 computed on row 5; the previous year's 999.00 not shown.
  const Rows& p4 = screens[10];
  EXPECT_EQ(p4.at(3, 1, 2), "D)");
  EXPECT_EQ(p4.at(5, 1, 27), "   Cuotas pendientes, total");
  EXPECT_EQ(p4.at(5, 49), "       150.00");
  EXPECT_EQ(p4.at(4, 65), "             ");
}

TEST(NotesView, TheDistributionLinesCarryTheirKeysOfBothYears) {
  // Keys 91000 to 91012 one a line in order; a key not given reads as zero.
  const std::vector<KeyAmount> current = {{91000, 3750}, {91004, 3750}, {91005, 375}, {91012, 3750}};
  const std::vector<KeyAmount> previous = {{91004, 1200.5}, {91000, 1200.5}};
  const std::vector<review::Row> rows = review::accounts::distribution_rows(current, previous);
  ASSERT_EQ(rows.size(), 13u);
  struct Case {
    std::size_t line;
    double now, before;
  };
  const Case cases[] = {{0, 3750, 1200.5}, {2, 0, 0}, {4, 3750, 1200.5}, {5, 375, 0}, {12, 3750, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(rows[c.line].cells.size(), 2u);
    EXPECT_EQ(rows[c.line].cells[0].col, 49);
    EXPECT_EQ(rows[c.line].cells[0].value.number(), c.now) << c.line;
    EXPECT_EQ(rows[c.line].cells[1].col, 65);
    EXPECT_EQ(rows[c.line].cells[1].value.number(), c.before) << c.line;
  }
  // In the view they stand on the lines of the note's proposal, page 4 of the text: the base
  // (91000-91004) on records 58-62, the heading "Aplicación a", the application (91005-91012)
  // on records 64-71.
  Notes d;
  const std::vector<NotesPage> pages = review::accounts::notes_layout(review::read_company(d.ctx));
  const std::vector<std::string>& me = d.texts.block("ME", 0).lines;
  const NotesPage& page = pages.at(3);
  struct Line {
    std::size_t at;
    const char* caption;
  };
  const Line lines[] = {{1, "   Saldo de la cuenta de pérdidas y ganancias"},
                        {5, "   Total base de reparto"},
                        {6, "Aplicación a"},
                        {7, "   Reserva legal"},
                        {14, "   Total aplicación"}};
  for (const Line& l : lines) {
    const review::accounts::NotesLine& line = page.at(l.at);
    EXPECT_EQ(line.key, "ME");
    EXPECT_EQ(text::utf8(text::rtrim(me.at(static_cast<std::size_t>(line.record)))), l.caption);
    EXPECT_EQ(line.row.cells.size(), l.at == 6 ? 0u : 2u) << l.caption;
  }
}

TEST(NotesView, EveryFigureStandsAfterItsCaption) {
  Notes d;
  d.fill_tables();
  const std::vector<NotesPage> pages = review::accounts::notes_layout(review::read_company(d.ctx));
  ASSERT_EQ(pages.size(), kPages);
  std::size_t values = 0;
  std::map<std::string, std::vector<int>> written;  // the records of each block, in order
  for (const NotesPage& page : pages) {
    EXPECT_LE(page.size(), 19u) << "a page fits rows 3 to 21";
    for (const review::accounts::NotesLine& line : page) {
      written[line.key].push_back(line.record);
      const std::vector<std::string>& block = d.texts.block(line.key, 0).lines;
      ASSERT_LT(static_cast<std::size_t>(line.record), block.size()) << line.key;
      const std::string text = text::pad(block[static_cast<std::size_t>(line.record)], 80);
      EXPECT_LE(text::rtrim(text).size(), 78u) << line.key << " " << line.record;
      // Every value, zero amounts too (they could be written another year): a caption before
      // it, blanks under it, inside column 79.
      for (const review::Cell& cell : line.row.cells) {
        const int width = cell.value.is_number() ? 13 : static_cast<int>(cell.value.text().size());
        if (width == 0) continue;
        ++values;
        EXPECT_FALSE(testing_accounts::blank(text, 1, cell.col - 1))
            << line.key << " " << line.record << ": no caption: " << text::utf8(text);
        EXPECT_TRUE(testing_accounts::blank(text, cell.col, cell.col + width - 1))
            << line.key << " " << line.record << " col " << cell.col << ": caption under the value";
        EXPECT_LE(cell.col + width - 1, 79) << line.key << " " << line.record;
      }
    }
  }
  // The company's six data, the distribution's 13 lines of two years and the tables' figures.
  EXPECT_GT(values, 6u + 26u + 100u);
  // Every record of every block once and in order, but record 1 of "M6" (its screen does not
  // show it either).
  for (const char* key : {"ME", "M1", "M2", "M3", "M4", "M5", "M6"}) {
    std::vector<int> all;
    for (int r = 0; r < static_cast<int>(d.texts.block(key, 0).lines.size()); ++r)
      if (std::string(key) != "M6" || r != 1) all.push_back(r);
    EXPECT_EQ(written[key], all) << key;
  }
}

TEST(NotesView, EndOnTheScreenEndsTheView) {
  Notes d;
  review::Lines lines;
  // Enter after the first page, End after the second.
  const std::vector<Rows> screens = d.run({console::key::kEnter, console::key::kEnd}, lines);
  EXPECT_TRUE(lines.ended);
  EXPECT_EQ(d.term.pending(), 0u);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].at(3, 1, 7), "MEMORIA");
  EXPECT_EQ(screens[1].at(3, 1, 10), "2. Bases d");
}

TEST(NotesView, WithoutTablesTheTextFileHoldsTheTextsAlone) {
  // No section "M1" to "M6", no distribution, and of the register only the name: every line of
  // the file is its text record, the name's line but one. The order, by hand: "ME" pages 1-7 (records 0-132), "M1" whole,
  // page 8 (133-151), "M2", page 9 (152-170), "M3", page 10 (171-189), "M4", page 11
  // (190-208), "M5", page 12 (209-227), "M6" without its record 1 (not shown on its screen
  // either), page 13 (228-246).
  Notes d(false);

  auto records = [&d](const char* key, int from, int to) {
    std::vector<std::string> out;
    const std::vector<std::string>& b = d.texts.block(key, 0).lines;
    for (int r = from; r <= to; ++r) {
      const std::string line = review::F_ALFAMIN(r < static_cast<int>(b.size()) ? b[static_cast<std::size_t>(r)] : "");
      out.push_back(line.empty() ? line : " " + line);
    }
    return out;
  };
  std::vector<std::string> expected;
  auto add = [&expected](const std::vector<std::string>& part) { expected.insert(expected.end(), part.begin(), part.end()); };
  add(records("ME", 0, 132));
  add(records("M1", 0, 52));
  add(records("ME", 133, 151));
  add(records("M2", 0, 66));
  add(records("ME", 152, 170));
  add(records("M3", 0, 69));
  add(records("ME", 171, 189));
  add(records("M4", 0, 26));
  add(records("ME", 190, 208));
  add(records("M5", 0, 28));
  add(records("ME", 209, 227));
  add(records("M6", 0, 0));
  add(records("M6", 2, 7));
  add(records("ME", 228, 246));
  while (!expected.empty() && expected.back().empty()) expected.pop_back();
  expected[4] = " Sociedad:   ALFA, S.L.";

  const std::vector<std::string> file = d.text_file();
  ASSERT_EQ(file.size(), expected.size());
  for (std::size_t i = 0; i < file.size(); ++i) EXPECT_EQ(file[i], expected[i]) << "line " << i;
}

}  // namespace
