// The adjustment pages ("12", "13", "62" to "66"), the liquidation pages ("14", "4B"), the
// capped reductions and reserves ("2B") and the payment or refund document ("D ") of the
// internet file, byte for byte as worked out by hand from each page's field table.
//
// The adjusted company (adjustment_companies.h) holds in value n of the section numbered s
// the amount s x 1,000 + n euros ("A1" to "A6" are 1 to 6, "L1" 11, "L2" 12, "L4" 14, "L5" 15,
// "L7" 17), so v(s, n) below is that amount as the field shows it. Sums are worked out in the
// comments: a sum of m values of section s is m x s x 1,000 plus the sum of their n.

#include <gtest/gtest.h>

#include "output/return/page_bodies.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "output/return/adjustment_companies.h"
#include "output/return/tax_pages.h"

namespace {

using testing_return::body;

using output::ret::Company;
using output::ret::FieldWriter;
using output::ret::Sheets;
using testing_return::adjusted_company;
using testing_return::with_payment;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }
std::string padded(const std::string& s, int width) { return s + blanks(width - static_cast<int>(s.size())); }

// An amount field from its cents: 17 digits, or "N" and 16 digits when negative.
std::string a(long long cents) {
  const std::string d = std::to_string(cents < 0 ? -cents : cents);
  const int n = static_cast<int>(d.size());
  return cents < 0 ? "N" + zeros(16 - n) + d : zeros(17 - n) + d;
}
// An amount of whole euros.
std::string e(long long euros) { return a(euros * 100); }
// `n` amounts of 0.
std::string z(int n) { return zeros(17 * n); }
// Value n of the section numbered s of the adjusted company: s x 1,000 + n euros.
std::string v(int s, int n) { return e(s * 1000LL + n); }
// Line k of an adjustment section: its increase (value k) and its decrease (value k + 20).
std::string pair(int s, int k) { return v(s, k) + v(s, k + 20); }
// Line k as a row of the detail pages: zero, increase, 51 zeros, zero, decrease, 51 zeros.
std::string row(int s, int k) { return z(1) + v(s, k) + zeros(51) + z(1) + v(s, k + 20) + zeros(51); }
std::string rows(int s, std::initializer_list<int> lines) {
  std::string r;
  for (int k : lines) r += row(s, k);
  return r;
}

// The total increases and decreases of the adjusted company.
// TI: "A1" lines 3-14, 12 x 1,000 + (3 + ... + 14 = 102) = 12,102; "A2" lines 2-16,
// 15 x 2,000 + (2 + ... + 16 = 135) = 30,135; "A3" 45,135; "A4" 60,135; "A5" lines 2-10,
// 9 x 5,000 + (2 + ... + 10 = 54) = 45,054; "A6" values 15 and 18, 6,015 + 6,018 = 12,033.
// 12,102 + 30,135 + 45,135 + 60,135 + 45,054 + 12,033 = 204,594.
constexpr long long kTI = 204594;
// TD: values k + 20: "A1" 12 x 1,000 + (23 + ... + 34 = 342) = 12,342; "A2" 15 x 2,000 +
// (22 + ... + 36 = 435) = 30,435; "A3" 45,435; "A4" 60,435; "A5" 9 x 5,000 + (22 + ... + 30 =
// 234) = 45,234; "A6" values 16, 27, 28: 6,016 + 6,027 + 6,028 = 18,071.
// 12,342 + 30,435 + 45,435 + 60,435 + 45,234 + 18,071 = 211,952.
constexpr long long kTD = 211952;


struct Golden {
  const char* code;
  std::string expected;
};

// ---- Adjustments -----------------------------------------------------------------------

