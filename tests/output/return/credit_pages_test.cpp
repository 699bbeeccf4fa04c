// The credit and special-regime pages of the internet file: the two allocation rules and the
// joint-taxation split on their own, and the bodies of pages "15" to "19" and "21" to "26",
// byte for byte as worked out by hand from each page's field table and the test companies.

#include <gtest/gtest.h>

#include "output/return/page_bodies.h"

#include <string>
#include <vector>

#include "output/return/allocation.h"
#include "output/return/credit_companies.h"
#include "output/return/joint_split.h"
#include "output/return/tax_pages.h"

namespace {

using testing_return::body;
using testing_return::sheets_of;

using output::ret::Allocation;
using output::ret::Company;
using output::ret::FieldWriter;
using output::ret::Sheets;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }
std::string padded(const std::string& s, int width) { return s + blanks(width - static_cast<int>(s.size())); }
// An amount field from its cents worked out by hand: the digits padded with "0" to 17; a
// negative one "N" and the digits padded to 16.
std::string amount(const std::string& cents) { return zeros(17 - static_cast<int>(cents.size())) + cents; }
std::string negative(const std::string& cents) { return "N" + zeros(16 - static_cast<int>(cents.size())) + cents; }
// A zero amount.
const std::string Z = zeros(17);
std::string times(int n, const std::string& s) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}
// A line of three amounts: pending, applied, remaining.
std::string row(const std::string& p, const std::string& a, const std::string& r) { return amount(p) + amount(a) + amount(r); }
// An empty line of three amounts.
const std::string kNoLine = zeros(51);


// ---- The allocation rules ----------------------------------------------------------------

struct RuleCase {
  const char* what;
  char rule;  // 'A' or 'B'
  std::vector<double> pending;
  double limit;
  double before;  // rule B: the applied-so-far the lines start from
  std::vector<Allocation> expected;
};

TEST(CreditAllocation, RulesAAndBLineByLine) {
  const RuleCase cases[] = {
      // V = 10,000: 6,000 fits (V 4,000); 0 takes nothing; 7,000 takes the 4,000 left.
      {"A, limit cut", 'A', {6000, 0, 7000}, 10000, 0, {{6000, 6000, 0}, {0, 0, 0}, {7000, 4000, 3000}}},
      // V = 5,000: 3,000 (V 2,000), 2,000 consumes it exactly (V 0), 500 gets nothing.
      {"A, limit exactly consumed", 'A', {3000, 2000, 500}, 5000, 0, {{3000, 3000, 0}, {2000, 2000, 0}, {500, 0, 500}}},
      // -200 takes nothing, keeps -200 and leaves V = 500 for the next line: 1,000 takes 500.
      {"A, negative line", 'A', {-200, 1000}, 500, 0, {{-200, 0, -200}, {1000, 500, 500}}},
      // A negative limit is no limit left: V becomes 0.
      {"A, negative limit", 'A', {100}, -50, 0, {{100, 0, 100}}},
      // L = 5,000: 3,000 (S 3,000); 3,000 + 4,000 reaches L: 2,000; S = L: the third gets 0.
      {"B, limit reached", 'B', {3000, 4000, 1000}, 5000, 0, {{3000, 3000, 0}, {4000, 2000, 2000}, {1000, 0, 1000}}},
      // 2,000 + 3,000 = L exactly: the second line takes all of it, the third nothing.
      {"B, limit exactly consumed", 'B', {2000, 3000, 100}, 5000, 0, {{2000, 2000, 0}, {3000, 3000, 0}, {100, 0, 100}}},
      // -300 and 0 take nothing and leave S at 0: 800 takes the 500 of L.
      {"B, negative and zero lines", 'B', {-300, 0, 800}, 500, 0, {{-300, 0, -300}, {0, 0, 0}, {800, 500, 300}}},
      // Continuing from S = 4,500 against L = 5,000: 500 left.
      {"B, continued", 'B', {1000}, 5000, 4500, {{1000, 500, 500}}},
      // Continuing from S = 6,000, already beyond L: nothing.
      {"B, continued past the limit", 'B', {1000}, 5000, 6000, {{1000, 0, 1000}}},
  };
  for (const RuleCase& t : cases) {
    const std::vector<Allocation> got = t.rule == 'A' ? output::ret::allocate_in_order(t.pending, t.limit)
                                                      : output::ret::allocate_to_total(t.pending, t.limit, t.before);
    ASSERT_EQ(got.size(), t.expected.size()) << t.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].pending, t.expected[i].pending) << t.what << " line " << i + 1;
      EXPECT_DOUBLE_EQ(got[i].applied, t.expected[i].applied) << t.what << " line " << i + 1;
      EXPECT_DOUBLE_EQ(got[i].remaining, t.expected[i].remaining) << t.what << " line " << i + 1;
    }
  }
  // The applied-so-far after the continued case: 4,500 + 500.
  EXPECT_DOUBLE_EQ(output::ret::applied_after(output::ret::allocate_to_total({1000}, 5000, 4500), 4500), 5000);
}

