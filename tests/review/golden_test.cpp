// The review text file of every page of one company ("00" on the printer, into VISSOCIE.TXT)
// compared byte for byte with tests/review/golden/vissocie.txt (see the README there), and
// its bytes and lines within what the text file may hold.
//
// DORVANE_WRITE_GOLDEN=1 writes the file anew instead of comparing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "entry/accounts_fixture.h"
#include "output/return/credit_companies.h"
#include "review/review.h"

namespace {

namespace fs = std::filesystem;

fs::path golden() {
  const char* root = std::getenv("DORVANE_SOURCE");
  const fs::path dir = root ? fs::path(root) : fs::path(__FILE__).parent_path() / ".." / "..";
  return dir / "tests" / "review" / "golden" / "vissocie.txt";
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The Windows code page bytes the text file may hold: printable ASCII but ^ ` { | } ~, and
// ñ Ñ ç Ç á é í ó ú; line ends CR LF.
bool allowed(unsigned char c) {
  if (c == '\r' || c == '\n') return true;
  if ((c >= 32 && c <= 93) || c == 95 || (c >= 97 && c <= 122)) return true;
  // The letters of the Windows code page (Latin-1 from 192, but × and ÷), º and ª.
  return (c >= 192 && c != 215 && c != 247) || c == 170 || c == 186;
}

TEST(ReviewGolden, AllPagesOfACompanyWithCreditsIntoTheTextFile) {
  testing_accounts::Desk d;
  d.ctx.folder = d.folder.dir.string();
  d.ctx.MNOMBRE = "ALFA, S.L.";
  d.ctx.MPANTAMENU = d.con.save(0, 0, 24, 79);
  d.ctx.mem["MMEMIMPWIN"] = std::string("+");
  // The company with a loss carried forward and credits of every kind, stored in the tables.
  const output::ret::Company c = testing_return::credit_company();
  for (const auto& [code, records] : c.data) d.write(code.c_str(), records);
  for (const auto& [code, records] : c.texts)
    ASSERT_TRUE(d.ctx.sections().write_list(testing_accounts::Desk::kCompany, code, records, true));
  d.ctx.ws = c.ws;
  ::setenv("DORVANE_VISOR", "true", 1);
  d.type("+").type("00").type("-");
  review::VISUASOC(d.ctx);
  ::unsetenv("DORVANE_VISOR");
  const std::string file = read(d.folder.dir / "VISSOCIE.TXT");
  ASSERT_FALSE(file.empty());
  if (std::getenv("DORVANE_WRITE_GOLDEN")) {
    std::ofstream(golden(), std::ios::binary) << file;
    return;
  }
  EXPECT_EQ(file, read(golden()));
  for (unsigned char b : file) EXPECT_TRUE(allowed(b)) << static_cast<int>(b);
  // Lines end in CR LF; none is wider than 79 characters (values stop at column 66 + 13).
  std::size_t pages = 0, start = 0;
  for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos || start < file.size(); start = end + 2) {
    if (end == std::string::npos) end = file.size();
    const std::string line = file.substr(start, end - start);
    EXPECT_LE(line.size(), 79u) << line;
    if (line == std::string(79, '-')) ++pages;
  }
  // Every page the menu offers this company, each closed by its separator.
  EXPECT_EQ(pages, review::accepted_pages(c.ws).size() / 2);
}

}  // namespace