TEST(AdjustmentPages, OfTheAdjustedCompany) {
  const Golden cases[] = {
      {"12",
       // 1: slot 1 of the distribution, 101. 2, 3: "A1" line 2, 1,002 and 1,022.
       // 4: 101 + 1,002 - 1,022 = 81. 5, 6: zero.
       e(101) + v(1, 2) + v(1, 22) + e(81) + z(2) +
           // "A1" lines 3-14, 34 zeros after line 5 and 17 after line 8.
           pair(1, 3) + pair(1, 4) + pair(1, 5) + zeros(34) + pair(1, 6) + pair(1, 7) + pair(1, 8) + zeros(17) +
           pair(1, 9) + pair(1, 10) + pair(1, 11) + pair(1, 12) + pair(1, 13) + pair(1, 14) +
           // "A2" line 2 and 68 zeros, line 3 and 34 zeros, lines 4-7.
           pair(2, 2) + zeros(68) + pair(2, 3) + zeros(34) + pair(2, 4) + pair(2, 5) + pair(2, 6) + pair(2, 7) +
           // Line 8 only its decrease (value 28) and 17 zeros; lines 9-12 only their increases.
           v(2, 28) + zeros(17) + v(2, 9) + v(2, 10) + v(2, 11) + v(2, 12) +
           // Line 13 both; lines 14 and 15 only increases, 102 zeros after 15; line 16 both.
           pair(2, 13) + v(2, 14) + v(2, 15) + zeros(102) + pair(2, 16) +
           // "A3" line 2 and 51 zeros, lines 3 and 4 and 17 zeros, lines 5 to 7 and 34 zeros,
           // line 8, lines 9 and 10 only their decreases (values 29, 30) and 34 zeros, 11, 12.
           pair(3, 2) + zeros(51) + pair(3, 3) + pair(3, 4) + zeros(17) + pair(3, 5) + pair(3, 6) + pair(3, 7) +
           zeros(34) + pair(3, 8) + v(3, 29) + v(3, 30) + zeros(34) + pair(3, 11) + pair(3, 12)},
      {"13",
       // "A3" lines 13-16 and 34 zeros.
       pair(3, 13) + pair(3, 14) + pair(3, 15) + pair(3, 16) + zeros(34) +
           // "A4" line 2, line 3 only its increase, lines 4-8 and 68 zeros, line 9 followed by
           // "A6" values 18 and 28 and 34 zeros, lines 10-16.
           pair(4, 2) + v(4, 3) + pair(4, 4) + pair(4, 5) + pair(4, 6) + pair(4, 7) + pair(4, 8) + zeros(68) +
           pair(4, 9) + v(6, 18) + v(6, 28) + zeros(34) + pair(4, 10) + pair(4, 11) + pair(4, 12) + pair(4, 13) +
           pair(4, 14) + pair(4, 15) + pair(4, 16) +
           // "A5" line 2 only its decrease and 34 zeros; lines 3, 4 and "A6" values 27, 15, 16;
           // line 5 and 85 zeros; 6, 7, 8 and 17 zeros; 9 and 68 zeros; 10.
           v(5, 22) + zeros(34) + pair(5, 3) + pair(5, 4) + v(6, 27) + v(6, 15) + v(6, 16) + pair(5, 5) +
           zeros(85) + pair(5, 6) + pair(5, 7) + pair(5, 8) + zeros(17) + pair(5, 9) + zeros(68) + pair(5, 10) +
           // TI, TD, five zeros.
           e(kTI) + e(kTD) + z(5) +
           // "A6": reductions 6,004 + 6,030 + 6,042 = 18,076; offset 6,025; taken
           // 6,009 + 6,033 + 6,045 + 6,049 = 24,136; given back 6,010 + 6,034 + 6,046 + 6,050 =
           // 24,140. First: 6,040 + 18,076 + 6,025 - 24,136 + 24,140 = 30,145. Tenth:
           // 6,040 - 24,136 + 24,140 = 6,044.
           e(30145) + z(2) + e(18076) + z(2) + v(6, 25) + z(2) + e(6044) + e(24136) + e(24140)},
      {"62",
       // Rows of "A1" 3-14, 170 zeros after line 5 and 51 after line 8; "A2" line 2, twice 170
       // zeros, line 3, 170 zeros.
       rows(1, {3, 4, 5}) + zeros(170) + rows(1, {6, 7, 8}) + zeros(51) + rows(1, {9, 10, 11, 12, 13, 14}) +
           row(2, 2) + zeros(170) + zeros(170) + row(2, 3) + zeros(170)},
      {"63",
       // Rows of "A2" 4-7; value 28; zero; values 9-12; zero.
       rows(2, {4, 5, 6, 7}) + v(2, 28) + z(1) + v(2, 9) + v(2, 10) + v(2, 11) + v(2, 12) + z(1) +
           // Value 13, 51 zeros, zero, value 33, 51 zeros; values 14, 15; 255 zeros twice.
           v(2, 13) + zeros(51) + z(1) + v(2, 33) + zeros(51) + v(2, 14) + v(2, 15) + zeros(255) + zeros(255) +
           // Zero, value 16, 51 zeros, zero, value 36, 51 zeros: the row of line 16. The same of
           // "A3" line 2, and a zero.
           row(2, 16) + row(3, 2) + z(1)},
      {"64",
       // 170 zeros; rows of "A3" 3, 4, a zero; 5, 6, values 7 and 27 and 170 zeros; 8, values
       // 29 and 30 and two zeros; 11-16.
       zeros(170) + rows(3, {3, 4}) + z(1) + rows(3, {5, 6}) + v(3, 7) + v(3, 27) + zeros(170) + row(3, 8) +
           v(3, 29) + v(3, 30) + z(2) + rows(3, {11, 12, 13, 14, 15, 16})},
      {"65",
       // 170 zeros; row of "A4" 2 and value 3; rows 4-8 and 170 zeros twice; row 9.
       zeros(170) + row(4, 2) + v(4, 3) + rows(4, {4, 5, 6, 7, 8}) + zeros(170) + zeros(170) + row(4, 9) +
           // Zero, "A6" value 18, 51 zeros, zero, value 28, 51 zeros; 170 zeros; rows 10-15.
           z(1) + v(6, 18) + zeros(51) + z(1) + v(6, 28) + zeros(51) + zeros(170) +
           rows(4, {10, 11, 12, 13, 14, 15})},
      {"66",
       // Row of "A4" 16; "A5" value 22; 170 zeros; rows of "A5" 3 and 4.
       row(4, 16) + v(5, 22) + zeros(170) + rows(5, {3, 4}) +
           // "A6" value 27, zero, value 15, 51 zeros, zero, value 16, 51 zeros.
           v(6, 27) + z(1) + v(6, 15) + zeros(51) + z(1) + v(6, 16) + zeros(51) +
           // Row 5, a zero and 170 zeros twice; rows 6-8 and a zero; row 9 and 170 zeros
           // twice; row 10.
           row(5, 5) + z(1) + zeros(170) + zeros(170) + rows(5, {6, 7, 8}) + z(1) + row(5, 9) + zeros(170) +
           zeros(170) + row(5, 10) +
           // Zero, TI, 51 zeros, zero, TD, 51 zeros.
           z(1) + e(kTI) + zeros(51) + z(1) + e(kTD) + zeros(51)},
  };
  for (const Golden& g : cases) EXPECT_EQ(body(g.code, adjusted_company()), g.expected) << "page " << g.code;
}