// ---- The joint-taxation split ------------------------------------------------------------

TEST(JointSplit, ForalPartSharedWithTheRoundingRestToTheFourth) {
  struct Case {
    const char* what;
    std::vector<double> percents;  // "TR" values 9-12, times 100
    double foral;                  // "L5" value 4
    double share, fourth;          // slots 1, 11, 21 and slot 31
  };
  const Case cases[] = {
      // 1 % each of three: 100.00 x 1 / 3 = 33.333 -> 33.33; the fourth 100.00 - 99.99 = 0.01.
      {"rest above", {100, 100, 100, 0}, 100.00, 33.33, 0.01},
      // 200.00 x 1 / 3 = 66.667 -> 66.67; the fourth 200.00 - 200.01 = -0.01.
      {"rest below", {100, 100, 100, 0}, 200.00, 66.67, -0.01},
      // No percentages: no shares, the fourth takes the whole.
      {"no percentages", {0, 0, 0, 0}, 100.00, 0, 100.00},
  };
  for (const Case& t : cases) {
    const store::Values tr = testing_return::values(
        {{9, t.percents[0]}, {10, t.percents[1]}, {11, t.percents[2]}, {12, t.percents[3]}});
    const store::Values l5 = testing_return::values({{4, t.foral}});
    const output::ret::JointSplit g = output::ret::F_GRUPO11(tr, l5, store::Values());
    EXPECT_DOUBLE_EQ(g(61), t.percents[0] / 100) << t.what;
    EXPECT_DOUBLE_EQ(g(65), (t.percents[0] + t.percents[1] + t.percents[2] + t.percents[3]) / 100) << t.what;
    EXPECT_DOUBLE_EQ(g(49), t.foral) << t.what;
    for (int k : {1, 11, 21}) {
      EXPECT_DOUBLE_EQ(g(k), t.share) << t.what << " slot " << k;
      // Nothing typed in the grid: the subtotal and the result are the share.
      EXPECT_DOUBLE_EQ(g(k + 4), t.share) << t.what << " slot " << k + 4;
      EXPECT_DOUBLE_EQ(g(k + 9), t.share) << t.what << " slot " << k + 9;
    }
    EXPECT_DOUBLE_EQ(g(31), t.fourth) << t.what;
  }
}

// ---- Bodies of a company without any of the sections -------------------------------------

