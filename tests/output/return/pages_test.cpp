// The page generators of the internet file: each body as long as its record design says for
// any company, and the bodies of the two test companies byte for byte as worked out by hand
// from the page's field table.

#include <gtest/gtest.h>

#include <string>

#include "output/return/companies.h"
#include "output/return/pages.h"

namespace {

using output::ret::Company;
using output::ret::FieldWriter;
using output::ret::Page;
using output::ret::Sheets;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }
std::string padded(const std::string& s, int width) { return s + blanks(width - static_cast<int>(s.size())); }

// Every sheet of a page for a company, each body as the generator writes it.
std::vector<std::string> bodies(const Page& page, const Company& c) {
  std::vector<std::string> out;
  Sheets sheets;
  for (; sheets.current <= sheets.count; ++sheets.current) {
    FieldWriter w;
    w.start_page(page.code);
    page.generate(c, sheets, w);
    EXPECT_EQ(w.refused(), "") << page.code;
    out.push_back(w.bytes());
  }
  return out;
}

TEST(PageGenerators, EveryBodyHasItsPagesLength) {
  const Company companies[] = {Company{}, testing_return::small_company(), testing_return::full_company()};
  for (const Page& page : output::ret::pages()) {
    if (!page.generate || page.body_length == output::ret::kNotBuilt) continue;
    for (const Company& c : companies)
      for (const std::string& body : bodies(page, c))
        EXPECT_EQ(static_cast<int>(body.size()), page.body_length) << "page " << page.code << " company " << c.number;
  }
}

TEST(PageGenerators, Page1OfTheSmallCompany) {
  const std::string expected =
      // 1: 1,234.56 to pay, a bank record without cash payment: "U". 2, 3: tax number, name.
      std::string("U") + "B12345678" + padded("ALFA, S.L.", 80) +
      // 4 to 8: year, period, the dates of the period as yyyymmdd, the kind of period.
      "2022" + "0A" + "20220101" + "20221231" + "0" +
      // 9 to 12: activity code 4663, "0", the telephone, no second telephone (text in the
      // design: blanks).
      "4663" + "0" + "912345678" + blanks(9) +
      // 13, 14: not complementary, thirteen zeros. 15 to 28: general regime, no flag.
      "0" + zeros(13) + zeros(14) +
      // 29 to 64: no characteristic, no "L1": 55 zeros.
      zeros(55) +
      // 65 to 69: "3", no statement of changes in equity in the list ("0"), "3", "0000", and
      // "100": no turnover the year before, the band below 20,000,000.00.
      "3" + "0" + "3" + "0000" + "100" +
      // 70 to 73: 7 + 9 + 15 + 59 blanks; 74, 75: no staff figures; 76: 21 blanks.
      blanks(90) + zeros(9) + zeros(9) + blanks(21) +
      // 77: no reference asked for. 78: the administrator who signs the return.
      blanks(20) + padded("PEREZ GOMEZ, ANA", 50) +
      // 79 to 82: the telephone again, nine zeros, 50 and 13 blanks.
      "912345678" + zeros(9) + blanks(63);
  ASSERT_EQ(expected.size(), 509u);
  EXPECT_EQ(bodies(*output::ret::find_page("1 "), testing_return::small_company()).at(0), expected);
}

TEST(PageGenerators, Page1DeclaresTheTurnoverBandOfTheYearBefore) {
  // Field 69, the three band flags, starts after 1 + 9 + 80 + 4 + 2 + 8 + 8 + 1 (fields 1 to
  // 8) + 4 + 1 + 9 + 9 (9 to 12) + 1 + 13 + 14 (13 to 28) + 55 (29 to 64) + 1 + 1 + 1 + 4 (65
  // to 68) = 226 characters. The turnover of the twelve months before the period is the
  // previous year's; the year's own (90,000,000.00 here) does not count.
  struct Case {
    double previous;
    const char* flags;
  };
  const Case cases[] = {{0, "100"},           {19999999.99, "100"}, {20000000.00, "010"},
                        {59999999.99, "010"}, {60000000.00, "001"}};
  for (const Case& c : cases) {
    Company company = testing_return::small_company();
    company.ws.A_RESU1[0] = 90000000.00;
    company.ws.A_RESU2[0] = c.previous;
    EXPECT_EQ(bodies(*output::ret::find_page("1 "), company).at(0).substr(226, 3), c.flags) << c.previous;
  }
}

TEST(PageGenerators, Page1OfTheFullCompany) {
  const std::string expected =
      // 1: -250.75 to refund, renounced ("BA" position 37 "+"): "R". 3: Ñ is 0xD1, Ç 0xC7,
      // the accented O a blank.
      std::string("R") + "A87654321" +
      padded("PE\xD1" "A Y GAR\xC7" " N CONSTRUCCIONES DEL NORTE Y DEL SUR, SOCIEDAD AN NIMA", 80) +
      "2022" + "0A" + "20220701" + "20230630" + "0" + "4121" + "0" + "944123456" + blanks(9) +
      // 13, 14: complementary, the receipt it replaces ("BA" 23-35).
      "1" + "2001234567890" +
      // 15 to 28: regime "3" sub-type "5" has none of these flags.
      zeros(14) +
      // 29 to 47: "000"; I3 11, 12; "0000"; I3 47; "000"; I3 4; regime 3 sub-types 5 and 6;
      // "0"; I3 3 [00028]; "0" [00047]; "0" [00049]; I3 46, the merger, [00035]; I3 9 [00029];
      // "0" [00069]; I3 13, 14 [00033], [00034]; "0" [00038], which no flag holds.
      "000" + "11" + "0000" + "1" + "000" + "1" + "10" + "0" + "1" + "0" + "0" + "1" + "1" + "0" + "11" + "0" +
      // 48 to 64: "00000"; not regime 8; "00000"; I3 5, 7; "L1" with a base of -500.00; I3 10;
      // a group; I3 48, 52; I3 53 is "2", not "1"; "0"; "000"; I3 6, 54; "000".
      "00000" + "0" + "00000" + "11" + "1" + "1" + "1" + "11" + "10" + "0" + "000" + "11" + "000" +
      // 65 to 69: the list with the statement of changes in equity: "3".
      "3" + "3" + "3" + "0000" + "100" +
      // 74, 75: staff 12.50 and 3.25 in hundredths.
      blanks(90) + "000001250" + "000000325" + blanks(21) +
      // 77: the logical path, backslashes blanked, cut to 20. 78: the first person who signs
      // the return, "MUÑOZ GARCÍA, JOSÉ": í and É blanks.
      "AEAT 200 20022123.SO" + padded("MU\xD1OZ GARC A, JOS ", 50) +
      "944123456" + zeros(9) + blanks(63);
  ASSERT_EQ(expected.size(), 509u);
  EXPECT_EQ(bodies(*output::ret::find_page("1 "), testing_return::full_company()).at(0), expected);
}

}  // namespace