// A company without any section writes only zeros on these pages: every field is an amount
// or a run of zeros.
TEST(AdjustmentPages, WithoutSectionsAreZeros) {
  const Company empty;
  for (const char* code : {"12", "13", "62", "63", "64", "65", "66", "4B", "2B", "14"}) {
    const std::string b = body(code, empty);
    EXPECT_EQ(b, zeros(static_cast<int>(b.size()))) << "page " << code;
  }
}

// The totals take negative amounts as they are, and line 2 of "A1" (the tax on profits)
// stays out of them.
TEST(AdjustmentPages, TotalsOfNegativeAmountsAndTheTaxOnProfits) {
  Company c;
  c.data["A1"] = {testing_return::values({{2, 900}, {22, 800}, {3, 100}, {23, 40}})};
  c.data["A4"] = {testing_return::values({{16, -250.5}, {36, 10}})};
  c.data["A6"] = {testing_return::values({{18, 7}, {28, 3}})};
  // TI: 100 (A1 line 3) - 250.50 (A4 line 16) + 7 (A6 value 18) = -143.50.
  // TD: 40 (A1 line 3) + 10 (A4 line 16) + 3 (A6 value 28) = 53.
  const std::string b = body("66", c);
  // The totals are the last row of page "66": zero, TI, 51 zeros, zero, TD, 51 zeros.
  EXPECT_EQ(b.substr(b.size() - 170), z(1) + a(-14350) + zeros(51) + z(1) + a(5300) + zeros(51));
  // Its first row is line 16 of "A4".
  EXPECT_EQ(b.substr(0, 170), z(1) + a(-25050) + zeros(51) + z(1) + a(1000) + zeros(51));
}