TEST(CreditAndRegimePages, EmptyCompanyBodies) {
  const struct {
    const char* code;
    std::string expected;
  } cases[] = {
      // Every field of these pages is an amount or a run of zeros: 1853, 2127, 2096, 2482, 2992.
      {"15", zeros(1853)},
      {"5B", zeros(2127)},
      {"16", zeros(2096)},
      {"6B", zeros(2482)},
      {"17", zeros(2992)},
      // 54 blanks, then 35 empty lines (1785) and 918 zeros.
      {"18", blanks(54) + zeros(1785 + 918)},
      {"8B", zeros(2431)},
      {"8C", zeros(2584)},
      {"19", zeros(3332)},
      // No group: zero; twelve times 17 blanks; 34 + 20 zeros; five times 9 blanks; zero,
      // 72 zeros; 88 + 26 blanks.
      {"21", Z + blanks(204) + zeros(54) + blanks(45) + Z + zeros(72) + blanks(114)},
      // Not a cooperative: every field an amount or zeros.
      {"22", zeros(2329)},
      // Five empty operations: 99 blanks and 8 + 8 + 51 zeros.
      {"23", times(5, blanks(99) + zeros(67))},
      // Kind "1", no residents: 7 zeros; five zero amounts; no base: 88 + 51 zeros; three zero
      // amounts; ten empty member rows.
      {"24", zeros(7) + zeros(85) + zeros(139) + zeros(51) + times(10, blanks(9) + "0" + blanks(38) + zeros(24))},
      {"26", zeros(2439)},
  };
  for (const auto& t : cases) {
    const std::string got = body(t.code, Company{});
    EXPECT_EQ(got.size(), t.expected.size()) << t.code;
    EXPECT_EQ(got, t.expected) << t.code;
  }
}

// ---- The credit pages of the credit company -----------------------------------------------

TEST(CreditPages, Page15NegativeBases) {
  const std::string expected =
      zeros(153) +
      // L = "A6" value 25 = 10,000.00. Line 1 6,000.00 fits (V 4,000.00); line 2 is 0: empty;
      // line 3 7,000.00 takes the 4,000.00 left, 3,000.00 remain; line 4 -500.00: empty.
      row("600000", "600000", "0") + kNoLine + row("700000", "400000", "300000") + kNoLine +
      // Lines 5-23 empty.
      times(19, kNoLine) +
      // Totals 13,000.00 / 10,000.00 / 3,000.00 (the negative line left out).
      row("1300000", "1000000", "300000") +
      // "A6" value 40 = -250.00: 250.00 twice; 442 zeros.
      amount("25000") + amount("25000") + zeros(442);
  EXPECT_EQ(body("15", testing_return::credit_company()), expected);
}

TEST(CreditPages, Page5BDoubleTaxationCredits) {
  const std::string no_credit = Z + "0000" + kNoLine;  // origin, percentage, three amounts
  const std::string expected =
      // "D7" 1-7, L = value 39 = 1,700.00: line 1 10,000.00 at 15.00 % ("1500"), 1,500.00 fits
      // (V 200.00); line 2 4,000.00 at 10.00 %, 400.00 takes 200.00, 200.00 remain.
      amount("1000000") + "1500" + row("150000", "150000", "0") +
      amount("400000") + "1000" + row("40000", "20000", "20000") + times(5, no_credit) +
      // Sums: origin 14,000.00, pending 1,900.00, applied 1,700.00, remaining 200.00;
      // value 30 = 25.00 x 10000 = 250000.
      amount("1400000") + row("190000", "170000", "20000") + "0250000" +
      zeros(216) +
      // "D7" 40-43, L = value 55 = 0: line 40 2,000.00 at 5.00 % (value 50), 100.00 (value 45)
      // all remaining; 72 zeros; sums; value 54 = 5.00 x 10000 = 50000.
      amount("200000") + "0500" + row("10000", "0", "10000") + times(3, no_credit) + zeros(72) +
      amount("200000") + row("10000", "0", "10000") + "0050000" +
      // Value 44 300.00 against value 56 120.00: 120.00 applied, 180.00 remain; twice.
      row("30000", "12000", "18000") + row("30000", "12000", "18000") +
      zeros(144) +
      // "D8" 1-8, L = value 39 = 1,100.00: line 1 8,000.00 at 12.50 % (value 27), 1,000.00
      // (value 15) fits (V 100.00); line 2 3,000.00 at 10.00 %, 300.00 takes 100.00; a zero
      // for the remaining.
      amount("800000") + "1250" + amount("100000") + amount("100000") + Z +
      amount("300000") + "1000" + amount("30000") + amount("10000") + Z + times(6, no_credit) +
      // Sums: 11,000.00, 1,300.00, 1,100.00 and a zero; value 38 = 3.00 x 10000.
      amount("1100000") + row("130000", "110000", "0") + "0030000";
  EXPECT_EQ(body("5B", testing_return::credit_company()), expected);
}

