// The pages of the persons of the internet file: "2 " (persons with a role and the records of
// "P1" and "P2", in sheets) and "2A" (signatories), byte for byte as worked out by hand from each
// page's field table and the test companies' data; the rows of a list that go to further
// sheets; and the sheets of page "2 " inside the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/return/companies.h"
#include "output/return/page_bodies.h"
#include "output/return/pages.h"

namespace {

using testing_return::sheets_of;

using output::ret::Company;
using output::ret::FieldWriter;
using output::ret::Sheets;
using testing_return::line;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }
std::string padded(const std::string& s, int width) { return s + blanks(width - static_cast<int>(s.size())); }
// An amount field from its cents worked out by hand: the digits padded with "0" to 17.
std::string amount(const std::string& cents) { return zeros(17 - static_cast<int>(cents.size())) + cents; }
std::string times(int n, const std::string& s) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// The empty rows of the three lists of page "2 ".
const std::string kNoPerson = blanks(10) + "0" + blanks(57) + blanks(2);
const std::string kNoP1 = blanks(47) + zeros(22) + zeros(204);
const std::string kNoP2 = blanks(15) + "0" + blanks(40) + zeros(22);
// The fields of page "2A" before the certificate's signer: 490 blanks, eighteen rows of 22
// blanks and 68 zeros, 90 blanks.
const std::string kPage2AHead = blanks(490) + times(18, blanks(22) + zeros(68)) + blanks(90);
// Where the signatories begin on page "2A": 490 + 18 x 90 + 90 + 21 + 9 + 8.
constexpr std::size_t kSignatories = 490 + 1620 + 90 + 30 + 8;
const std::string kNoSignatory = blanks(18) + blanks(18) + blanks(9) + zeros(8) + blanks(12);


// Page "2 " of the small company: one sheet.
std::string small_page2() {
  return
      // Persons: the administrator, role "1": tax number (9 already), type "F", not a
      // representative, the name; regime "0": no address, no province. Four empty rows.
      "12345678Z" + std::string("F") + "0" + padded("PEREZ GOMEZ, ANA", 40) + blanks(17) + blanks(2) +
      times(4, kNoPerson) +
      // "P1", the shareholder: tax number in 15, name in 30, code "28", 100.00 % x 100 = 10000 in 5,
      // nominal 3,000.00 = 300000 cents twice, 187 zeros. Two empty rows.
      padded("12345678Z", 15) + padded("PEREZ GOMEZ, ANA", 30) + "28" + "10000" + amount("300000") +
      amount("300000") + zeros(187) + times(2, kNoP1) +
      // Totals: the one shareholder's 3,000.00 twice, 119 zeros.
      amount("300000") + amount("300000") + zeros(119) +
      // No "P2": six empty rows and 10 zeros.
      times(6, kNoP2) + zeros(10);
}

// The full company's persons with a role of the page, as rows: tax numbers 10000000 + i x
// 1111111 and "X"; roles "1234RA95", so entry 6 (role "A") is left out; regime "3": no
// address, no province. Ñ is 0xD1, Ç 0xC7, accented vowels, Ö, Ü and Ş (not in the code
// page, "?") are blanks.
std::string full_person(const std::string& nif, const std::string& type, const std::string& representative,
                        const std::string& name) {
  return nif + type + representative + padded(name, 40) + blanks(17) + blanks(2);
}

// A "P1" record of the full company (a shareholder there): "B" and 1000000 + i in 9 and then 15, "SOCIO Nº i+1 PEÑA"
// (º a blank), code 10 + i, 20.00 % = "02000", nominal (i + 1) x 1000 + 0.50 twice.
std::string full_p1(int i, const std::string& cents) {
  return padded("0B100000" + std::to_string(i), 15) + padded("SOCIO N  " + std::to_string(i + 1) + " PE\xD1" "A", 30) +
         std::to_string(10 + i) + "02000" + amount(cents) + amount(cents) + zeros(187);
}

// A "P2" record of the full company (a holding there): "A" and 2000000 + i in 9 and then 15 when the province code
// is "48" (even i), blanks with "00"; "X" at position 59 for the first only; kind "J" (a legal person); the
// name "PARTICIPADA Ç i+1"; value (i + 1) x 500 + 0.25; 10.50 % = "01050".
std::string full_p2(int i, const std::string& cents) {
  const bool even = i % 2 == 0;
  return (even ? padded("0A200000" + std::to_string(i), 15) : blanks(15)) + (i == 0 ? "1" : "0") + "J" +
         padded("PARTICIPADA \xC7 " + std::to_string(i + 1), 37) + (even ? "48" : "00") + amount(cents) + "01050";
}