// ---- Liquidation ---------------------------------------------------------------------------

// Page "14" under the regimes it tells apart.
TEST(LiquidationPages, Page14ByRegime) {
  // Fields 25-59, the same under every regime: "L1" values 20, 21; "L2" values 23-37; "L4"
  // values 1, 2, 15, 13, 17; three zeros; "L4" values 14, 18, 9, 16; three zeros; "L4" value 25;
  // two zeros.
  std::string tail = v(11, 20) + v(11, 21);
  for (int n = 23; n <= 37; ++n) tail += v(12, n);
  tail += v(14, 1) + v(14, 2) + v(14, 15) + v(14, 13) + v(14, 17) + z(3) + v(14, 14) + v(14, 18) + v(14, 9) +
          v(14, 16) + z(3) + v(14, 25) + z(2);
  // Field 13: the rate of 25 % times 100.
  const std::string rate = "2500";
  // Fields 14-24 of a cooperative: "L1" values 8, 14-17; "A6" value 5; zero; "L1" values 12,
  // 18, 19, 20.
  const std::string cooperative = v(11, 8) + v(11, 14) + v(11, 15) + v(11, 16) + v(11, 17) + v(6, 5) + z(1) +
                                  v(11, 12) + v(11, 18) + v(11, 19) + v(11, 20);

  struct Case {
    const char* regime;
    const char* kind;  // M_TIPOTRAN
    bool a6;           // whether "A6" is kept
    std::string expected;
  };
  const Case cases[] = {
      // General: 1 the base (value 40 of "A6"); 2-8 zeros; 9 "A6" value 5; 10-12 zeros;
      // 13 the rate; 14-24 zeros.
      {"0", "", true, v(6, 40) + z(2) + z(3) + z(2) + v(6, 5) + z(3) + rate + z(11) + tail},
      // Without "A6": the base and field 9 are zero.
      {"0", "", false, z(1) + z(2) + z(3) + z(2) + z(1) + z(3) + rate + z(11) + tail},
      // Transparency: 4-6 "L1" values 4, 5, 13.
      {"3", "1", true,
       v(6, 40) + z(2) + v(11, 4) + v(11, 5) + v(11, 13) + z(2) + v(6, 5) + z(3) + rate + z(11) + tail},
      // Transparency of kind "4": the rate field is four zeros.
      {"3", "4", true,
       v(6, 40) + z(2) + v(11, 4) + v(11, 5) + v(11, 13) + z(2) + v(6, 5) + z(3) + "0000" + z(11) + tail},
      // Cooperative: 2, 3 "L1" values 2, 3; field 9 zero; 14-24 as above.
      {"4", "", true, v(6, 40) + v(11, 2) + v(11, 3) + z(3) + z(2) + z(1) + z(3) + rate + cooperative + tail},
      // Cooperative without "A6": the base and the value 5 among 14-24 are zero.
      {"4", "", false,
       z(1) + v(11, 2) + v(11, 3) + z(3) + z(2) + z(1) + z(3) + rate + v(11, 8) + v(11, 14) + v(11, 15) +
           v(11, 16) + v(11, 17) + z(1) + z(1) + v(11, 12) + v(11, 18) + v(11, 19) + v(11, 20) + tail},
  };
  for (const Case& k : cases) {
    Company c = adjusted_company();
    c.ws.M_REGTRIBU = k.regime;
    c.ws.M_TIPOTRAN = k.kind;
    if (!k.a6) c.data.erase("A6");
    EXPECT_EQ(body("14", c), k.expected) << "regime " << k.regime << " kind " << k.kind << " A6 " << k.a6;
  }
}