TEST(CreditPages, Page16CreditsII) {
  const std::string expected =
      zeros(216) +
      // "D8" 9-12, L = value 40 = 60.00: line 9 500.00 at 20.00 % (value 35), 100.00 (value
      // 23) takes 60.00; lines 10, 11 empty; line 12's percentage is value 38, 3.00.
      amount("50000") + "2000" + row("10000", "6000", "4000") + times(2, Z + "0000" + kNoLine) +
      Z + "0300" + kNoLine + zeros(72) +
      amount("50000") + row("10000", "6000", "4000") + "0030000" +
      // Values 13 250.00 and 14 150.00 against value 41 300.00: 250.00 fits (V 50.00), 150.00
      // takes 50.00. Sums 400.00 / 300.00 / 100.00.
      row("25000", "25000", "0") + row("15000", "5000", "10000") + row("40000", "30000", "10000") +
      zeros(34 + 51 + 51) +
      // "D3" 14-27, applied values 44-57: 1,200.00 / 1,000.00 / 200.00; 50.00 / 50.00 / 0;
      // twelve empty lines; sums 1,250.00 / 1,050.00 / 200.00.
      row("120000", "100000", "20000") + row("5000", "5000", "0") + times(12, kNoLine) +
      row("125000", "105000", "20000") +
      // "D1" 2-8, rule B, L = value 36 = 5,000.00: line 2 3,000.00 all applied (S 3,000.00),
      // no remaining field; line 3 4,000.00 reaches L: 2,000.00, 2,000.00 remain; line 4
      // -100.00 takes nothing; lines 5-8 empty.
      amount("300000") + amount("300000") + row("400000", "200000", "200000") +
      negative("10000") + Z + negative("10000") + times(4, kNoLine) +
      // Sums over lines 2-8: 6,900.00 / 5,000.00 / 0 + 2,000.00 - 100.00 = 1,900.00.
      row("690000", "500000", "190000");
  EXPECT_EQ(body("16", testing_return::credit_company()), expected);
}

TEST(CreditPages, Page6BCreditsWithTheirOwnLimits) {
  const std::string expected =
      zeros(459) +
      // Line 1 2,000.00, applied value 25 1,500.00, 500.00 left.
      row("200000", "150000", "50000") +
      // Lines 2, 3, 51 zeros, line 4, 51 zeros, lines 5, 6, 7, 51 zeros: nine empty blocks.
      times(9, kNoLine) +
      // Lines 8-22 are one group served by rule B against value 32, 900.00: line 8 600.00 takes
      // all of it (S 600.00).
      row("60000", "60000", "0") +
      zeros(34 + 408) +
      // Line 9 500.00: S + P = 1,100.00 reaches 900.00, it takes 300.00 (S 900.00), 200.00 left;
      // line 10 700.00 takes nothing.
      row("50000", "30000", "20000") + row("70000", "0", "70000") +
      // Lines 11-22 empty with 51 zeros before 18, 19 and 22: fifteen blocks.
      times(15, kNoLine) +
      // Sums over lines 1-22: 2,000 + 600 + 500 + 700 = 3,800.00; 1,500 + 600 + 300 + 0 =
      // 2,400.00 (value 25 and value 32, each once); 500 + 0 + 200 + 700 = 1,400.00. 102 zeros.
      row("380000", "240000", "140000") + zeros(102);
  EXPECT_EQ(body("6B", testing_return::credit_company()), expected);
}

