// The accounts pages of the return: the balance sheet ("3 " to "6 "), the profit and loss
// ("7 ", "8 "), the statement of changes in equity ("10", "11"), the distribution of the
// result ("2D") and the limitation of financial expenses ("20").
//
// The balance sheet and the profit and loss pages are runs of amounts, each a slot of the
// page's array, a sum of slots, or a zero for a box of the official page that the program does
// not keep. Each of these pages is a table of boxes, in the order of its fields.

#include <initializer_list>
#include <vector>

#include "core/money.h"
#include "output/return/pages.h"

namespace output::ret {

namespace {

// One row of a page's table: an amount adding the slots `add` (1-based) of the page's array,
// or, when `zero_run` is above 0, that many amounts of 0.
struct Box {
  std::vector<int> add;
  int zero_run = 0;
};

// Slot k.
Box at(int k) {
  Box box;
  box.add = {k};
  return box;
}
// The sum of slots a to b.
Box sum(int a, int b) {
  Box box;
  for (int k = a; k <= b; ++k) box.add.push_back(k);
  return box;
}
// `n` amounts of 0.
Box zero(int n = 1) {
  Box box;
  box.zero_run = n;
  return box;
}
// One amount adding the slots of both.
Box operator+(Box a, const Box& b) {
  a.add.insert(a.add.end(), b.add.begin(), b.add.end());
  return a;
}

// Slot k of an array (1-based); 0 outside it.
double slot(const std::vector<double>& a, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= a.size() ? a[static_cast<std::size_t>(k - 1)] : 0.0;
}

// Writes the boxes of a page's table in order, reading the slots of `a`.
void write_boxes(FieldWriter& w, const std::vector<double>& a, std::initializer_list<Box> table) {
  for (const Box& box : table) {
    if (box.zero_run > 0) {
      w.zero_amounts(box.zero_run);
      continue;
    }
    double total = 0;
    for (int k : box.add) total += slot(a, k);
    w.amount(total);
  }
}

}  // namespace

// ---- Balance sheet ------------------------------------------------------------------------

void IMPSO3(const Company& c, Sheets&, FieldWriter& w) {
  write_boxes(w, c.ws.A_ACTI1,
              {
                  sum(1, 10),       // 1: non-current assets
                  at(1) + at(2),    // 2
                  zero(3),          // 3-5
                  at(1),            // 6
                  zero(4),          // 7-10
                  at(2),            // 11
                  at(3),            // 12
                  zero(3),          // 13-15
                  at(4),            // 16
                  zero(2),          // 17-18
                  at(5) + at(6),    // 19
                  at(5),            // 20
                  zero(5),          // 21-25
                  at(6),            // 26
                  at(7) + at(8),    // 27
                  at(7),            // 28
                  zero(5),          // 29-33
                  at(8),            // 34
                  at(9),            // 35
                  at(10),           // 36
                  sum(11, 21),      // 37: current assets
                  zero(),           // 38
                  at(11),           // 39
                  zero(11),         // 40-50
              });
}

void IMPSO4(const Company& c, Sheets&, FieldWriter& w) {
  write_boxes(w, c.ws.A_ACTI1,
              {
                  at(12) + at(13) + at(14) + at(15),  // 1
                  at(12) + at(13),                    // 2
                  at(12),                             // 3
                  at(13),                             // 4
                  zero(5),                            // 5-9
                  at(14),                             // 10
                  at(15),                             // 11
                  at(16) + at(17),                    // 12
                  at(16),                             // 13
                  zero(5),                            // 14-18
                  at(17),                             // 19
                  at(18) + at(19),                    // 20
                  at(18),                             // 21
                  zero(5),                            // 22-26
                  at(19),                             // 27
                  at(20),                             // 28
                  at(21),                             // 29
                  zero(2),                            // 30-31
                  sum(1, 21),                         // 32: total assets
              });
}

// Slot 33 of A_PASI1 belongs to equity: it is in fields 2, 7 and 13 of page "5 " and in the
// total of page "6 ", not in the sum 1-13 of the first field.
void IMPSO5(const Company& c, Sheets&, FieldWriter& w) {
  write_boxes(w, c.ws.A_PASI1,
              {
                  sum(1, 13),                      // 1: equity
                  sum(1, 11) + at(33),             // 2
                  at(1) + at(2),                   // 3
                  at(1),                           // 4
                  at(2),                           // 5
                  at(3),                           // 6
                  at(4) + at(5) + at(6) + at(33),  // 7
                  zero(),                          // 8
                  at(6),                           // 9
                  zero(),                          // 10
                  at(4),                           // 11
                  at(5),                           // 12
                  at(33),                          // 13
                  at(7),                           // 14
                  at(8),                           // 15
                  zero(2),                         // 16-17
                  at(9),                           // 18
                  at(10),                          // 19
                  at(11),                          // 20
                  zero(7),                         // 21-27
                  at(12),                          // 28
                  at(13),                          // 29
                  sum(14, 22),                     // 30: non-current liabilities
                  at(14),                          // 31
                  zero(4),                         // 32-35
                  at(15) + at(16) + at(17),        // 36
                  zero(),                          // 37
                  at(15),                          // 38
                  at(16),                          // 39
                  zero(2),                         // 40-41
                  at(17),                          // 42
                  at(18),                          // 43
                  at(19),                          // 44
                  at(20),                          // 45
                  at(21),                          // 46
                  at(22),                          // 47
              });
}

void IMPSO6(const Company& c, Sheets&, FieldWriter& w) {
  write_boxes(w, c.ws.A_PASI1,
              {
                  sum(23, 32),               // 1: current liabilities
                  zero(),                    // 2
                  at(23),                    // 3
                  zero(2),                   // 4-5
                  at(24) + at(25) + at(26),  // 6
                  zero(),                    // 7
                  at(24),                    // 8
                  at(25),                    // 9
                  zero(2),                   // 10-11
                  at(26),                    // 12
                  at(27),                    // 13
                  at(28) + at(29) + at(30),  // 14
                  at(28) + at(29),           // 15
                  at(28),                    // 16
                  at(29),                    // 17
                  zero(6),                   // 18-23
                  at(30),                    // 24
                  at(31),                    // 25
                  at(32),                    // 26
                  sum(1, 33),                // 27: total equity and liabilities
              });
}

// ---- Profit and loss ----------------------------------------------------------------------

void IMPSO7(const Company& c, Sheets&, FieldWriter& w) {
  write_boxes(w, c.ws.A_RESU1,
              {
                  at(1),                                           // 1
                  zero(7),                                         // 2-8
                  at(2),                                           // 9
                  at(3),                                           // 10
                  at(4) + at(5) + at(6) + at(7) + at(8) + at(9),  // 11
                  at(4) + at(5),                                   // 12
                  at(4),                                           // 13
                  at(5),                                           // 14
                  at(6) + at(7),                                   // 15
                  at(6),                                           // 16
                  at(7),                                           // 17
                  at(8),                                           // 18
                  at(9),                                           // 19
                  at(10) + at(11) + at(12),                        // 20
                  at(10) + at(11),                                 // 21
                  at(10),                                          // 22
                  at(11),                                          // 23
                  at(12),                                          // 24
                  sum(13, 19),                                     // 25
                  at(13), at(14), at(15), at(16),                  // 26-29
                  at(17), at(18), at(19),                          // 30-32
                  sum(20, 24),                                     // 33
                  at(20) + at(21),                                 // 34
                  at(20), at(21), at(22), at(23), at(24),          // 35-39
                  zero(),                                          // 40
                  at(25), at(26), at(27),                          // 41-43
                  sum(28, 31),                                     // 44
                  at(28) + at(29),                                 // 45
                  at(28),                                          // 46
                  at(29),                                          // 47
                  at(30) + at(31),                                 // 48
                  at(30),                                          // 49
                  at(31),                                          // 50
                  zero(2),                                         // 51-52
                  at(32),                                          // 53
                  sum(1, 32),                                      // 54: operating result
              });
}

void IMPSO8(const Company& c, Sheets&, FieldWriter& w) {
  write_boxes(w, c.ws.A_RESU1,
              {
                  sum(33, 37),                        // 1
                  at(33) + at(34),                    // 2
                  at(33), at(34),                     // 3, 4
                  at(35) + at(36),                    // 5
                  at(35), at(36),                     // 6, 7
                  at(37),                             // 8
                  at(38) + at(39) + at(40),           // 9
                  at(38), at(39), at(40), at(41),     // 10-13
                  zero(2),                            // 14-15
                  at(42),                             // 16
                  sum(43, 50),                        // 17
                  at(43) + at(44) + at(45) + at(46),  // 18
                  at(43), at(44), at(45), at(46),     // 19-22
                  at(47) + at(48) + at(49) + at(50),  // 23
                  at(47), at(48), at(49), at(50),     // 24-27
                  at(51) + at(52) + at(53),           // 28
                  at(51), at(52), at(53),             // 29-31
                  sum(33, 53),                        // 32: financial result
                  sum(1, 53),                         // 33: result before tax
                  at(54),                             // 34: tax on profits
                  sum(1, 54),                         // 35: result of the year
                  zero(),                             // 36
                  sum(1, 54),                         // 37
              });
}

// ---- Statement of changes in equity -------------------------------------------------------

namespace {

// The current year's figures of the statement, read from the third and fourth records of "EC"
// as a matrix M of 110 amounts: M 1-60 are values 1-60 of the third record, M 61-110 values
// 1-50 of the fourth. Cell (row r, column c), r from 1 to 10 and c from 0 to 10, is
// M r + 10 c.
struct Equity {
  double m[111] = {};
  explicit Equity(const Company& c) {
    for (int n = 1; n <= 60; ++n) m[n] = c.value("EC", n, 3);
    for (int n = 1; n <= 50; ++n) m[60 + n] = c.value("EC", n, 4);
  }
  double cell(int r, int col) const { return m[r + 10 * col]; }
  // The sum of column `col` over rows a to b.
  double column(int a, int b, int col) const {
    double s = 0;
    for (int r = a; r <= b; ++r) s += cell(r, col);
    return s;
  }
  // The sum of the eleven cells of rows a to b.
  double total(int a, int b) const {
    double s = 0;
    for (int col = 0; col <= 10; ++col) s += column(a, b, col);
    return s;
  }
};

// The shape of a row or of a subtotal of rows a to b (a row is the subtotal of itself) on
// page `half` 1 ("10": columns 0 to 6) or 2 ("11": columns 7 and 8, 34 zeros on the rows
// that have them, columns 9 and 10, the total of the row).
void equity_row(FieldWriter& w, const Equity& e, int half, int a, int b, bool with_zeros) {
  if (half == 1) {
    for (int col = 0; col <= 6; ++col) w.amount(e.column(a, b, col));
    return;
  }
  w.amount(e.column(a, b, 7));
  w.amount(e.column(a, b, 8));
  if (with_zeros) w.zeros(34);
  w.amount(e.column(a, b, 9));
  w.amount(e.column(a, b, 10));
  w.amount(e.total(a, b));
}

}  // namespace

void F_IMPCAMB(const Company& c, int half, FieldWriter& w) {
  const Equity e(c);
  // The 34 zeros of page "11" are in rows 1 to 3 and 7 to 10 and in the subtotals of rows
  // 1-3, 7-9 and 1-10; not in rows 4 to 6 nor in the subtotal of rows 5-6.
  auto row = [&](int r) { equity_row(w, e, half, r, r, r <= 3 || r >= 7); };
  auto subtotal = [&](int a, int b) { equity_row(w, e, half, a, b, !(a == 5 && b == 6)); };
  auto zero_block = [&] { w.zeros(half == 1 ? 119 : 102); };
  row(1);
  row(2);
  row(3);
  subtotal(1, 3);
  zero_block();
  row(4);
  subtotal(5, 6);
  row(5);
  row(6);
  subtotal(7, 9);
  row(7);
  row(8);
  for (int i = 0; i < 4; ++i) zero_block();
  row(9);
  row(10);
  w.zeros(119);
  row(10);
  subtotal(1, 10);
}

void IMPSO10(const Company& c, Sheets&, FieldWriter& w) { F_IMPCAMB(c, 1, w); }
void IMPSO11(const Company& c, Sheets&, FieldWriter& w) { F_IMPCAMB(c, 2, w); }

// ---- Distribution of the result -----------------------------------------------------------

void IMPSO2D(const Company& c, Sheets&, FieldWriter& w) {
  // Slot k of A_DIST1; a negative slot counts as 0.
  auto p = [&c](int k) {
    const double v = slot(c.ws.A_DIST1, k);
    return money::cents(v) < 0 ? 0.0 : v;
  };
  const double s = p(1) + p(2) + p(3);
  w.amount(p(1));
  w.amount(p(2));
  w.amount(p(3));
  w.amount(s);
  w.amount(p(4) + p(5) + p(6));
  w.amount(p(4));
  w.amount(p(5));
  w.amount(p(6));
  w.amount(p(7));
  w.amount(p(8));
  w.zero_amounts(1);
  w.amount(p(9));
  w.amount(p(10));
  w.zero_amounts(1);
  // 15: what is left of the result to distribute, never below 0.
  double applied = 0;
  for (int k = 4; k <= 11; ++k) applied += p(k);
  const double left = money::cents(s - applied);
  w.amount(left < 0 ? 0.0 : left);
  w.amount(p(11));
  w.amount(s);
  w.zeros(1071);
}

// ---- Limitation of financial expenses -----------------------------------------------------

FinancialExpenses financial_expenses(const std::vector<double>& resu) {
  auto r = [&resu](int k) { return slot(resu, k); };
  FinancialExpenses f;
  double operating = 0;
  for (int k = 1; k <= 32; ++k) operating += r(k);
  f.operating = money::cents(operating);
  f.net_expense = money::cents(-(r(38) + r(39) + r(40)) - (r(34) + r(36)));
  if (f.net_expense < 0) f.net_expense = 0;
  f.profit = money::cents(operating - r(25) - r(26) - r(28) - r(29) - r(30) - r(31) + r(33) + r(37));
  f.limit = f.profit > 0 ? money::cents(f.profit * 0.30) : 0.0;
  if (f.limit < f.net_expense) f.limit = f.net_expense;
  return f;
}

void IMPSO20(const Company& c, Sheets&, FieldWriter& w) {
  const std::vector<double>& resu = c.ws.A_RESU1;
  auto r = [&resu](int k) { return slot(resu, k); };
  const FinancialExpenses f = financial_expenses(resu);
  const double e = f.net_expense, l = f.limit;
  w.zeros(85);
  // [01245], [01246]: the financial expenses of the year, boxes without a sign; 0 when the
  // expense lines add up to an income.
  const double expenses = -(r(38) + r(39) + r(40));
  w.amount(expenses > 0 ? expenses : 0.0);
  w.amount(expenses > 0 ? expenses : 0.0);
  w.amount(r(35) + r(36));
  w.amount(e);
  w.amount(l);
  w.amount(f.operating);
  w.amount(r(25));
  w.amount(r(26));
  w.amount(r(28) + r(29) + r(30) + r(31));
  w.amount(r(33) + r(34));
  w.zero_amounts(1);
  w.amount(e);
  w.zeros(68);
  w.zeros(153);
  w.zeros(680);
  w.amount(e);
  w.zeros(34);
  w.zeros(34);
  w.amount(e);
  w.zeros(34);
  w.zeros(34);
  for (int i = 0; i < 5; ++i) w.zeros(51);
  // Twice the limit, the expense and what the limit leaves over it (0 when nothing).
  for (int i = 0; i < 2; ++i) {
    if (l > 0) {
      w.amount(l);
      w.amount(e);
      w.amount(l > e ? l - e : 0.0);
    } else {
      w.zeros(51);
    }
  }
}

}  // namespace output::ret
