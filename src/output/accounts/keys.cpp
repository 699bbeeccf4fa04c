/*
 * Turns one year's slot arrays into registry key amounts. slot reads a 1-based entry through
 * money::cents, and sum adds a range of such entries. Each builder lists every key with the slot
 * or slots behind it, placing totals before or after their parts in the model's order. Callers run
 * a builder once per year, and the previous year's figures reuse the same codes, later mapped by
 * previous_code.
 */
#include "output/accounts/keys.h"

#include <cstddef>

#include "core/money.h"

namespace output::accounts {

namespace {

// Slot k (1-based) of a year's array, in cents; 0 beyond its end.
double slot(const std::vector<double>& v, int k) {
  // An index of 0, below 0 or past the end gives 0, so a shorter array leaves its later keys at 0.
  // For example, a pasi of 32 slots makes P(33) 0.
  return k >= 1 && static_cast<std::size_t>(k) <= v.size() ? money::cents(v[static_cast<std::size_t>(k - 1)]) : 0.0;
}

// Slots `first` to `last`, each in cents.
double sum(const std::vector<double>& v, int first, int last) {
  double total = 0;
  // Each slot goes through money::cents as it is read, and the total goes through it once more.
  // When first is above last, the loop does not run and the sum is 0.
  for (int k = first; k <= last; ++k) total += slot(v, k);
  return money::cents(total);
}

}  // namespace

// c passes a sum of single slots through money::cents, as sum does for ranges. Totals contain
// their parts: 30000 = Ps(1, 33) equals 20000 (slots 1-13 and 33) plus 31000 (14-22) plus 32000
// (23-32), with slot 33 counted once.
std::vector<KeyAmount> balance_keys(const std::vector<double>& acti, const std::vector<double>& pasi) {
  auto A = [&acti](int k) { return slot(acti, k); };
  auto P = [&pasi](int k) { return slot(pasi, k); };
  auto As = [&acti](int a, int z) { return sum(acti, a, z); };
  auto Ps = [&pasi](int a, int z) { return sum(pasi, a, z); };
  auto c = [](double x) { return money::cents(x); };
  return {
      // Assets.
      {11000, As(1, 10)},
      {11100, c(A(1) + A(2))},
      {11200, A(3)},
      {11300, A(4)},
      {11400, c(A(5) + A(6))},
      {11500, c(A(7) + A(8))},
      {11600, A(9)},
      {11700, A(10)},
      {12000, As(11, 21)},
      {12200, A(11)},
      {12300, As(12, 15)},
      {12380, c(A(12) + A(13))},
      {12381, A(12)},
      {12382, A(13)},
      {12370, A(14)},
      {12390, A(15)},
      {12400, c(A(16) + A(17))},
      {12500, c(A(18) + A(19))},
      {12600, A(20)},
      {12700, A(21)},
      {10000, As(1, 21)},
      // Equity and liabilities; slot 33 is the third line of other reserves.
      {20000, c(Ps(1, 13) + P(33))},
      {21000, c(Ps(1, 11) + P(33))},
      {21100, c(P(1) + P(2))},
      {21110, P(1)},
      {21120, P(2)},
      {21200, P(3)},
      {21300, c(Ps(4, 6) + P(33))},
      {21350, P(4)},
      {21360, c(P(5) + P(6) + P(33))},
      {21400, P(7)},
      {21500, P(8)},
      {21600, P(9)},
      {21700, P(10)},
      {21800, P(11)},
      {22000, P(12)},
      {23000, P(13)},
      {31000, Ps(14, 22)},
      {31100, P(14)},
      {31200, Ps(15, 17)},
      {31220, P(15)},
      {31230, P(16)},
      {31290, P(17)},
      {31300, P(18)},
      {31400, P(19)},
      {31500, P(20)},
      {31600, P(21)},
      {31700, P(22)},
      {32000, Ps(23, 32)},
      {32200, P(23)},
      {32300, Ps(24, 26)},
      {32320, P(24)},
      {32330, P(25)},
      {32390, P(26)},
      {32400, P(27)},
      {32500, Ps(28, 30)},
      {32580, c(P(28) + P(29))},
      {32581, P(28)},
      {32582, P(29)},
      {32590, P(30)},
      {32600, P(31)},
      {32700, P(32)},
      {30000, Ps(1, 33)},
  };
}

// 49300 = S(1, 53) is 49100 (slots 1-32) plus 49200 (33-53), and 49500 adds slot 54 to it. 41400
// (33-37) splits into 41490 (33-36) and 41430 (37).
std::vector<KeyAmount> result_keys(const std::vector<double>& resu) {
  auto R = [&resu](int k) { return slot(resu, k); };
  auto S = [&resu](int a, int z) { return sum(resu, a, z); };
  return {
      {40100, R(1)},       {40200, R(2)},       {40300, R(3)},       {40400, S(4, 9)},
      {40500, S(10, 12)},  {40600, S(13, 19)},  {40700, S(20, 24)},  {40800, R(25)},
      {40900, R(26)},      {41000, R(27)},      {41100, S(28, 31)},  {41300, R(32)},
      {49100, S(1, 32)},   {41400, S(33, 37)},  {41430, R(37)},      {41490, S(33, 36)},
      {41500, S(38, 40)},  {41600, R(41)},      {41700, R(42)},      {41800, S(43, 50)},
      {42100, S(51, 53)},  {42110, R(51)},      {42120, R(52)},      {42130, R(53)},
      {49200, S(33, 53)},  {49300, S(1, 53)},   {41900, R(54)},      {49500, S(1, 54)},
  };
}

// 91004 totals slots 1 to 3 and 91012 totals slots 4 to 12. Slot 8 has its own key, 91009, and is
// left out of 91008. 91010 reads slot 12 while 91011 reads slot 11.
std::vector<KeyAmount> distribution_keys(const std::vector<double>& dist) {
  auto D = [&dist](int k) { return slot(dist, k); };
  auto S = [&dist](int a, int z) { return sum(dist, a, z); };
  auto c = [](double x) { return money::cents(x); };
  return {
      {91000, D(1)},
      {91001, D(2)},
      {91003, D(3)},
      {91004, S(1, 3)},
      {91007, c(D(4) + D(5))},
      {91008, c(D(6) + D(7) + D(9) + D(10))},
      {91009, D(8)},
      {91010, D(12)},
      {91011, D(11)},
      {91012, S(4, 12)},
  };
}

}  // namespace output::accounts
