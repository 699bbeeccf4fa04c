// The liquidation ("14"), its further page ("4B"), the capped reductions and reserves ("2B")
// and the payment or refund document ("D ").

#include <string>
#include <utility>
#include <vector>

#include "core/money.h"
#include "output/return/tax_pages.h"

namespace output::ret {

namespace {

// The value when above 0, else 0; minus the value when below 0, else 0.
double positive(double x) { return x > 0 ? x : 0.0; }
double negative_part(double x) { return x < 0 ? -x : 0.0; }
// a - b when b is below a, else 0: what is left of a after b.
double left_over(double a, double b) { return b < a ? a - b : 0.0; }

}  // namespace

void IMPSO14(const Company& c, Sheets&, FieldWriter& w) {
  const std::string& regime = c.ws.M_REGTRIBU;
  auto l1 = [&c](int n) { return c.value("L1", n); };
  w.amount(c.value("A6", 40));
  // 2, 3: the cooperative's bases.
  if (regime == "4") {
    w.amount(l1(2));
    w.amount(l1(3));
  } else {
    w.zero_amounts(2);
  }
  // 4-6: what the transparency regime takes out of the base.
  if (regime == "3") {
    w.amount(l1(4));
    w.amount(l1(5));
    w.amount(l1(13));
  } else {
    w.zero_amounts(3);
  }
  w.zero_amounts(2);
  w.amount(c.has_data("A6") && regime != "4" ? c.value("A6", 5) : 0.0);
  w.zero_amounts(3);
  // 13: the tax rate in hundredths of a point.
  if (regime == "3" && c.ws.M_TIPOTRAN == "4")
    w.zeros(4);
  else
    w.number(l1(7) * 100, 4);
  // 14-24: the cooperative's liquidation.
  if (regime == "4") {
    for (int n : {8, 14, 15, 16, 17}) w.amount(l1(n));
    w.amount(c.value("A6", 5));
    w.zero_amounts(1);
    for (int n : {12, 18, 19, 20}) w.amount(l1(n));
  } else {
    w.zero_amounts(11);
  }
  w.amount(l1(20));
  w.amount(l1(21));
  for (int n = 23; n <= 37; ++n) w.amount(c.value("L2", n));
  auto l4 = [&c](int n) { return c.value("L4", n); };
  for (int n : {1, 2, 15, 13, 17}) w.amount(l4(n));
  w.zero_amounts(3);
  for (int n : {14, 18, 9, 16}) w.amount(l4(n));
  w.zero_amounts(3);
  w.amount(l4(25));
  w.zero_amounts(2);
}

void IMPSO4B(const Company& c, Sheets&, FieldWriter& w) {
  auto l5 = [&c](int n) { return c.value("L5", n); };
  double first = 0, second = 0;
  for (int k = 3; k <= 10; ++k) {
    w.amount(c.value("L7", k));
    w.amount(c.value("L7", k + 10));
    first += c.value("L7", k);
    second += c.value("L7", k + 10);
  }
  w.amount(first);
  w.amount(second);
  w.amount(l5(3));
  w.amount(l5(4));
  for (int k = 5; k <= 7; ++k) {
    w.amount(l5(k));
    w.amount(l5(k + 3));
  }
  w.amount(l5(11));
  w.amount(l5(12));
  w.amount(l5(13));
  w.amount(l5(16));
  w.zero_amounts(2);
  w.amount(l5(14));
  w.amount(l5(17));
  w.zero_amounts(9);
  w.amount(l5(11) + l5(13) + l5(14));
  w.amount(l5(12) + l5(16) + l5(17));
  // The differences split by sign: positive parts first, then the negative parts as amounts
  // above 0.
  w.amount(positive(l5(15)));
  w.amount(positive(l5(18)));
  w.amount(negative_part(l5(15)));
  w.amount(negative_part(l5(18)));
  w.amount(l5(19));
  w.amount(l5(20));
  w.zeros(510);
}

void IMPSO2B(const Company& c, Sheets&, FieldWriter& w) {
  auto a6 = [&c](int n) { return c.value("A6", n); };
  const std::vector<double>& dist1 = c.ws.A_DIST1;
  const std::vector<double>& dist2 = c.ws.A_DIST2;
  // 1: the capped reductions: three pairs of the amount entitled and the amount applied (values
  // 3/4, 29/30, 41/42), with what is left of the second and third.
  w.amount(a6(3));
  w.amount(a6(4));
  w.amount(a6(29));
  w.amount(a6(30));
  w.amount(left_over(a6(29), a6(30)));
  w.zeros(51);
  w.amount(a6(41));
  w.amount(a6(42));
  w.amount(left_over(a6(41), a6(42)));
  w.amount(a6(3) + a6(29) + a6(41));
  w.amount(a6(4) + a6(30) + a6(42));
  // The total left over counts only when the second pair leaves something.
  w.amount(a6(30) < a6(29) ? (a6(29) - a6(30)) + left_over(a6(41), a6(42)) : 0.0);
  w.amount(dist1[3]);
  // 2: the reserves: three pairs of the reserve and what is taken from it, and value 50.
  w.zeros(51);
  w.zeros(68);
  double differences = 0;
  for (auto [first, second] : {std::pair{7, 9}, std::pair{31, 33}, std::pair{43, 45}}) {
    w.amount(a6(first));
    w.amount(a6(second));
    w.zero_amounts(1);
    w.amount(left_over(a6(first), a6(second)));
    differences += left_over(a6(first), a6(second));
  }
  w.zeros(68);
  w.amount(a6(50));
  w.amount(a6(50));
  w.amount(a6(7) + a6(31) + a6(43) + a6(50));
  w.amount(a6(9) + a6(33) + a6(45));
  w.zero_amounts(1);
  w.amount(differences + a6(50));
  // 3: slot 5 of the distribution of the result, previous year, this year and both.
  for (int i = 0; i < 4; ++i) w.zeros(68);
  w.amount(dist2[4]);
  w.amount(dist2[4]);
  w.zero_amounts(2);
  w.zeros(68);
  w.amount(dist1[4]);
  w.amount(dist1[4]);
  w.zero_amounts(2);
  w.amount(dist2[4] + dist1[4]);
  w.amount(dist2[4] + dist1[4]);
  w.zero_amounts(2);
}

void IMPSOD(const Company& c, Sheets&, FieldWriter& w) {
  // R: the result to pay, below 0 to refund.
  const double r = money::cents(c.value("L5", 19));
  const char kind = return_kind(c);
  const std::string account = has_account(c) ? "ES" + c.text("BA", 1, 22) : std::string();
  auto a6 = [&c](int n) { return c.value("A6", n); };

  w.raw("0");
  w.raw("2022");
  w.text(c.field("PERIODO"), 1);
  w.raw("0A");
  w.date(c.perini, 6);
  w.date(c.perfin, 6);
  w.text(c.field("NIF"), 9);
  w.text(c.field("NOMBRE"), 80);
  // The taxable base after the reserves taken and given back, the gross tax, R, a zero.
  w.amount(a6(40) - a6(9) + a6(10) - a6(33) + a6(34) - a6(45) + a6(46) - a6(49) + a6(50));
  w.amount(c.value("L1", 10));
  w.amount(r);
  w.zero_amounts(1);
  // The refund: renounced, or into the Spanish account (SEPA mark 1). A refund without an
  // account never gets here: the file is refused before its pages are written.
  if (kind == 'R') {
    w.raw("R");
    w.amount(-r);
    w.raw("0");
    w.blanks(34);
  } else if (kind == 'D') {
    w.raw("D");
    w.amount(-r);
    w.raw("1");
    w.text(account, 34);
  } else {
    w.blanks(1);
    w.zero_amounts(1);
    w.raw("0");
    w.blanks(34);
  }
  w.blanks(11);
  // The payment: by direct debit from the account, or paid in by the company ("I").
  if (kind == 'U') {
    w.raw("U");
    w.amount(r);
    w.text(account, 34);
  } else if (kind == 'I') {
    w.raw("I");
    w.amount(r);
    w.blanks(34);
  } else {
    w.blanks(1);
    w.zero_amounts(1);
    w.blanks(34);
  }
  w.zero_amounts(5);
  w.flag(r == 0);
  w.blanks(137);
}

}  // namespace output::ret