// Page "4B", and the split by sign of values 15 and 18 of "L5".
TEST(LiquidationPages, Page4B) {
  // "L7" values 3-10 each with its value k + 10; their sums: 8 x 17,000 + (3 + ... + 10 = 52)
  // = 136,052 and 8 x 17,000 + (13 + ... + 20 = 132) = 136,132.
  std::string head;
  for (int k = 3; k <= 10; ++k) head += v(17, k) + v(17, k + 10);
  head += e(136052) + e(136132);
  // "L5" values 3, 4; 5 and 8, 6 and 9, 7 and 10; 11, 12; 13, 16, two zeros, 14, 17; nine
  // zeros; 11 + 13 + 14 = 45,038 and 12 + 16 + 17 = 45,045.
  head += v(15, 3) + v(15, 4) + v(15, 5) + v(15, 8) + v(15, 6) + v(15, 9) + v(15, 7) + v(15, 10) + v(15, 11) +
          v(15, 12) + v(15, 13) + v(15, 16) + z(2) + v(15, 14) + v(15, 17) + z(9) + e(45038) + e(45045);
  // Values 19, 20 and 510 zeros.
  const std::string tail = v(15, 19) + v(15, 20) + zeros(510);

  struct Case {
    double l5_15, l5_18;
    std::string split;  // positive 15, positive 18, negative 15, negative 18
  };
  const Case cases[] = {
      {15015, 15018, v(15, 15) + v(15, 18) + z(2)},
      // -300.25 and 700: the first only among the negative parts, as 300.25.
      {-300.25, 700, z(1) + a(70000) + a(30025) + z(1)},
      // -1 and -2.50: both negative parts.
      {-1, -2.5, z(2) + a(100) + a(250)},
  };
  for (const Case& k : cases) {
    Company c = adjusted_company();
    c.data["L5"][0][14] = k.l5_15;
    c.data["L5"][0][17] = k.l5_18;
    EXPECT_EQ(body("4B", c), head + k.split + tail) << k.l5_15 << " " << k.l5_18;
  }
}

