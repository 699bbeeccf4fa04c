// The accounts pages of the internet file, byte for byte for the two test companies, worked
// out by hand from each page's field table; and the cases of the distribution of the result
// and of the limitation of financial expenses that the companies do not show.
//
// The full company fills slot k of every array with k x 1,000.01 (k x 100001 cents),
// negative when k is a multiple of 5. So a sum of slots is (the sum of the k, those that are
// multiples of 5 taken negative) x 100001 cents: that signed sum of the k is worked out by
// hand in the comment of each field. The small company has 50,000.00 in assets slot 1,
// 3,000.00 and 47,000.00 in equity slots 1 and 10, 47,000.00 in profit and loss slot 1 and
// 47,000.00 in distribution slots 1 and 10.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "output/return/companies.h"
#include "output/return/page_bodies.h"
#include "output/return/pages.h"

namespace {

using testing_return::body;

using output::ret::Company;
using output::ret::FieldWriter;
using output::ret::Sheets;

std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

// An amount field worked out in cents: 17 digits, or "N" and 16 digits when negative.
std::string a(long long cents) {
  const std::string d = std::to_string(cents < 0 ? -cents : cents);
  const int n = static_cast<int>(d.size());
  return cents < 0 ? "N" + zeros(16 - n) + d : zeros(17 - n) + d;
}
// `n` amounts of 0.
std::string z(int n) { return zeros(17 * n); }

// 1,000.01 in cents: slot k of the full company is k x K, negative for the multiples of 5.
constexpr long long K = 100001;


struct Golden {
  const char* code;
  bool full;  // the full company, else the small one
  std::string expected;
};

// ---- Balance sheet --------------------------------------------------------------------------

TEST(AccountsPages, BalanceSheet) {
  const Golden cases[] = {
      {"3 ", false,
       // 1: sum 1-10 = slot 1; 2: 1 + 2; 3-5; 6: slot 1; then nothing until 50.
       a(5000000) + a(5000000) + z(3) + a(5000000) + z(44)},
      {"3 ", true,
       // 1: sum 1-10 = 55 - 2 x (5 + 10) = 25. 2: 1 + 2 = 3. 3-5 zero. 6: 1.
       a(25 * K) + a(3 * K) + z(3) + a(1 * K) +
           // 7-10 zero. 11: 2. 12: 3. 13-15 zero. 16: 4. 17-18 zero.
           z(4) + a(2 * K) + a(3 * K) + z(3) + a(4 * K) + z(2) +
           // 19: 5 + 6 = -5 + 6 = 1. 20: -5. 21-25 zero. 26: 6.
           a(1 * K) + a(-5 * K) + z(5) + a(6 * K) +
           // 27: 7 + 8 = 15. 28: 7. 29-33 zero. 34: 8. 35: 9. 36: -10.
           a(15 * K) + a(7 * K) + z(5) + a(8 * K) + a(9 * K) + a(-10 * K) +
           // 37: sum 11-21 = 176 - 2 x (15 + 20) = 106. 38 zero. 39: 11. 40-50 zero.
           a(106 * K) + z(1) + a(11 * K) + z(11)},
      {"4 ", false,
       // 1-31: slots 12 to 21 are empty. 32: sum 1-21 = slot 1 = 50,000.00.
       z(31) + a(5000000)},
      {"4 ", true,
       // 1: 12 + 13 + 14 - 15 = 24. 2: 12 + 13 = 25. 3: 12. 4: 13. 5-9 zero. 10: 14. 11: -15.
       a(24 * K) + a(25 * K) + a(12 * K) + a(13 * K) + z(5) + a(14 * K) + a(-15 * K) +
           // 12: 16 + 17 = 33. 13: 16. 14-18 zero. 19: 17.
           a(33 * K) + a(16 * K) + z(5) + a(17 * K) +
           // 20: 18 + 19 = 37. 21: 18. 22-26 zero. 27: 19. 28: -20. 29: 21. 30-31 zero.
           a(37 * K) + a(18 * K) + z(5) + a(19 * K) + a(-20 * K) + a(21 * K) + z(2) +
           // 32: sum 1-21 = 231 - 2 x (5 + 10 + 15 + 20) = 131.
           a(131 * K)},
      {"5 ", false,
       // 1: sum 1-13 = 3,000.00 + 47,000.00. 2: sum 1-11 + 33, the same. 3: 1 + 2 = 3,000.00.
       // 4: slot 1. 5-18 zero. 19: slot 10 = 47,000.00. 20-47 zero.
       a(5000000) + a(5000000) + a(300000) + a(300000) + z(14) + a(4700000) + z(28)},
      {"5 ", true,
       // 1: sum 1-13 = 91 - 2 x (5 + 10) = 61. 2: sum 1-11 = 66 - 30 = 36, plus 33: 69.
       // 3: 1 + 2 = 3. 4: 1. 5: 2. 6: 3.
       a(61 * K) + a(69 * K) + a(3 * K) + a(1 * K) + a(2 * K) + a(3 * K) +
           // 7: 4 - 5 + 6 + 33 = 38. 8 zero. 9: 6. 10 zero. 11: 4. 12: -5. 13: 33.
           a(38 * K) + z(1) + a(6 * K) + z(1) + a(4 * K) + a(-5 * K) + a(33 * K) +
           // 14: 7. 15: 8. 16-17 zero. 18: 9. 19: -10. 20: 11. 21-27 zero. 28: 12. 29: 13.
           a(7 * K) + a(8 * K) + z(2) + a(9 * K) + a(-10 * K) + a(11 * K) + z(7) + a(12 * K) + a(13 * K) +
           // 30: sum 14-22 = 162 - 2 x (15 + 20) = 92. 31: 14. 32-35 zero.
           a(92 * K) + a(14 * K) + z(4) +
           // 36: -15 + 16 + 17 = 18. 37 zero. 38: -15. 39: 16. 40-41 zero.
           a(18 * K) + z(1) + a(-15 * K) + a(16 * K) + z(2) +
           // 42 to 47: 17, 18, 19, -20, 21, 22.
           a(17 * K) + a(18 * K) + a(19 * K) + a(-20 * K) + a(21 * K) + a(22 * K)},
      {"6 ", false,
       // 1-26: slots 23 to 32 are empty. 27: sum 1-33 = 3,000.00 + 47,000.00.
       z(26) + a(5000000)},
      {"6 ", true,
       // 1: sum 23-32 = 275 - 2 x (25 + 30) = 165. 2 zero. 3: 23. 4-5 zero.
       a(165 * K) + z(1) + a(23 * K) + z(2) +
           // 6: 24 - 25 + 26 = 25. 7 zero. 8: 24. 9: -25. 10-11 zero. 12: 26. 13: 27.
           a(25 * K) + z(1) + a(24 * K) + a(-25 * K) + z(2) + a(26 * K) + a(27 * K) +
           // 14: 28 + 29 - 30 = 27. 15: 28 + 29 = 57. 16: 28. 17: 29. 18-23 zero.
           a(27 * K) + a(57 * K) + a(28 * K) + a(29 * K) + z(6) +
           // 24: -30. 25: 31. 26: 32.
           a(-30 * K) + a(31 * K) + a(32 * K) +
           // 27: sum 1-33 = 561 - 2 x (5 + 10 + ... + 30 = 105) = 351; slot 33 counts here.
           a(351 * K)},
  };
  for (const Golden& g : cases)
    EXPECT_EQ(body(g.code, g.full ? testing_return::full_company() : testing_return::small_company()), g.expected)
        << "page " << g.code << (g.full ? " full" : " small");
}

// ---- Profit and loss ----------------------------------------------------------------------

TEST(AccountsPages, ProfitAndLoss) {
  const Golden cases[] = {
      {"7 ", false,
       // 1: slot 1 = 47,000.00. 2-53 zero. 54: sum 1-32 = 47,000.00.
       a(4700000) + z(52) + a(4700000)},
      {"7 ", true,
       // 1: 1. 2-8 zero. 9: 2. 10: 3.
       a(1 * K) + z(7) + a(2 * K) + a(3 * K) +
           // 11: 4 - 5 + 6 + 7 + 8 + 9 = 29. 12: 4 - 5 = -1. 13: 4. 14: -5.
           a(29 * K) + a(-1 * K) + a(4 * K) + a(-5 * K) +
           // 15: 6 + 7 = 13. 16: 6. 17: 7. 18: 8. 19: 9.
           a(13 * K) + a(6 * K) + a(7 * K) + a(8 * K) + a(9 * K) +
           // 20: -10 + 11 + 12 = 13. 21: -10 + 11 = 1. 22: -10. 23: 11. 24: 12.
           a(13 * K) + a(1 * K) + a(-10 * K) + a(11 * K) + a(12 * K) +
           // 25: sum 13-19 = 112 - 2 x 15 = 82. 26-32: 13, 14, -15, 16, 17, 18, 19.
           a(82 * K) + a(13 * K) + a(14 * K) + a(-15 * K) + a(16 * K) + a(17 * K) + a(18 * K) + a(19 * K) +
           // 33: sum 20-24 = -20 + 21 + 22 + 23 + 24 = 70. 34: -20 + 21 = 1.
           a(70 * K) + a(1 * K) +
           // 35-39: -20, 21, 22, 23, 24. 40 zero. 41-43: -25, 26, 27.
           a(-20 * K) + a(21 * K) + a(22 * K) + a(23 * K) + a(24 * K) + z(1) + a(-25 * K) + a(26 * K) + a(27 * K) +
           // 44: sum 28-31 = 28 + 29 - 30 + 31 = 58. 45: 28 + 29 = 57. 46: 28. 47: 29.
           a(58 * K) + a(57 * K) + a(28 * K) + a(29 * K) +
           // 48: -30 + 31 = 1. 49: -30. 50: 31. 51-52 zero. 53: 32.
           a(1 * K) + a(-30 * K) + a(31 * K) + z(2) + a(32 * K) +
           // 54: sum 1-32 = 528 - 2 x (5 + 10 + ... + 30 = 105) = 318.
           a(318 * K)},
      {"8 ", false,
       // 1-32: slots 33 to 53 are empty. 33: sum 1-53 = 47,000.00. 34: slot 54 empty.
       // 35: sum 1-54. 36 zero. 37: sum 1-54.
       z(32) + a(4700000) + z(1) + a(4700000) + z(1) + a(4700000)},
      {"8 ", true,
       // 1: sum 33-37 = 33 + 34 - 35 + 36 + 37 = 105. 2: 33 + 34 = 67. 3, 4: 33, 34.
       a(105 * K) + a(67 * K) + a(33 * K) + a(34 * K) +
           // 5: -35 + 36 = 1. 6, 7: -35, 36. 8: 37.
           a(1 * K) + a(-35 * K) + a(36 * K) + a(37 * K) +
           // 9: 38 + 39 - 40 = 37. 10-13: 38, 39, -40, 41. 14-15 zero. 16: 42.
           a(37 * K) + a(38 * K) + a(39 * K) + a(-40 * K) + a(41 * K) + z(2) + a(42 * K) +
           // 17: sum 43-50 = 43 + 44 - 45 + 46 + 47 + 48 + 49 - 50 = 182.
           a(182 * K) +
           // 18: 43 + 44 - 45 + 46 = 88. 19-22: 43, 44, -45, 46.
           a(88 * K) + a(43 * K) + a(44 * K) + a(-45 * K) + a(46 * K) +
           // 23: 47 + 48 + 49 - 50 = 94. 24-27: 47, 48, 49, -50.
           a(94 * K) + a(47 * K) + a(48 * K) + a(49 * K) + a(-50 * K) +
           // 28: 51 + 52 + 53 = 156. 29-31: 51, 52, 53.
           a(156 * K) + a(51 * K) + a(52 * K) + a(53 * K) +
           // 32: sum 33-53 = 903 - 2 x (35 + 40 + 45 + 50) = 563.
           a(563 * K) +
           // 33: sum 1-53 = 318 (sum 1-32) + 563 = 881. 34: 54.
           a(881 * K) + a(54 * K) +
           // 35: sum 1-54 = 881 + 54 = 935. 36 zero. 37: 935.
           a(935 * K) + z(1) + a(935 * K)},
  };
  for (const Golden& g : cases)
    EXPECT_EQ(body(g.code, g.full ? testing_return::full_company() : testing_return::small_company()), g.expected)
        << "page " << g.code << (g.full ? " full" : " small");
}

// ---- Statement of changes in equity -------------------------------------------------------

// The full company's "EC" holds in value n of record r: r x 100 + n + n/100, that is
// r x 10000 + 101 n cents. The matrix M takes values 1-60 of record 3 (M m = 30000 + 101 m)
// and values 1-50 of record 4 (M m = 40000 + 101 (m - 60)); cell (r, c) is M r + 10 c.
long long m(int k) { return k <= 60 ? 30000 + 101LL * k : 40000 + 101LL * (k - 60); }
long long cell(int r, int c) { return m(r + 10 * c); }
// Column c summed over rows a to b; the total of rows a to b (all eleven columns).
long long column(int first, int last, int c) {
  long long s = 0;
  for (int r = first; r <= last; ++r) s += cell(r, c);
  return s;
}
long long total(int first, int last) {
  long long s = 0;
  for (int c = 0; c <= 10; ++c) s += column(first, last, c);
  return s;
}
// A row (first == last) or a subtotal on page "10": columns 0 to 6.
std::string left(int first, int last) {
  std::string s;
  for (int c = 0; c <= 6; ++c) s += a(column(first, last, c));
  return s;
}

TEST(AccountsPages, ChangesInEquityOfTheFullCompany) {
  // A spot check of the matrix: M 1 = value 1 of record 3 = 301.01; M 61 = value 1 of record
  // 4 = 401.01; M 110 = value 50 of record 4 = 450.50. Row 1's total: values 1, 11, 21, 31,
  // 41, 51 of record 3 = 301.01 + 311.11 + 321.21 + 331.31 + 341.41 + 351.51 = 1,957.56,
  // and values 1, 11, 21, 31, 41 of record 4 = 401.01 + 411.11 + 421.21 + 431.31 + 441.41
  // = 2,106.05: 4,063.61. All 110: record 3, 60 x 300 + 1,830 + 18.30 = 19,848.30; record 4,
  // 50 x 400 + 1,275 + 12.75 = 21,287.75: 41,136.05.
  ASSERT_EQ(cell(1, 0), 30101);
  ASSERT_EQ(cell(1, 6), 40101);
  ASSERT_EQ(cell(10, 10), 45050);
  ASSERT_EQ(total(1, 1), 406361);
  ASSERT_EQ(total(1, 10), 4113605);

  // Page "10": row 1, 2, 3, subtotal 1-3, a zero block of 119, row 4, subtotal 5-6, rows 5
  // and 6, subtotal 7-9, rows 7 and 8, four zero blocks, rows 9 and 10, 119 zeros, row 10
  // again, subtotal 1-10.
  const std::string page10 = left(1, 1) + left(2, 2) + left(3, 3) + left(1, 3) + zeros(119) + left(4, 4) +
                             left(5, 6) + left(5, 5) + left(6, 6) + left(7, 9) + left(7, 7) + left(8, 8) +
                             zeros(4 * 119) + left(9, 9) + left(10, 10) + zeros(119) + left(10, 10) + left(1, 10);
  ASSERT_EQ(page10.size(), 2499u);
  const std::string full10 = body("10", testing_return::full_company());
  EXPECT_EQ(full10, page10);
  EXPECT_EQ(full10.substr(0, 17), "00000000000030101") << "M 1";

  // Page "11": columns 7 and 8, 34 zeros on rows 1-3 and 7-10 and on the subtotals 1-3, 7-9
  // and 1-10, columns 9 and 10, the total of the row; zero blocks of 102.
  auto right = [](int first, int last, bool with_zeros) {
    return a(column(first, last, 7)) + a(column(first, last, 8)) + (with_zeros ? zeros(34) : "") +
           a(column(first, last, 9)) + a(column(first, last, 10)) + a(total(first, last));
  };
  const std::string page11 = right(1, 1, true) + right(2, 2, true) + right(3, 3, true) + right(1, 3, true) +
                             zeros(102) + right(4, 4, false) + right(5, 6, false) + right(5, 5, false) +
                             right(6, 6, false) + right(7, 9, true) + right(7, 7, true) + right(8, 8, true) +
                             zeros(4 * 102) + right(9, 9, true) + right(10, 10, true) + zeros(119) +
                             right(10, 10, true) + right(1, 10, true);
  ASSERT_EQ(page11.size(), 2278u);
  const std::string full11 = body("11", testing_return::full_company());
  EXPECT_EQ(full11, page11);
  // Its first amount is row 1 column 7, M 71 = value 11 of record 4 = 411.11; its last, the
  // total of the whole statement.
  EXPECT_EQ(full11.substr(0, 17), "00000000000041111");
  EXPECT_EQ(full11.substr(2278 - 17), "00000000004113605");
}

TEST(AccountsPages, ChangesInEquityWithoutTheSectionAreZeros) {
  // The small company has no "EC": every field of both pages is a zero.
  EXPECT_EQ(body("10", testing_return::small_company()), zeros(2499));
  EXPECT_EQ(body("11", testing_return::small_company()), zeros(2278));
}

// ---- Distribution of the result -----------------------------------------------------------

TEST(AccountsPages, DistributionOfTheResult) {
  const Golden cases[] = {
      {"2D", false,
       // 1-3: p(1) = 47,000.00, p(2), p(3). 4: S = 47,000.00. 5-8: p(4) + p(5) + p(6) and
       // each. 9, 10: p(7), p(8). 11 zero. 12, 13: p(9), p(10) = 47,000.00. 14 zero.
       a(4700000) + z(2) + a(4700000) + z(4) + z(2) + z(1) + z(1) + a(4700000) + z(1) +
           // 15: S - (p(4) + ... + p(11)) = 47,000.00 - 47,000.00 = 0. 16: p(11). 17: S.
           z(1) + z(1) + a(4700000) + zeros(1071)},
      {"2D", true,
       // 1-3: 1, 2, 3. 4: S = 6. 5: p(4) + p(5) + p(6) = 4 + 0 (slot 5 is negative) + 6 = 10.
       a(1 * K) + a(2 * K) + a(3 * K) + a(6 * K) + a(10 * K) +
           // 6-8: 4, 0, 6. 9, 10: 7, 8. 11 zero. 12, 13: 9, 0 (slot 10 negative). 14 zero.
           a(4 * K) + z(1) + a(6 * K) + a(7 * K) + a(8 * K) + z(1) + a(9 * K) + z(1) + z(1) +
           // 15: 6 - (4 + 0 + 6 + 7 + 8 + 9 + 0 + 11 = 45) is negative: 0. 16: 11. 17: S = 6.
           z(1) + a(11 * K) + a(6 * K) + zeros(1071)},
  };
  for (const Golden& g : cases)
    EXPECT_EQ(body(g.code, g.full ? testing_return::full_company() : testing_return::small_company()), g.expected)
        << "page " << g.code << (g.full ? " full" : " small");
}

TEST(AccountsPages, WhatIsLeftToDistribute) {
  // Field 15 of page "2D" (offset 14 x 17): S - (p(4) + ... + p(11)), 0 when negative; a
  // negative slot counts as 0 in S and in what is applied.
  struct Case {
    std::vector<double> dist;  // slots 1, 2, ...
    long long left;            // cents
  };
  const Case cases[] = {
      // S = 1,000.00 + 200.50 = 1,200.50; applied 300.00 + 200.25 = 500.25: 700.25 left.
      {{1000.00, 200.50, 0, 300.00, 0, 0, 0, 0, 0, 0, 200.25}, 70025},
      // Slot 2 negative: S = 1,000.00; slot 4 negative: applied 250.00 (slot 7): 750.00.
      {{1000.00, -400.00, 0, -100.00, 0, 0, 250.00}, 75000},
      // Everything applied: 0. More applied than S: 0, not negative.
      {{500.00, 0, 0, 0, 0, 0, 0, 0, 0, 500.00}, 0},
      {{500.00, 0, 0, 0, 0, 0, 0, 0, 0, 900.00}, 0},
  };
  for (const Case& k : cases) {
    Company c;
    for (std::size_t i = 0; i < k.dist.size(); ++i) c.ws.A_DIST1[i] = k.dist[i];
    EXPECT_EQ(body("2D", c).substr(14 * 17, 17), a(k.left)) << k.dist[0] << " " << k.dist[1];
  }
}

// ---- Limitation of financial expenses -----------------------------------------------------

TEST(AccountsPages, LimitationOfFinancialExpensesOfTheCompanies) {
  // The small company: no financial items, E = 0; P = slot 1 = 47,000.00, L = 30 % =
  // 14,100.00; the triples L, E, L - E.
  const std::string triple_small = a(1410000) + z(1) + a(1410000);
  const std::string small =
      // 85 zeros; -(38 + 39 + 40) twice (0 when below 0); 35 + 36; E; L; sum 1-32; 25; 26; 28 + ... + 31;
      // 33 + 34; zero; E.
      zeros(85) + z(2) + z(1) + z(1) + a(1410000) + a(4700000) + z(4) + z(1) + z(1) +
      // 68 + 153 + 680 zeros; E; 34 + 34 zeros; E; 34 + 34 zeros; five times 51 zeros.
      zeros(68 + 153 + 680) + z(1) + zeros(68) + z(1) + zeros(68) + zeros(5 * 51) + triple_small + triple_small;
  EXPECT_EQ(body("20", testing_return::small_company()), small);

  // The full company: -(38 + 39 - 40) = -37. E = 37 - (34 + 36 = 70) is negative: 0.
  // P = sum 1-32 (318) - (-25 + 26 + 28 + 29 - 30 + 31 = 59) + 33 + 37 = 329, that is
  // 32,900,329 cents; L = 30 % = 9,870,098.7 cents, rounded 9,870,099 (98,700.99).
  const long long l = 9870099;
  const std::string triple_full = a(l) + z(1) + a(l);
  const std::string full =
      // 85 zeros; the expenses -(38 + 39 + 40) are -37, an income: [01245] and [01246] have no
      // sign, 0 twice; -35 + 36 = 1; E = 0; L; sum 1-32 = 318; -25; 26;
      // 28 + 29 - 30 + 31 = 58; 33 + 34 = 67; zero; E = 0.
      zeros(85) + z(1) + z(1) + a(1 * K) + z(1) + a(l) + a(318 * K) + a(-25 * K) + a(26 * K) +
      a(58 * K) + a(67 * K) + z(1) + z(1) +
      zeros(68 + 153 + 680) + z(1) + zeros(68) + z(1) + zeros(68) + zeros(5 * 51) + triple_full + triple_full;
  EXPECT_EQ(body("20", testing_return::full_company()), full);
}

TEST(AccountsPages, TheLimitOfFinancialExpenses) {
  // Profit and loss slots set by the case; E (field 4, at 85 + 3 x 17), L (field 5) and the
  // two triples at the end of the page.
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> resu;  // slot, euros
    long long e, l;                            // cents
    std::string triple;
  };
  const Case cases[] = {
      {"P 100,000.00, E 20,000.00: L 30 % = 30,000.00, 10,000.00 over E",
       {{1, 100000.00}, {38, -20000.00}}, 2000000, 3000000, a(3000000) + a(2000000) + a(1000000)},
      {"P 100,000.00, E 40,000.00: L below E becomes E, nothing over it",
       {{1, 100000.00}, {38, -40000.00}}, 4000000, 4000000, a(4000000) + a(4000000) + z(1)},
      {"financial income 34 and 36 beyond the expenses of 38 to 40: E is 0",
       {{1, 1000.00}, {39, -100.00}, {34, 80.00}, {36, 50.00}}, 0, 30000, a(30000) + z(1) + a(30000)},
      {"a loss and no expense: L is 0 and the triples are zeros",
       {{1, -5000.00}}, 0, 0, zeros(51)},
      {"a loss with E 1,000.00: L becomes E",
       {{1, -5000.00}, {40, -1000.00}}, 100000, 100000, a(100000) + a(100000) + z(1)},
      {"P: sum 1-32 = 2,800.00, less 25 and 30 (800.00), plus 33 and 37 (300.00) = 2,300.00; L 690.00",
       {{1, 2000.00}, {25, 500.00}, {30, 300.00}, {33, 100.00}, {37, 200.00}}, 0, 69000,
       a(69000) + z(1) + a(69000)},
      {"30 % of 333.35 is 100.005: L 100.01, the half cent up",
       {{1, 333.35}}, 0, 10001, a(10001) + z(1) + a(10001)},
  };
  for (const Case& k : cases) {
    Company c;
    for (auto [slot, euros] : k.resu) c.ws.A_RESU1[static_cast<std::size_t>(slot - 1)] = euros;
    const std::string page = body("20", c);
    EXPECT_EQ(page.substr(85 + 3 * 17, 17), a(k.e)) << k.what;
    EXPECT_EQ(page.substr(85 + 4 * 17, 17), a(k.l)) << k.what;
    EXPECT_EQ(page.substr(page.size() - 2 * k.triple.size()), k.triple + k.triple) << k.what;
  }
}

}  // namespace