// The second group of credits is one allocation by rule B over "D1" lines 9-34 (L = 3,000.00)
// and then "D2" lines 1-51 (L = 4,000.00) continuing the same applied-so-far S:
//   D1  9  2,000.00  applied 2,000.00            S 2,000.00
//   D1 10  1,500.00  applied 1,000.00, left 500  S 3,000.00 = L
//   D1 34    700.00  applied 0, left 700.00
//   D2  1    600.00  applied 600.00              S 3,600.00
//   D2 15    300.00  applied 300.00              S 3,900.00
//   D2 16    250.00  applied 100.00, left 150.00 S 4,000.00 = L
//   D2 50     80.00  applied 0, left 80.00
//   D2 51     40.00  applied 0, left 40.00
TEST(CreditPages, Pages17And18And8BTheSecondGroup) {
  const Company c = testing_return::credit_company();
  const std::string page17 =
      zeros(34 + 357) +
      row("200000", "200000", "0") + row("150000", "100000", "50000") + zeros(102) +
      // Lines 11-33 empty (23) and 51 zeros after lines 16, 19, 22, 25, 28, 31 (6).
      times(29, kNoLine) +
      // Line 34, then 51 zeros.
      row("70000", "0", "70000") + zeros(51) +
      // "D2" line 1; lines 2, 3, 51 zeros, lines 4-14: fourteen empty blocks; line 15.
      row("60000", "60000", "0") + times(14, kNoLine) + row("30000", "30000", "0");
  EXPECT_EQ(body("17", c), page17);

  const std::string page18 =
      blanks(54) +
      // "D2" line 16; lines 17-49 empty (33); line 50; 918 zeros.
      row("25000", "10000", "15000") + times(33, kNoLine) + row("8000", "0", "8000") + zeros(918);
  EXPECT_EQ(body("18", c), page18);

  const std::string page8b =
      zeros(663) +
      // Line 51.
      row("4000", "0", "4000") +
      // Lines 16-51: 250 + 80 + 40 = 370.00 pending, 100.00 applied, 150 + 80 + 40 = 270.00 left.
      row("37000", "10000", "27000") +
      // Both sections: 2,000 + 1,500 + 700 + 600 + 300 + 250 + 80 + 40 = 5,470.00 pending;
      // 3,000.00 + 1,000.00 = 4,000.00 applied; 500 + 700 + 150 + 80 + 40 = 1,470.00 left.
      row("547000", "400000", "147000") + zeros(1615);
  EXPECT_EQ(body("8B", c), page8b);
}

TEST(CreditPages, Page8CCreditsWithoutLimit) {
  const std::string expected =
      // Line 1 900.00 / 900.00 (no remaining field); line 2 500.00 / 200.00 / 300.00; line 3
      // empty; line 4 empty and 51 zeros.
      amount("90000") + amount("90000") + row("50000", "20000", "30000") + kNoLine + kNoLine + zeros(51) +
      // Line 5 1,000.00 / 1,000.00 / 0 and 51 zeros; lines 6-12 empty, each with 51 zeros.
      row("100000", "100000", "0") + zeros(51) + times(7, kNoLine + zeros(51)) +
      // Lines 1-4: 1,400.00 / 1,100.00 / 300.00 (lines 2-4); lines 5-12: 1,000.00 / 1,000.00 / 0.
      row("140000", "110000", "30000") + row("100000", "100000", "0") + zeros(51) +
      // Lines 1-12: 2,400.00 / 2,100.00 / 300.00, before and after 1258 zeros; value 13 77.00.
      row("240000", "210000", "30000") + zeros(1258) + row("240000", "210000", "30000") + amount("7700");
  EXPECT_EQ(body("8C", testing_return::credit_company()), expected);
}

TEST(CreditPages, Page19CreditsAndAdjustmentTotals) {
  const std::string expected =
      zeros(1360) + times(12, zeros(68) + Z) +
      // "D2" 63-70, rule B, L = "L4" value 16 = 1,000.00: line 63 origin value 54 1,000.00,
      // 800.00 all applied (S 800.00); line 64 origin 500.00, 400.00 takes 200.00; a zero each.
      amount("100000") + row("80000", "80000", "0") + Z + amount("50000") + row("40000", "20000", "20000") + Z +
      times(6, zeros(85)) +
      // Sums: origin 1,500.00; 1,200.00 / 1,000.00 / 200.00.
      amount("150000") + row("120000", "100000", "20000") +
      // Increases: "A1" line 3 1,000.00 + "A2" line 16 300.00 + "A6" 15 10.00 + 18 20.00 =
      // 1,330.00 ("A1" line 2 left out). Decreases: "A1" line 3 200.00 + "A5" line 10 50.00 +
      // "A6" 16 1.00 + 27 2.00 + 28 3.00 = 256.00. Twice.
      times(2, zeros(34) + amount("133000") + amount("25600") + zeros(34));
  EXPECT_EQ(body("19", testing_return::credit_company()), expected);
}

