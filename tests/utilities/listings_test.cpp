// The informative listings: the file of each option compared with its golden file in
// tests/utilities/golden/ (how each was checked is in its README), single companies laid out by
// hand, the range and the empty selection on the screen, and the printer's pages.
//
// DORVANE_WRITE_GOLDEN=1 writes the golden files anew instead of comparing; they must then be
// checked again as tests/utilities/golden/README.md says.

#include "utilities/listings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/screen_fixture.h"
#include "store/tables_fixture.h"
#include "store/xbase/locking.h"

namespace {

namespace fs = std::filesystem;
using testing_screen::Screen;
using testing_tables::Folder;
using utilities::ListingRequest;
using utilities::RegisterRow;

bool no_wait(double) { return false; }

const value::Date kDate = value::Date::from_ymd(2022, 12, 14);  // "14-12-22"

// The codes in the order the fixture combines them: unfinished, the return's "L ", pending
// printing, printed.
const char* const kCodes[] = {"  ", "L ", "- ", "+ "};

// The name that tells a company's codes at a glance: "E=L C=- M=+", a blank code shown as ".".
std::string combination_name(const std::string& e, const std::string& c, const std::string& m) {
  auto shown = [](const std::string& code) { return code == "  " ? std::string(".") : code.substr(0, 1); };
  return "E=" + shown(e) + " C=" + shown(c) + " M=" + shown(m);
}

// Every combination of the three codes, 4 x 3 x 3 = 36 companies numbered 1 to 36: the return
// code changes slowest, the notes' fastest (company 1 "  ,  ,  ", company 2 "  ,  , - ",
// ..., company 36 "+ , + , + "). Company 1's name begins with "ESPAÑA" (Ñ code page 850 165).
std::vector<RegisterRow> every_combination() {
  std::vector<RegisterRow> rows;
  for (const char* e : kCodes)
    for (const char* c : {"  ", "- ", "+ "})
      for (const char* m : {"  ", "- ", "+ "}) {
        RegisterRow r{static_cast<int>(rows.size()) + 1, combination_name(e, c, m), e, c, m};
        if (r.number == 1) r.name = text::cp850("ESPAÑA ") + r.name;
        rows.push_back(r);
      }
  return rows;
}

// The file's (or a page's) lines, split at CR LF.
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
    out.push_back(bytes.substr(from, at - from));
  out.push_back(bytes.substr(from));
  return out;
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path golden(const std::string& name) {
  const char* root = std::getenv("DORVANE_SOURCE");
  const fs::path dir = root ? fs::path(root) : fs::path(__FILE__).parent_path() / ".." / "..";
  return dir / "tests" / "utilities" / "golden" / name;
}

// A workstation on a folder whose register holds `rows`, with the listing going into the text
// file and the viewer a script that keeps a copy of what it was given (LISSOCIE.TXT.seen).
struct Station : Screen {
  Folder folder;
  explicit Station(const std::vector<RegisterRow>& rows) {
    ctx.folder = folder.dir.string();
    testing_tables::open_all(ctx.db, folder);
    ctx.MPANTAMENU = con.save(0, 0, 24, 79);
    ctx.MFECHA = kDate;
    ctx.mem["MMEMIMPWIN"] = std::string("+");
    ctx.mem["MMEMIMPRE"] = std::string("+");
    xbase::Table& e = *ctx.db.alias("EMPRE");
    for (const RegisterRow& r : rows) {
      EXPECT_TRUE(xbase::addrec(e, 0, no_wait));
      EXPECT_TRUE(e.put("NUMERO", value::Value(r.number)));
      EXPECT_TRUE(e.put("NOMBRE", value::Value(r.name)));
      EXPECT_TRUE(e.put("ESTADO", value::Value(r.estado)));
      EXPECT_TRUE(e.put("CUENTA", value::Value(r.cuenta)));
      EXPECT_TRUE(e.put("MEMORIA", value::Value(r.memoria)));
      EXPECT_TRUE(e.unlock());
    }
    const std::string viewer = folder.path("viewer.sh");
    std::ofstream(viewer) << "#!/bin/sh\ncp \"$1\" \"$1.seen\"\n";
    fs::permissions(viewer, fs::perms::owner_all);
    ::setenv("DORVANE_VISOR", viewer.c_str(), 1);
  }
  ~Station() { ::unsetenv("DORVANE_VISOR"); }
  // Runs option `option` with the keys typed; every key is used.
  void run(const char* option, const std::string& keys) {
    ctx.MOPCION = option;
    term.type(keys);
    utilities::ENTRALIS(ctx);
    EXPECT_EQ(term.pending(), 0u);
  }
  std::string file() { return read(folder.dir / "LISSOCIE.TXT"); }
  bool shown(const std::string& utf8) const {
    for (const std::string& s : term.screens())
      if (s.find(utf8) != std::string::npos) return true;
    return false;
  }
};

// The last line of a listing: the companies listed and the three column counts.
std::string totals(int listed, int r, int a, int n) {
  auto d3 = [](int v) {
    std::string s = std::to_string(v);
    return std::string(3 - s.size(), ' ') + s;
  };
  // col 8 the number, col 13 the words (13 + 22 = 35), counts at 56, 66 and 76.
  return std::string(8, ' ') + d3(listed) + "  DECLARACIONES LISTADAS" + std::string(56 - 35, ' ') + d3(r) +
         std::string(7, ' ') + d3(a) + std::string(7, ' ') + d3(n);
}

TEST(Listings, TheFileOfEachOptionAsItsGoldenFile) {
  struct Case {
    const char* option;
    const char* golden;
    // Worked out from the 36 combinations (return code e of 4, accounts c and notes m of 3):
    int listed, r, a, n;
  } cases[] = {
      // 1: listed unless e is "- "/"+ " and c, m both set: 36 - 2*2*2 = 28. Return: e "  " or
      // "L ": 2*9 = 18; accounts and notes both count c "  ": 4*3 = 12.
      {"1", "LISSOCIE-1.TXT", 28, 18, 12, 12},
      // 2: some "- ": 36 - (3 codes of e) * 2 * 2 = 24; e "- " 9, c "- " 12, m "- " 12.
      {"2", "LISSOCIE-2.TXT", 24, 9, 12, 12},
      // 3: some "+ ": 36 - 3*2*2 = 24; e "+ " 9, c "+ " 12, m "+ " 12.
      {"3", "LISSOCIE-3.TXT", 24, 9, 12, 12},
      // 4: every company, no column counts.
      {"4", "LISSOCIE-4.TXT", 36, 0, 0, 0},
  };
  Station s(every_combination());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    fs::remove(s.folder.dir / "LISSOCIE.TXT.seen");
    s.run(c.option, "\r\r ");  // the whole range, confirmed
    const std::string file = s.file();
    EXPECT_EQ(read(s.folder.dir / "LISSOCIE.TXT.seen"), file) << "the viewer was given the whole file";
    const std::vector<std::string> lines = lines_of(file);
    // Rows 0 to 6 the header, a line per company, the totals: no line end after them.
    ASSERT_EQ(lines.size(), 7u + static_cast<std::size_t>(c.listed) + 1u);
    EXPECT_EQ(lines.back(), totals(c.listed, c.r, c.a, c.n));
    if (std::getenv("DORVANE_WRITE_GOLDEN")) {
      std::ofstream(golden(c.golden), std::ios::binary) << file;
      continue;
    }
    EXPECT_EQ(file, read(golden(c.golden)));
  }
  if (std::getenv("DORVANE_WRITE_GOLDEN")) GTEST_SKIP() << "golden files written";
}