// Page "2 " of the full company: seven persons (two sheets of 5), five "P1" records (two
// of 3), eight "P2" records (two of 6): two sheets, the most any list needs.
std::vector<std::string> full_page2() {
  const std::string first =
      full_person("10000000X", "F", "0", "MU\xD1OZ GARC A, JOS") +
      full_person("11111111X", "F", "0", "\xC7" "ELIK  ZT RK, AY E") +
      full_person("12222222X", "F", "0", "L PEZ PE\xD1" "A, MAR A DEL CARMEN DE LA") +
      full_person("13333333X", "F", "0", "G MEZ, PEDRO") +
      // Role "R": a legal person ("J") acting as representative.
      full_person("14444444X", "J", "1", "REPRESENTANTE, S.L.") +
      // Shareholders 1 to 3: 1,000.50, 2,000.50, 3,000.50.
      full_p1(0, "100050") + full_p1(1, "200050") + full_p1(2, "300050") +
      // Totals of all five: 1,000.50 + 2,000.50 + 3,000.50 + 4,000.50 + 5,000.50 = 15,002.50.
      amount("1500250") + amount("1500250") + zeros(119) +
      // Holdings 1 to 6: 500.25, 1,000.25, ..., 3,000.25.
      full_p2(0, "50025") + full_p2(1, "100025") + full_p2(2, "150025") +
      full_p2(3, "200025") + full_p2(4, "250025") + full_p2(5, "300025") +
      // The first holding's positions 60-65 (30.00) and 66-71 (45.75) x 100.
      "03000" + "04575";
  const std::string second =
      // Persons 6 and 7 of the page: entries 7 (role "9") and 8 (role "5"); three empty rows.
      full_person("16666666X", "F", "0", "NOVENO") + full_person("17777777X", "F", "0", "QUINTO") +
      times(3, kNoPerson) +
      // Shareholders 4 and 5: 4,000.50 and 5,000.50; one empty row.
      full_p1(3, "400050") + full_p1(4, "500050") + kNoP1 +
      // No totals on a further sheet.
      zeros(34) + zeros(119) +
      // Holdings 7 and 8: 3,500.25 and 4,000.25; four empty rows; no last field.
      full_p2(6, "350025") + full_p2(7, "400025") + times(4, kNoP2) + zeros(10);
  return {first, second};
}

TEST(PersonsPages, Page2OfBothCompanies) {
  const std::string small = small_page2();
  ASSERT_EQ(small.size(), 1800u);
  EXPECT_EQ(sheets_of("2 ", testing_return::small_company()), std::vector<std::string>{small});

  const std::vector<std::string> full = full_page2();
  ASSERT_EQ(full.size(), 2u);
  ASSERT_EQ(full[0].size(), 1800u);
  ASSERT_EQ(full[1].size(), 1800u);
  const std::vector<std::string> got = sheets_of("2 ", testing_return::full_company());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], full[0]);
  EXPECT_EQ(got[1], full[1]);
}

TEST(PersonsPages, Page2AOfBothCompanies) {
  const std::string small =
      kPage2AHead +
      // 39, 40: the administrator signs the certificate: name in 21, tax number. 41: regime
      // "0": 8 zeros.
      padded("PEREZ GOMEZ, ANA", 21) + "12345678Z" + zeros(8) +
      // Signatory 1: the name's characters 1-18 and 19-35 (blank), tax number, appointed
      // 15-03-21 = 2021-03-15, notary "GARCIA LOPEZ" (12). Signatories 2 and 3 missing.
      padded("PEREZ GOMEZ, ANA", 18) + blanks(18) + "12345678Z" + "20210315" + "GARCIA LOPEZ" + kNoSignatory +
      kNoSignatory;
  ASSERT_EQ(small.size(), 2433u);
  EXPECT_EQ(sheets_of("2A", testing_return::small_company()), std::vector<std::string>{small});

  const std::string full =
      kPage2AHead +
      // 39, 40: the second entry signs the certificate ("ÇELIK ÖZTÜRK, AYŞE"). 41: regime "3".
      padded("\xC7" "ELIK  ZT RK, AY E", 21) + "11111111X" + zeros(8) +
      // The first, third and fourth entries sign the return; their free lines hold "0i-02-20"
      // (2020-02-0i) and "NOTARIO i", the fourth no date.
      // 1: "MUÑOZ GARCÍA, JOSÉ" is 18 characters: all in the first part, the É a blank trimmed.
      padded("MU\xD1OZ GARC A, JOS", 18) + blanks(18) + "10000000X" + "20200201" + padded("NOTARIO 1", 12) +
      // 3: "LÓPEZ PEÑA, MARÍA " (1-18) and "DEL CARMEN DE LA " (19-35).
      padded("L PEZ PE\xD1" "A, MAR A", 18) + padded("DEL CARMEN DE LA", 18) + "12222222X" + "20200203" +
      padded("NOTARIO 3", 12) +
      // 4: no date of appointment: 8 zeros.
      padded("G MEZ, PEDRO", 18) + blanks(18) + "13333333X" + zeros(8) + padded("NOTARIO 4", 12);
  ASSERT_EQ(full.size(), 2433u);
  EXPECT_EQ(sheets_of("2A", testing_return::full_company()), std::vector<std::string>{full});
}

