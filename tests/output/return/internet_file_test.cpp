#include "output/return/internet_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/cp850.h"
#include "output/return/pages.h"

namespace {

namespace fs = std::filesystem;
using output::ret::Company;
using output::ret::FieldWriter;
using output::ret::Page;
using output::ret::Sheets;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The framing around the pages, as the record design gives it.
const std::string kOpen = "<T200020220A0000>";
const std::string kClose = "</T200020220A0000>";
const std::string kAux = "<AUX>" + blanks(70) + "2.00" + blanks(4) + "A48150627" + blanks(213) + "</AUX>";

bool always(const Company&) { return true; }

TEST(InternetFile, FramingSheetsAndReserves) {
  EXPECT_EQ(kAux.size(), 311u);
  // A page of two characters; a page with a list that takes three sheets, writing its sheet
  // number; page "14" with its shorter reserve; a page whose condition fails.
  const std::vector<Page> table = {
      {"1 ", "01000", 2, always, [](const Company&, Sheets&, FieldWriter& w) { w.raw("AB"); }},
      {"2 ", "02000", 1, always,
       [](const Company&, Sheets& s, FieldWriter& w) {
         if (s.current < 3) s.count = s.current + 1;
         w.raw(std::to_string(s.current));
       }},
      {"14", "14000", 3, always, [](const Company&, Sheets&, FieldWriter& w) { w.raw("XYZ"); }},
      {"15", "15000", 1, [](const Company&) { return false; }, {}},
  };
  const auto file = output::ret::F_CREAFICH(Company{}, "1 2 1415", table, false);
  ASSERT_TRUE(file) << file.error();
  const std::string expected = kOpen + kAux +
                               "<T20001000> AB" + blanks(200) + "</T20001000>" +
                               "<T20002000> 1" + blanks(200) + "</T20002000>" +
                               "<T20002000>C2" + blanks(200) + "</T20002000>" +
                               "<T20002000>C3" + blanks(200) + "</T20002000>" +
                               "<T20014000> XYZ" + blanks(166) + "</T20014000>" + kClose;
  EXPECT_EQ(file.value(), expected);
}

TEST(InternetFile, ABodyOfTheWrongLengthIsAFaultAndNothingIsBuilt) {
  const std::vector<Page> table = {
      {"1 ", "01000", 509, always, [](const Company&, Sheets&, FieldWriter& w) { w.blanks(508); }},
  };
  const auto file = output::ret::F_CREAFICH(Company{}, "1 ", table, false);
  ASSERT_FALSE(file);
  EXPECT_EQ(text::utf8(file.error()), "la página 1 escribe 508 caracteres y su diseño tiene 509");
  // A value too wide for its field, and a page without its generator, fail the same way.
  const std::vector<Page> wide = {
      {"3 ", "03000", 34, always, [](const Company&, Sheets&, FieldWriter& w) { w.amount(1); w.amount(1e16); }},
      {"4 ", "04000", 0, always, {}},
  };
  EXPECT_EQ(text::utf8(output::ret::F_CREAFICH(Company{}, "3 ", wide, false).error()),
            "un valor no cabe en su campo: página 3, campo 2");
  EXPECT_EQ(text::utf8(output::ret::F_CREAFICH(Company{}, "4 ", wide, false).error()),
            "la página 4 todavía no se puede escribir");
}

TEST(InternetFile, PageTableAndNames) {
  // Every code of both lists is in the table once, with the tag the rule gives: the code
  // padded with "0" and "000", the lettered codes their own.
  for (std::string_view list : {output::ret::kPageList, output::ret::kPageListWithEquity})
    for (std::size_t i = 0; i < list.size(); i += 2) EXPECT_NE(output::ret::find_page(list.substr(i, 2)), nullptr);
  EXPECT_EQ(output::ret::kPageList.size(), 36u * 2);
  EXPECT_EQ(output::ret::kPageListWithEquity.size(), 38u * 2);
  for (const Page& p : output::ret::pages()) {
    const std::string c = p.code;
    const bool numbered = std::isdigit(static_cast<unsigned char>(c[0])) &&
                          (c[1] == ' ' || std::isdigit(static_cast<unsigned char>(c[1])));
    if (!numbered || (c >= "62" && c <= "66")) continue;
    EXPECT_EQ(p.tag, (c[1] == ' ' ? "0" + c.substr(0, 1) : c) + "000") << c;
  }
  EXPECT_EQ(output::ret::find_page("D ")->tag, "DID00");
  EXPECT_EQ(output::ret::find_page("62")->tag, "26B00");
  EXPECT_EQ(output::ret::file_name(7), "20022007.SOC");
  EXPECT_EQ(output::ret::file_name(123), "20022123.SOC");
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(InternetFile, TheFileIsReplacedWholeOrNotAtAll) {
  const fs::path dir = fs::temp_directory_path() / ("dorvane-file-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "20022007.SOC").string();
  ASSERT_TRUE(output::ret::write_whole(path, "first"));
  ASSERT_TRUE(output::ret::write_whole(path, "second, longer"));
  EXPECT_EQ(read(path), "second, longer");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << "no temporary left";
  // A folder that does not exist: the failure names the file, and nothing is created.
  const std::string missing = (dir / "AEAT" / "200" / "20022007.SOC").string();
  const xbase::Status s = output::ret::write_whole(missing, "x");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.file(), missing);
  EXPECT_FALSE(fs::exists(dir / "AEAT"));
  // A file that cannot be replaced (its folder made read-only) keeps what it had.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  if (!output::ret::write_whole(path, "third")) {
    EXPECT_EQ(read(path), "second, longer");
  }
  fs::permissions(dir, fs::perms::owner_all);
  fs::remove_all(dir);
}

}  // namespace
