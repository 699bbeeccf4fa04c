// The internet files of the test companies compared byte for byte with the files kept in
// tests/output/return/golden (see the README there for how each was checked), and every byte
// of them within the set the tax agency's service takes.
//
// DORVANE_WRITE_GOLDEN=1 writes the files anew instead of comparing (after a page is added or
// changed); each new or changed page body must then be checked as the README says.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/cp850.h"
#include "output/return/adjustment_companies.h"
#include "output/return/companies.h"
#include "output/return/credit_companies.h"
#include "output/return/design.h"
#include "output/return/internet_file.h"

namespace {

namespace fs = std::filesystem;

fs::path golden(const std::string& name) {
  const char* root = std::getenv("DORVANE_SOURCE");
  const fs::path dir = root ? fs::path(root) : fs::path(__FILE__).parent_path() / ".." / ".." / "..";
  return dir / "tests" / "output" / "return" / "golden" / name;
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every byte is one the file may hold: upper-case letters, digits, the blank, : ; & ' , - . _,
// the tag characters, and 0xD1 (Ñ) and 0xC7 (Ç).
bool allowed(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= ';') || c == ' ' || c == '&' || c == '\'' || c == ',' ||
         c == '-' || c == '.' || c == '_' || c == '<' || c == '>' || c == '/' || c == 0xD1 || c == 0xC7;
}

// The credit company as the screens let it be typed: its pending line of "D1" value 4, which
// reaches a box without a sign, typed as 100.00 instead of -100.00.
output::ret::Company filable_credit_company() {
  output::ret::Company c = testing_return::credit_company();
  c.data["D1"][0][3] = 100.00;
  return c;
}

// The adjusted company with the credit sections of the credit company and every optional page
// of the credits, where every value the screens let be typed negative is negative: each value
// of the adjustment, liquidation and credit sections that reaches no box without a sign, and
// whose field takes a sign (percentages and rates, which the screens keep from 0 to 100, are
// left as they are: the file refuses them, as it is built, when they do not fit).
output::ret::Company negative_company() {
  using output::ret::Company;
  Company c = testing_return::adjusted_company();
  const Company credits = testing_return::credit_company();
  for (const char* code : {"D1", "D2", "D3", "D4", "D5", "D7", "D8"}) c.data[code] = credits.data.at(code);
  for (int k = 0; k < 9; ++k) c.ws.M_REGDEDU[k] = credits.ws.M_REGDEDU[k];
  c.ws.M_REGDEDUB = credits.ws.M_REGDEDUB;
  auto builds = [](const Company& x) { return static_cast<bool>(output::ret::F_CREAFICH(x, output::ret::kPageList)); };
  for (auto& [code, records] : c.data) {
    const store::Values kept = records[0];
    auto signed_value = [&](int n) {
      const double v = kept[static_cast<std::size_t>(n - 1)];
      return output::ret::unsigned_slot(code, n) ? std::abs(v) : -std::abs(v);
    };
    for (int n = 1; n <= static_cast<int>(kept.size()); ++n) records[0][n - 1] = signed_value(n);
    if (builds(c)) continue;
    // Value by value, keeping a negative figure only where the file still takes it.
    records[0] = kept;
    for (int n = 1; n <= static_cast<int>(kept.size()); ++n) {
      records[0][n - 1] = signed_value(n);
      if (!builds(c)) records[0][n - 1] = kept[static_cast<std::size_t>(n - 1)];
    }
  }
  return c;
}

TEST(GoldenFiles, EveryTestCompanyByteForByte) {
  using namespace testing_return;
  const std::string_view P = output::ret::kPageList, E = output::ret::kPageListWithEquity;
  struct Case {
    const char* file;
    output::ret::Company company;
    std::string_view list;
  };
  const Case cases[] = {
      // None of the optional regimes: the pages written always, and nothing else.
      {"small.soc", small_company(), P},
      // Regime "3" with joint taxation and a group, the statement of changes in equity.
      {"full.soc", full_company(), E},
      // A loss carried forward and credits of every kind applied.
      {"credits.soc", filable_credit_company(), P},
      // Negative figures wherever the boxes they reach take a sign.
      {"negatives.soc", negative_company(), P},
      // Joint taxation: the split of the foral part.
      {"joint.soc", joint_company(), P},
      // A transparent entity with more members than one sheet of page "24" holds.
      {"transparent.soc", transparent_company(), P},
  };
  const bool write = std::getenv("DORVANE_WRITE_GOLDEN") != nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto built = output::ret::F_CREAFICH(c.company, c.list);
    ASSERT_TRUE(built) << text::utf8(built.error());
    if (write) {
      std::ofstream(golden(c.file), std::ios::binary) << built.value();
      continue;
    }
    const std::string expected = read(golden(c.file));
    ASSERT_FALSE(expected.empty()) << golden(c.file);
    // The file kept passes the agency's record design field by field.
    const auto fault = output::ret::check_file(expected);
    EXPECT_FALSE(fault) << text::utf8(fault->message());
    // On a difference, where it is: the offset and the page record it falls in.
    const std::string& got = built.value();
    if (got != expected) {
      std::size_t at = 0;
      while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
      const std::size_t tag = got.rfind("<T200", at);
      ADD_FAILURE() << "differs from byte " << at << " (sizes " << got.size() << " and " << expected.size()
                    << "), in the record " << (tag == std::string::npos ? std::string("?") : got.substr(tag, 11))
                    << ": \"" << got.substr(at, 40) << "\" where the file has \"" << expected.substr(at, 40) << "\"";
    }
    for (unsigned char b : built.value()) EXPECT_TRUE(allowed(b)) << "byte " << static_cast<int>(b);
    EXPECT_EQ(built.value().find_first_of("\r\n\x1A", 0), std::string::npos);
    // Two runs on the same data give the same bytes.
    EXPECT_EQ(output::ret::F_CREAFICH(c.company, c.list).value(), built.value());
  }
}

}  // namespace