TEST(Listings, OneCompanyLaidOutByHand) {
  // One company numbered 7 named "ALFA"; its line: the number at col 8 ("  7" in 8..10), the
  // name at 13, the status texts at 50, 60 and 70, trimmed on the right.
  const std::string head = std::string(8, ' ') + "  7  ALFA" + std::string(50 - 17, ' ');
  struct Case {
    char option;
    const char *e, *c, *m;
    const char* statuses;  // from col 50; empty: no status column shows a text
    int r, a, n;           // the counts
  } cases[] = {
      // Only the notes unfinished: listed, nothing shown, nothing counted.
      {'1', "+ ", "+ ", "  ", "", 0, 0, 0},
      // "L " is an unfinished return; the accounts and notes columns follow CUENTA only.
      {'1', "L ", "+ ", "- ", "INACABADA", 1, 0, 0},
      {'1', "- ", "  ", "+ ", "          INACABADA INACABADA", 0, 1, 1},
      {'2', "- ", "+ ", "- ", "PTE.IMPR.           PTE.IMPR.", 1, 0, 1},
      {'3', "  ", "+ ", "- ", "          IMPRESA", 0, 1, 0},
      // The full listing: "L " unfinished in the return column; no counts.
      {'4', "L ", "- ", "+ ", "INACABADA PTE.IMPR. IMPRESA", 0, 0, 0},
      {'4', "+ ", "  ", "- ", "IMPRESA   INACABADA PTE.IMPR.", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.option) + " [" + c.e + c.c + c.m + "]");
    ListingRequest request;
    request.option = c.option;
    request.date = kDate;
    const utilities::Listing l = utilities::make_listing({{7, "ALFA", c.e, c.c, c.m}}, request);
    EXPECT_EQ(l.listed, 1);
    const std::vector<std::string> lines = lines_of(l.bytes);
    ASSERT_EQ(lines.size(), 9u);
    const std::string line = *c.statuses ? head + c.statuses : std::string(8, ' ') + "  7  ALFA";
    EXPECT_EQ(lines[7], line);
    EXPECT_EQ(lines[8], totals(1, c.r, c.a, c.n));
  }
}