// ---- The special regimes --------------------------------------------------------------------

TEST(RegimePages, Page21TaxGroup) {
  std::string ids;
  // The seven numbers of record 1 and the first five of record 2, in 15 and 2 blanks.
  for (int k = 1; k <= 7; ++k) ids += padded("A0000000" + std::to_string(k), 17);
  for (int k = 1; k <= 5; ++k) ids += padded("B0000000" + std::to_string(k), 17);
  const std::string expected =
      // Amount of record 1, 123,456.78.
      amount("12345678") + ids +
      // 34 zeros; amount of record 2, 1,234.56; its number 14 in 3.
      zeros(34) + amount("123456") + "014" +
      // Numbers 3 to 7 of record 2, in 9 each.
      "B00000003" + "B00000004" + "B00000005" + "B00000006" + "B00000007" +
      Z + zeros(72) + blanks(88) + blanks(26);
  EXPECT_EQ(body("21", testing_return::group_company()), expected);
}

TEST(RegimePages, Page22CanaryReserveAndCooperative) {
  const std::string expected =
      zeros(68) +
      // "D6" line 15: 5,000.00, 1,000.00, 500.00, zero, 5,000 - 1,000 - 500 = 3,500.00.
      amount("500000") + amount("100000") + amount("50000") + Z + amount("350000") +
      // Line 16: 2,000.00, nothing taken; lines 17, 18 empty.
      amount("200000") + Z + Z + Z + amount("200000") + zeros(85) + zeros(85) +
      // Line 19 without value 19: value 24 100.00, value 29 0, zero, 400 - 100 - 0 = 300.00.
      amount("10000") + Z + Z + amount("30000") +
      // Value 19 400.00, zero, value 15 5,000.00; lines 16-18: the value and what is left.
      amount("40000") + Z + amount("500000") + amount("200000") + amount("200000") + Z + Z + Z + Z +
      // Values 30 600.00, 31 250.00, 350.00.
      amount("60000") + amount("25000") + amount("35000") +
      // "CO" pairs (1, 5), (2, 6), (3, 7); 28, 29; 8.
      amount("800000") + amount("100000") + amount("50000") + amount("10000") + Z + Z +
      amount("3000") + amount("2000") + amount("100000") +
      // Pairs (9, 15) to (14, 20); 21, 22.
      amount("747000") + amount("188000") + amount("20000") + amount("5000") + amount("10000") + Z +
      Z + Z + Z + Z + Z + Z + amount("757000") + amount("193000") +
      // "D5" 1-20 against "L1" value 12 = 400.00: 300.00 fits (V 100.00); -50.00 empty; 200.00
      // takes 100.00; lines 4-20 empty. Sums 500.00 / 400.00 / 100.00.
      zeros(153) + row("30000", "30000", "0") + kNoLine + row("20000", "10000", "10000") + times(17, kNoLine) +
      row("50000", "40000", "10000") +
      // "L1" value 20 = -80.00: 80.00 twice.
      amount("8000") + amount("8000");
  EXPECT_EQ(body("22", testing_return::cooperative_company()), expected);
}

TEST(RegimePages, Page23Merger) {
  const std::string empty = blanks(99) + zeros(8) + zeros(8) + zeros(51);
  const std::string expected =
      // Kind, the two entities' numbers and names, the date 15-06-22 as 20220615 twice, the
      // amounts 50,000.00, 20,000.00 and 3,000.50; four empty operations.
      std::string("A") + "A12345678" + padded("ABSORBIDA, S.A.", 40) + "B87654321" + padded("ABSORBENTE, S.L.", 40) +
      "20220615" + "20220615" + amount("5000000") + amount("2000000") + amount("300050") + times(4, empty);
  EXPECT_EQ(body("23", testing_return::group_company()), expected);
}