// One "I4" entry of the small company replaced: its data line and free line.
Company with_person(const std::string& role, const std::string& regime, const std::string& nif,
                    const std::string& appointed) {
  Company c = testing_return::small_company();
  c.ws.M_REGTRIBU = regime;
  c.texts["I4"] = {line({{1, nif}, {11, "ROMERO DIAZ, LUIS"}, {46, "F"}, {47, role}, {48, "+"}, {49, "+"}}),
                   line({{1, appointed}, {11, "NOTARIA SANCHEZ RUIZ"}, {37, "28"}, {39, "CALLE DEL SOL, 3"}})};
  return c;
}

TEST(PersonsPages, WhichPersonsArePersonsOfThePageAndHowTheirRowReads) {
  const std::string name = padded("ROMERO DIAZ, LUIS", 40);
  struct Case {
    const char* role;
    const char* regime;
    std::string row;  // the first person row of page "2 "
  } cases[] = {
      // A role "1" to "9": listed; regime "0": no address, no province.
      {"1", "0", "12345678Z" "F" "0" + name + blanks(19)},
      {"9", "0", "12345678Z" "F" "0" + name + blanks(19)},
      // Role "R": the representative flag.
      {"R", "0", "12345678Z" "F" "1" + name + blanks(19)},
      // Regime "9": the free line's address (39-53: "CALLE DEL SOL, " trimmed) and province
      // (37-38).
      {"2", "9", "12345678Z" "F" "0" + name + padded("CALLE DEL SOL,", 17) + "28"},
      // No role, "0" or another letter: not a person of the page although the entry signs
      // the return and the certificate.
      {" ", "0", kNoPerson},
      {"0", "0", kNoPerson},
      {"A", "9", kNoPerson},
  };
  for (const Case& k : cases) {
    const std::vector<std::string> body = sheets_of("2 ", with_person(k.role, k.regime, "12345678Z", "15-03-21"));
    ASSERT_EQ(body.size(), 1u) << k.role;
    EXPECT_EQ(body[0].substr(0, 70), k.row) << "role \"" << k.role << "\" regime " << k.regime;
    // The other four rows stay empty.
    EXPECT_EQ(body[0].substr(70, 280), times(4, kNoPerson)) << k.role;
  }
}

TEST(PersonsPages, TheSignatoryFieldsOfPage2A) {
  struct Case {
    const char* nif;
    const char* appointed;  // free line positions 1-8
    std::string nif_field, date_field;
  } cases[] = {
      // Two-digit years: 30 to 99 are 1930 to 1999, 00 to 29 are 2000 to 2029.
      {"12345678Z", "15-03-85", "12345678Z", "19850315"},
      {"12345678Z", "01-01-30", "12345678Z", "19300101"},
      {"12345678Z", "31-12-29", "12345678Z", "20291231"},
      {"12345678Z", "29-02-00", "12345678Z", "20000229"},
      // A short tax number is padded on the left with "0"; an empty one stays blank.
      {"1234567L", "15-03-21", "01234567L", "20210315"},
      {"", "15-03-21", blanks(9), "20210315"},
      // No date, or one that is not a date: 8 zeros.
      {"12345678Z", "", "12345678Z", zeros(8)},
      {"12345678Z", "31-02-21", "12345678Z", zeros(8)},
  };
  for (const Case& k : cases) {
    const std::string body = sheets_of("2A", with_person("1", "0", k.nif, k.appointed)).at(0);
    // The name in 18 and 18, the tax number, the date, the notary cut to 12.
    const std::string expected =
        padded("ROMERO DIAZ, LUIS", 18) + blanks(18) + k.nif_field + k.date_field + "NOTARIA SANC";
    EXPECT_EQ(body.substr(kSignatories, 65), expected) << k.nif << " " << k.appointed;
  }
  // Regime "9": field 41 is the day's date, 30-06-2023, as yyyymmdd.
  const std::string body = sheets_of("2A", with_person("1", "9", "12345678Z", "15-03-21")).at(0);
  EXPECT_EQ(body.substr(kSignatories - 8, 8), "20230630");
}