TEST(Listings, TheFileHeader) {
  ListingRequest request;
  request.option = '3';
  request.date = kDate;
  const utilities::Listing l = utilities::make_listing({{7, "ALFA", "+ ", "+ ", "+ "}}, request);
  const std::vector<std::string> lines = lines_of(l.bytes);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "     Fecha : 14-12-22");  // col 5
  EXPECT_EQ(lines[2], "");
  // The title at col 13 begins with its own blank: the text from col 14.
  EXPECT_EQ(lines[3], std::string(14, ' ') + "2.3.- LISTADO DE DECLARACIONES IMPRESAS");
  EXPECT_EQ(lines[4], "");
  // "NUMERO  NOMBRE" at 5 (to col 18), the column heads at 50.
  EXPECT_EQ(lines[5], "     NUMERO  NOMBRE" + std::string(50 - 19, ' ') + "I.SOCIED. BAL./PER. MEM./I.G.");
  EXPECT_EQ(lines[6], "     " + std::string(74, '-'));
}

TEST(Listings, TheRangeIsRefusedWhenItsEndsCrossAndAskedAgain) {
  Station s({{3, "TRES", "  ", "  ", "  "}, {4, "CUATRO", "  ", "  ", "  "}, {5, "CINCO", "  ", "  ", "  "},
             {6, "SEIS", "  ", "  ", "  "}});
  s.term.record_screens(true);
  // 5 to 3 refused; then 4 (and the 5 left in the field), confirmed.
  s.run("4", "5\r3\r4\r5\r ");
  EXPECT_TRUE(s.shown("¡ LIMITES NO VALIDOS !"));
  EXPECT_EQ(s.row(8), "          Desde la Empresa :   4   CUATRO");
  EXPECT_EQ(s.row(9), "          Hasta \"     \"    :   5   CINCO");
  EXPECT_EQ(s.row(10), "") << "the refusal is cleared";
  const std::vector<std::string> lines = lines_of(s.file());
  ASSERT_EQ(lines.size(), 7u + 2u + 1u);  // companies 4 and 5
  EXPECT_EQ(lines[7].substr(0, 19), "          4  CUATRO");
  EXPECT_EQ(lines[8].substr(0, 18), "          5  CINCO");
}