TEST(RegimePages, Page24TransparentEntityInTwoSheets) {
  // A member row: tax number in 9, representative flag, type, residence ("R" or "X", written
  // for every kind of entity), name positions 11-35 in 34, province; 10,000.00 x 8.3333 / 100
  // = 833.33; 8.3333 x 10000.
  auto member = [](const std::string& nif, const std::string& rep, const std::string& type, const std::string& name,
                   const std::string& province, const std::string& cents, const std::string& percent,
                   const std::string& residence = "R") {
    return nif + rep + type + residence + padded(name, 34) + province + amount(cents) + percent;
  };
  const std::string empty_row = blanks(9) + "0" + blanks(38) + zeros(24);
  std::string members3to10;
  for (int i = 3; i <= 10; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    members3to10 += member("B000000" + n, "0", "F", "SOCIO " + n, "48", "83333", "0083333");
  }
  const std::string first =
      // M_RESITRAN 62.5 x 10000. "A1" value 1 1,000.00; zero; 500.00 - 200.00; 10,000.00 -
      // 1,000.00 + 400.00 = 9,400.00; 10,000.00.
      std::string("0625000") + amount("100000") + Z + amount("30000") + amount("940000") + amount("1000000") +
      // Base 10,000.00 above 0: "T2" line 5 1,200.00 at 12.00 % ("01200"), lines 6-8 empty;
      // "L2" 3-9: 100.00 + 50.00; "L4" value 7 25.00; zero.
      amount("120000") + "01200" + times(3, Z + "00000") + amount("15000") + amount("2500") + Z +
      // "L5" 2 + 21 = 2,300.00; "T2" 17 70.00 and 18 80.00.
      amount("230000") + amount("7000") + amount("8000") +
      // Member 1 represents the entity; its name cut to "TRANSPORTES UNIDOS DEL NO" (11-35).
      member("B11111111", "1", "J", "TRANSPORTES UNIDOS DEL NO", "28", "83333", "0083333") +
      // Member 2, province "00": no tax number.
      member(blanks(9), "0", "J", "FOREIGN PARTNER LTD", "00", "83333", "0083333", "X") + members3to10;
  const std::string second =
      // Further sheet: the entity's fields as zeros; members 11 and 12 (8.3337 %: 833.37);
      // eight empty rows.
      zeros(7 + 85 + 139 + 51) + member("B00000011", "0", "F", "SOCIO 11", "48", "83333", "0083333") +
      member("B00000012", "0", "F", "SOCIO 12", "48", "83337", "0083337") + times(8, empty_row);
  const std::vector<std::string> got = sheets_of("24", testing_return::transparent_company());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], first);
  EXPECT_EQ(got[1], second);
}

TEST(RegimePages, Page26JointTaxation) {
  // The split of the joint company, administrations 1-3 shares 100.00 x 1 / 3 = 33.33:
  //   row 1  33.33  33.33  33.33  0.01 (100 - 99.99)           100.00
  //   row 2  10.00  10.00   5.00  5.00 (30 - 25)                30.00
  //   row 5  23.33  23.33  28.33  -4.99 (70 - 74.99)            70.00
  //   row 6   2.00   3.00   0      1.00 (6 - 5)                  6.00
  //   row 8   0      0     -1.50   1.50 (0 + 1.50)               0
  //   row 10 25.33  26.33  26.83  -2.49 (76 - 78.49)            76.00
  const std::string expected =
      // "TR" 1,000,000.00 and 0; values 4-8; percentages 9-13 as stored.
      amount("100000000") + Z + amount("1000000") + amount("1000000") + amount("1000000") + Z + amount("97000000") +
      "00100" + "00100" + "00100" + "00000" + "09700" +
      amount("3333") + amount("3333") + amount("3333") + amount("1") + amount("10000") +
      amount("1000") + amount("1000") + amount("500") + amount("500") + amount("3000") + zeros(85) + zeros(85) +
      amount("2333") + amount("2333") + amount("2833") + negative("499") + amount("7000") +
      amount("200") + amount("300") + Z + amount("100") + amount("600") + zeros(85) +
      // Row 7 empty; 255 zeros.
      zeros(85) + zeros(255) +
      // Rows 5-7 together: 25.33, 26.33, 28.33, -3.99, 76.00.
      amount("2533") + amount("2633") + amount("2833") + negative("399") + amount("7600") +
      // Row 8, positive parts then the negative parts, the refunds of earlier returns, as
      // positive figures (their boxes have no sign): -1.50 of administration 3 is 1.50.
      Z + Z + Z + amount("150") + Z + Z + Z + amount("150") + Z + Z +
      amount("2533") + amount("2633") + amount("2683") + negative("249") + amount("7600") + zeros(1020);
  EXPECT_EQ(body("26", testing_return::joint_company()), expected);
}