// Page "2B": what each capped reduction and reserve leaves, in three cases of "A6".
TEST(LiquidationPages, Page2B) {
  // The last block, the same in every case: four times 68 zeros; slot 5 of the previous year's
  // distribution (205) twice, two zeros; 68 zeros; slot 5 of this year's (105) twice, two
  // zeros; 205 + 105 = 310 twice, two zeros.
  const std::string distribution =
      zeros(272) + e(205) + e(205) + z(2) + zeros(68) + e(105) + e(105) + z(2) + e(310) + e(310) + z(2);

  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> a6;  // values of "A6" changed
    std::string expected;
  };
  const Case cases[] = {
      {"every applied amount above what it is applied to: nothing left",
       {},
       // 3, 4; 29, 30 and nothing left (6,030 is not below 6,029); 51 zeros; 41, 42, nothing;
       // 3 + 29 + 41 = 18,073; 4 + 30 + 42 = 18,076; nothing; slot 4 of the distribution, 104.
       v(6, 3) + v(6, 4) + v(6, 29) + v(6, 30) + z(1) + zeros(51) + v(6, 41) + v(6, 42) + z(1) + e(18073) +
           e(18076) + z(1) + e(104) +
           // 51 + 68 zeros; the pairs 7/9, 31/33, 43/45 each with a zero and nothing left;
           // 68 zeros; value 50 twice; 7 + 31 + 43 + 50 = 24,131; 9 + 33 + 45 = 18,087; zero;
           // nothing left + 6,050.
           zeros(51) + zeros(68) + v(6, 7) + v(6, 9) + z(2) + v(6, 31) + v(6, 33) + z(2) + v(6, 43) + v(6, 45) +
           z(2) + zeros(68) + v(6, 50) + v(6, 50) + e(24131) + e(18087) + z(1) + v(6, 50) + distribution},
      {"amounts left in both reductions and in two reserves",
       {{30, 2000}, {42, 3000}, {9, 500}, {33, 6100}, {45, 45}},
       // 29 leaves 6,029 - 2,000 = 4,029; 41 leaves 6,041 - 3,000 = 3,041. Sums: 18,073;
       // 6,004 + 2,000 + 3,000 = 11,004; 4,029 + 3,041 = 7,070.
       v(6, 3) + v(6, 4) + v(6, 29) + e(2000) + e(4029) + zeros(51) + v(6, 41) + e(3000) + e(3041) + e(18073) +
           e(11004) + e(7070) + e(104) +
           // 7 leaves 6,007 - 500 = 5,507; 31 nothing (6,100 above 6,031); 43 leaves
           // 6,043 - 45 = 5,998. 7 + 31 + 43 + 50 = 24,131; 500 + 6,100 + 45 = 6,645;
           // 5,507 + 0 + 5,998 + 6,050 = 17,555.
           zeros(51) + zeros(68) + v(6, 7) + e(500) + z(1) + e(5507) + v(6, 31) + e(6100) + z(2) + v(6, 43) +
           e(45) + z(1) + e(5998) + zeros(68) + v(6, 50) + v(6, 50) + e(24131) + e(6645) + z(1) + e(17555) +
           distribution},
      {"the third reduction leaves something but the second does not: no total left",
       {{42, 3000}},
       // 41 leaves 3,041, shown in its own field; 30 is not below 29, so the total left is 0.
       // 6,004 + 6,030 + 3,000 = 15,034.
       v(6, 3) + v(6, 4) + v(6, 29) + v(6, 30) + z(1) + zeros(51) + v(6, 41) + e(3000) + e(3041) + e(18073) +
           e(15034) + z(1) + e(104) + zeros(51) + zeros(68) + v(6, 7) + v(6, 9) + z(2) + v(6, 31) + v(6, 33) +
           z(2) + v(6, 43) + v(6, 45) + z(2) + zeros(68) + v(6, 50) + v(6, 50) + e(24131) + e(18087) + z(1) +
           v(6, 50) + distribution},
  };
  for (const Case& k : cases) {
    Company c = adjusted_company();
    for (auto [n, x] : k.a6) c.data["A6"][0][static_cast<std::size_t>(n - 1)] = x;
    EXPECT_EQ(body("2B", c), k.expected) << k.what;
  }
}

// ---- Payment or refund document ------------------------------------------------------------