TEST(PersonsPages, ThePageTakesTheSheetsItsLongestListNeeds) {
  struct Case {
    int persons, p1, p2, sheets;
  } cases[] = {
      {0, 0, 0, 1},
      // Full sheets: 5, 3, 6 rows.
      {5, 3, 6, 1},
      // One row more in any list: a second sheet, once however many lists overflow.
      {6, 0, 0, 2},
      {0, 4, 0, 2},
      {0, 0, 7, 2},
      {6, 4, 7, 2},
      // 11 persons: 5 + 5 + 1; 7 "P1" records: 3 + 3 + 1.
      {11, 0, 0, 3},
      {0, 7, 6, 3},
  };
  for (const Case& k : cases) {
    Company c;
    for (int i = 0; i < k.persons; ++i) {
      c.texts["I4"].push_back(line({{1, "X" + std::to_string(i)}, {11, "P"}, {46, "F"}, {47, "3"}}));
      c.texts["I4"].push_back(line({}));
    }
    for (int i = 0; i < k.p1; ++i) c.texts["P1"].push_back(line({{1, "S" + std::to_string(i)}}));
    for (int i = 0; i < k.p2; ++i) c.texts["P2"].push_back(line({{1, "H" + std::to_string(i)}}));
    EXPECT_EQ(sheets_of("2 ", c).size(), static_cast<std::size_t>(k.sheets))
        << k.persons << " " << k.p1 << " " << k.p2;
  }
}

TEST(PersonsPages, SevenPersonsOneShareholderNoHolding) {
  // The full company's persons with the small company's only "P1" record and no "P2".
  Company c = testing_return::full_company();
  c.texts["P1"] = testing_return::small_company().texts["P1"];
  c.texts.erase("P2");
  const std::vector<std::string> got = sheets_of("2 ", c);
  ASSERT_EQ(got.size(), 2u);
  // Sheet 1: persons 1 to 5 as in the full company, the "P1" record, its totals (3,000.00),
  // six empty "P2" rows and 10 zeros.
  const std::string full_first = full_page2()[0];
  EXPECT_EQ(got[0].substr(0, 350), full_first.substr(0, 350));
  EXPECT_EQ(got[0].substr(350), small_page2().substr(350));
  // Sheet 2: persons 6 and 7, three empty "P1" rows, two zero totals and 119 zeros,
  // six empty "P2" rows, 10 zeros.
  EXPECT_EQ(got[1], full_page2()[1].substr(0, 350) + times(3, kNoP1) + zeros(34 + 119) +
                        times(6, kNoP2) + zeros(10));
}

TEST(PersonsPages, TheSheetsOfPage2FollowEachOtherInTheFile) {
  const Company c = testing_return::full_company();
  const auto file = output::ret::F_CREAFICH(c, "1 2 2A");
  ASSERT_TRUE(file) << file.error();
  const std::string& f = file.value();
  // The form's opening tag (17) and the auxiliary block (311), then page "1 ": 11 + 1 + 509 +
  // 200 + 12 = 733.
  const std::size_t page2 = 17 + 311 + 733;
  // A sheet of page "2 ": 11 + 1 + 1800 + 200 + 12 = 2024.
  const std::size_t sheet = 2024;
  const std::vector<std::string> body = full_page2();
  EXPECT_EQ(f.substr(page2, sheet),
            "<T20002000> " + body[0] + blanks(200) + "</T20002000>");
  EXPECT_EQ(f.substr(page2 + sheet, sheet),
            "<T20002000>C" + body[1] + blanks(200) + "</T20002000>");
  // Then page "2A" (11 + 1 + 2433 + 200 + 12 = 2657) and the form's closing tag (18).
  EXPECT_EQ(f.substr(page2 + 2 * sheet, 12), "<T20002B00> ");
  EXPECT_EQ(f.size(), page2 + 2 * sheet + 2657 + 18);
  EXPECT_EQ(f.substr(f.size() - 18 - 12), "</T20002B00></T200020220A0000>");
}

}  // namespace