TEST(Listings, TheRangesEndsAreToldOnTheScreen) {
  struct Case {
    const char* keys;  // the first number, the last, then "-" at the question
    const char* from;  // row 8 from col 35
    const char* to;    // row 9 from col 35
  } cases[] = {
      {"\r\r-", "DESDE LA EMPRESA INICIAL", "HASTA LA EMPRESA FINAL"},
      {"2\r998\r-", "LIMITE INFERIOR", "LIMITE SUPERIOR"},
      {"3\r3\r-", "TRES", "TRES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Station s({{3, "TRES", "  ", "  ", "  "}});
    s.run("1", c.keys);
    EXPECT_EQ(s.row(8).substr(35), c.from);
    EXPECT_EQ(s.row(9).substr(35), c.to);
    EXPECT_EQ(s.row(3).find(" 2.1.- LISTADO DE DECLARACIONES INACABADAS") != std::string::npos, true) << s.row(3);
    EXPECT_FALSE(fs::exists(s.folder.dir / "LISSOCIE.TXT")) << "left at the question";
  }
}

TEST(Listings, TheQuestionGoesBackToTheRange) {
  Station s({{3, "TRES", "  ", "  ", "  "}, {4, "CUATRO", "  ", "  ", "  "}});
  s.term.record_screens(true);
  // Whole range, "+": asked again from 4 to 4, confirmed.
  s.run("4", "\r\r+4\r4\r ");
  EXPECT_TRUE(s.shown("¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir  ¡ PREPARE LA IMPRESORA !"));
  const std::vector<std::string> lines = lines_of(s.file());
  ASSERT_EQ(lines.size(), 7u + 1u + 1u);
  EXPECT_EQ(lines[7].substr(0, 19), "          4  CUATRO");
}

TEST(Listings, EscapeAtEitherEndOfTheRangeLeavesWithNothingWritten) {
  for (const char* keys : {"\x1b", "\r\x1b"}) {
    Station s({{3, "TRES", "  ", "  ", "  "}});
    s.run("4", keys);
    EXPECT_FALSE(fs::exists(s.folder.dir / "LISSOCIE.TXT"));
  }
}

TEST(Listings, AnEmptySelectionIsToldAndNothingWritten) {
  struct Case {
    const char* option;
    const char* keys;     // the range, confirmed, then the key that closes the message
    const char* message;  // row 23 from col 4
  } cases[] = {
      {"3", "\r\r x", "¡ NO HAY DECLARACIONES IMPRESAS !"},             // nothing printed
      {"2", "11\r\r x", "¡ NO HAY DECLARACIONES PENDIENTES DE IMPRIMIR !"},  // 10 is below
      {"1", "4\r9\r x", "¡ NO HAY DECLARACIONES INACABADAS !"},          // 3 is out of the range
      {"4", "4\r9\r x", "¡ NO HAY DECLARACIONES  !"},                    // no word for option 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Station s({{3, "TRES", "  ", "  ", "  "}, {10, "DIEZ", "- ", "  ", "  "}});
    s.run(c.option, c.keys);
    EXPECT_EQ(s.row(23).substr(4), c.message);
    EXPECT_FALSE(fs::exists(s.folder.dir / "LISSOCIE.TXT"));
  }
}

// A register of `n` companies numbered 1 to n, all unfinished.
std::vector<RegisterRow> companies(int n) {
  std::vector<RegisterRow> rows;
  for (int i = 1; i <= n; ++i) rows.push_back({i, "EMPRESA " + std::to_string(i), "  ", "  ", "  "});
  return rows;
}

// The printer's pages: the bytes after the page-length command, split at the ejects.
std::vector<std::string> pages_of(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t from = 4;  // ESC "C" length CR
  for (std::size_t at; (at = bytes.find("\f\r", from)) != std::string::npos; from = at + 2)
    out.push_back(bytes.substr(from, at - from));
  EXPECT_EQ(from, bytes.size()) << "the last page is ejected";
  return out;
}

TEST(Listings, ThePrinterGetsAHeaderOnEveryPage) {
  struct Case {
    int length;            // MLONG
    int companies;
    std::vector<int> per_page;  // company lines on each page
  } cases[] = {
      // 66 - 12 = 54 lines a page: the header's 6 and 48 companies.
      {66, 50, {48, 2}},
      {66, 48, {48}},
      // 20 - 12 = 8: two companies a page.
      {20, 5, {2, 2, 1}},
      // 18 - 12 = 6: the header fills the page; one company on each.
      {18, 3, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.companies));
    ListingRequest request;
    request.option = '4';
    request.date = kDate;
    request.to_printer = true;
    request.page_length = c.length;
    const utilities::Listing l = utilities::make_listing(companies(c.companies), request);
    EXPECT_EQ(l.bytes.substr(0, 4), std::string("\x1B" "C") + static_cast<char>(c.length) + "\r");
    const std::vector<std::string> pages = pages_of(l.bytes);
    ASSERT_EQ(pages.size(), c.per_page.size());
    int number = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE(p);
      const std::vector<std::string> lines = lines_of(pages[p]);
      const bool last = p + 1 == pages.size();
      // Rows 0 to 6 the header, the companies, and on the last page the totals.
      ASSERT_EQ(lines.size(), 7u + static_cast<std::size_t>(c.per_page[p]) + (last ? 1u : 0u));
      EXPECT_EQ(lines[1], "     Fecha : 14-12-22");
      EXPECT_EQ(lines[3], std::string(14, ' ') + "2.4.- LISTADO TOTAL DE DECLARANTES");
      for (int i = 0; i < c.per_page[p]; ++i) {
        ++number;
        const std::string expected = std::to_string(number);
        EXPECT_EQ(lines[7 + static_cast<std::size_t>(i)].substr(11 - expected.size(), expected.size() + 10),
                  expected + "  EMPRESA ");
      }
      if (last) {
        EXPECT_EQ(lines.back(), totals(c.companies, 0, 0, 0));
      }
    }
    EXPECT_EQ(number, c.companies);
  }
}