TEST(RegimePages, Page24OfAnEntityOfKind4KeepsANegativeBase) {
  // Kind "4": no resident share on the page, the residence shown, and a negative base of
  // -1,000.00 kept: 50.0000 % of it is -500.00. The base is not above 0: 88 + 51 zeros.
  Company c = testing_return::small_company();
  c.ws.M_REGTRIBU = "3";
  c.ws.M_TIPOTRAN = "4";
  c.ws.M_RESITRAN = 50;
  c.data["A6"] = {testing_return::values({{40, -1000.00}})};
  c.texts["T1"] = {testing_return::member("B11111111", "SOCIO", "28", "J", "X", " ", " 50.0000")};
  const std::string expected =
      // Number 7 0; "A1" 1 zero; zero; 0 - 0; -1,000.00 - 0 + 0; -1,000.00.
      zeros(7) + Z + Z + Z + negative("100000") + negative("100000") + zeros(88) + zeros(51) +
      // "L5" 2 + 21 and "T2" 17, 18: zeros.
      Z + Z + Z +
      // The member: residence "X"; -1,000.00 x 50 / 100 = -500.00; 50.0000 x 10000 = 500000.
      "B11111111" + "0" + "J" + "X" + padded("SOCIO", 34) + "28" + negative("50000") + "0500000" +
      times(9, blanks(9) + "0" + blanks(38) + zeros(24));
  EXPECT_EQ(body("24", c), expected);
}

// Sections missing, records shorter than their layout, negative amounts where the form has no
// sign, a group or merger with one record only: every sheet keeps its page's length.
TEST(CreditAndRegimePages, BodiesKeepTheirLengthsWhateverTheData) {
  Company odd = testing_return::small_company();
  odd.ws.M_REGTRIBU = "4";
  odd.ws.M_TIPOTRAN = "3";
  odd.ws.M_REGGRUPO = "+";
  odd.ws.M_REGFUSIO = "+";
  for (const char* code : {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "CO", "TR", "L1", "L4", "L5", "L6"})
    odd.data[code] = {store::Values(3, -1.0)};
  odd.texts["GR"] = {"A0000000"};
  odd.texts["FU"] = {"B"};
  for (int i = 0; i < 25; ++i) odd.texts["T1"].push_back(testing_return::member("B1", "S", "00", "F", "R", " ", "-1"));
  const Company companies[] = {odd,
                               testing_return::credit_company(),
                               testing_return::joint_company(),
                               testing_return::transparent_company(),
                               testing_return::group_company(),
                               testing_return::cooperative_company()};
  for (const char* code : {"15", "5B", "16", "6B", "17", "18", "8B", "8C", "19", "21", "22", "23", "24", "26"})
    for (const Company& c : companies)
      for (const std::string& sheet : sheets_of(code, c))
        EXPECT_EQ(static_cast<int>(sheet.size()), output::ret::find_page(code)->body_length) << code;
  // 25 members: sheets of 10, 10 and 5.
  EXPECT_EQ(sheets_of("24", odd).size(), 3u);
}

}  // namespace