TEST(PaymentDocument, ByResultAndBankRecord) {
  // 1: "0", the year, the period "0", "0A", the dates as ddmmyy, tax number, name.
  const std::string head = std::string("0") + "2022" + "0" + "0A" + "010122" + "311222" + "B87654321" +
                           padded("AJUSTES DEL NORTE, S.L.", 80);
  // 2: the base 6,040 - 6,009 + 6,010 - 6,033 + 6,034 - 6,045 + 6,046 - 6,049 + 6,050 = 6,044;
  // "L1" value 10; then R and a zero (below, per case).
  const std::string base = e(6044) + v(11, 10);
  const std::string account = padded("ES9121000418450200051332", 34);
  const std::string no_refund = " " + z(1) + "0" + blanks(34);
  const std::string no_payment = " " + z(1) + blanks(34);
  // 6, 7: five zeros, the flag of a result of 0, 137 blanks.
  auto end = [](bool zero_result) { return z(5) + (zero_result ? "1" : "0") + blanks(137); };

  struct Case {
    const char* what;
    double result;
    bool bank, cash, renounce;
    std::string expected;
  };
  const Case cases[] = {
      {"250.00 to refund to the account", -250, true, false, false,
       head + base + a(-25000) + z(1) + "D" + a(25000) + "1" + account + blanks(11) + no_payment + end(false)},
      {"250.00 to refund, renounced", -250, true, false, true,
       head + base + a(-25000) + z(1) + "R" + a(25000) + "0" + blanks(34) + blanks(11) + no_payment + end(false)},
      // (The file itself is refused before this page: a refund needs an account.)
      {"250.00 to refund without a bank record", -250, false, false, false,
       head + base + a(-25000) + z(1) + no_refund + blanks(11) + no_payment + end(false)},
      {"1,234.56 to pay by direct debit", 1234.56, true, false, false,
       head + base + a(123456) + z(1) + no_refund + blanks(11) + "U" + a(123456) + account + end(false)},
      {"1,234.56 to pay in cash", 1234.56, true, true, false,
       head + base + a(123456) + z(1) + no_refund + blanks(11) + "I" + a(123456) + blanks(34) + end(false)},
      // No account to debit: the company pays it in ("I").
      {"1,234.56 to pay without a bank record", 1234.56, false, false, false,
       head + base + a(123456) + z(1) + no_refund + blanks(11) + "I" + a(123456) + blanks(34) + end(false)},
      {"a result of 0", 0, true, false, false,
       head + base + z(1) + z(1) + no_refund + blanks(11) + no_payment + end(true)},
      // 0.004 rounds to 0.00: nothing to pay.
      {"a result below half a cent", 0.004, true, true, false,
       head + base + z(1) + z(1) + no_refund + blanks(11) + no_payment + end(true)},
  };
  for (const Case& k : cases) {
    Company c = adjusted_company();
    with_payment(c, k.result, k.bank, k.cash, k.renounce);
    EXPECT_EQ(body("D ", c), k.expected) << k.what;
  }
}

// The adjusted company as it is: 15,019.00 to pay by direct debit.
TEST(PaymentDocument, OfTheAdjustedCompany) {
  const std::string expected = std::string("0") + "2022" + "0" + "0A" + "010122" + "311222" + "B87654321" +
                               padded("AJUSTES DEL NORTE, S.L.", 80) +
                               // Base 6,044 (worked out above), "L1" value 10, R = "L5" value 19, zero.
                               e(6044) + v(11, 10) + v(15, 19) + z(1) +
                               // No refund; 11 blanks; "U", R, "ES" and the account.
                               " " + z(1) + "0" + blanks(34) + blanks(11) + "U" + v(15, 19) +
                               padded("ES9121000418450200051332", 34) + z(5) + "0" + blanks(137);
  EXPECT_EQ(body("D ", adjusted_company()), expected);
}

// A company without anything: blank dates and names, zero amounts, no refund and no payment,
// the flag of a result of 0.
TEST(PaymentDocument, OfAnEmptyCompany) {
  const std::string expected = std::string("0") + "2022" + " " + "0A" + blanks(6) + blanks(6) + blanks(9) +
                               blanks(80) + z(4) + " " + z(1) + "0" + blanks(34) + blanks(11) + " " + z(1) +
                               blanks(34) + z(5) + "1" + blanks(137);
  EXPECT_EQ(body("D ", Company{}), expected);
}

// Sections that are short (ten values) or hold negative amounts still give each page its
// length; the rate of -1.25 % is written N125.
TEST(TaxPages, ShortSectionsAndNegativeAmountsKeepTheLengths) {
  Company c;
  for (const char* code : {"A1", "A2", "A3", "A4", "A5", "A6", "L1", "L2", "L4", "L5", "L7"})
    c.data[code] = {store::Values(10, -1.25)};
  c.ws.M_REGTRIBU = "4";
  c.texts["BA"] = {"ES"};
  for (const char* code : {"12", "13", "62", "63", "64", "65", "66", "14", "4B", "2B", "D "}) body(code, c);
}

}  // namespace