TEST(Listings, PrintedStraightToThePrinterOnceItIsReady) {
  struct Case {
    bool ready;
    const char* keys;  // the range confirmed, then at the readiness message
    bool printed;
  } cases[] = {
      {true, "\r\r ", true},
      {false, "\r\r -", false},  // not ready: "-" gives up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ready);
    Station s(companies(3));
    s.ctx.mem["MMEMIMPWIN"] = std::string("-");
    s.ctx.MLONG = 20;
    const std::string device = s.folder.path("printer");
    if (c.ready) std::ofstream(device) << "";
    ::setenv("DORVANE_IMPRESORA", device.c_str(), 1);
    s.term.record_screens(true);
    s.run("1", c.keys);
    ::unsetenv("DORVANE_IMPRESORA");
    EXPECT_EQ(s.shown("¡ IMPRESORA NO PREPARADA !  [-] Salir / Otra tecla continua"), !c.ready);
    EXPECT_FALSE(fs::exists(s.folder.dir / "LISSOCIE.TXT"));
    if (!c.printed) continue;
    ListingRequest request;
    request.option = '1';
    request.date = kDate;
    request.to_printer = true;
    request.page_length = 20;
    EXPECT_EQ(read(device), utilities::make_listing(companies(3), request).bytes);
    EXPECT_EQ(pages_of(read(device)).size(), 2u) << "two companies a page";
  }
}

}  // namespace
