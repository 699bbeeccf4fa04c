#include "tax/credits.h"

#include "core/money.h"

namespace tax {

using money::cents;

namespace {

using Fields = std::vector<CreditField>;
using ShownValues = std::vector<CreditShownValue>;

CreditShownValue sum(int row, int col, int first, int last) { return {row, col, Shown::Sum, first, last}; }

// Slots a, a + 1 on one row at columns 40 and 66, for `count` rows from `row`.
void pairs(Fields& f, int first_slot, int row, int count, int pass = 0) {
  for (int k = 0; k < count; ++k) {
    f.push_back({row + k, 40, first_slot + 2 * k, false, pass});
    f.push_back({row + k, 66, first_slot + 2 * k + 1, false, pass});
  }
}

CreditScreen losses(bool cooperative) {
  CreditScreen s{"D5", 0, {}, {}};
  if (cooperative) {
    s.block = 1;
    pairs(s.fields, 1, 6, 10);
    s.shown = {{16, 66, Shown::Slot, 30}};
  } else {
    pairs(s.fields, 1, 6, 11);
    s.fields.push_back({17, 66, 23});
    s.shown = {{18, 66, Shown::Slot, 29}};
  }
  return s;
}

CreditScreen first_group() {
  CreditScreen s{"D1", 2, {}, {sum(10, 66, 2, 8)}};
  pairs(s.fields, 2, 6, 3);
  s.fields.push_back({9, 66, 8, false, 1});
  return s;
}

CreditScreen second_group() {
  CreditScreen s{"D1", 3, {}, {sum(19, 66, 9, 34)}};
  pairs(s.fields, 9, 6, 4);
  const int rows[][3] = {{10, 17, 20}, {11, 23, 26}, {12, 29, 32}, {13, 18, 19}, {14, 21, 22},
                         {15, 24, 25}, {16, 27, 28}, {17, 30, 31}, {18, 33, 34}};
  for (const auto& r : rows) {
    s.fields.push_back({r[0], 40, r[1]});
    s.fields.push_back({r[0], 66, r[2]});
  }
  return s;
}

// The credits of "D2": the second group of "D1" (A_DEDUC slot 3) is shown above them, and their
// total with it below.
CreditScreen credits_first() {
  CreditScreen s{"D2", 4, {{6, 26, 53}}, {}};
  for (int k = 1; k <= 14; ++k) s.fields.push_back({k + 7, 40, k, false, 1});
  for (int k = 15; k <= 26; ++k) s.fields.push_back({k - 7, 66, k, false, 2});
  s.shown = {{5, 66, Shown::Summary, 0, 0, 3}, sum(20, 66, 1, 51), {21, 66, Shown::SummaryPlusSum, 1, 51, 3}};
  return s;
}

CreditScreen credits_second() {
  CreditScreen s{"D2", 5, {}, {}};
  for (int k = 27; k <= 37; ++k) s.fields.push_back({k - 19, 13, k, false, 0});
  for (int k = 38; k <= 48; ++k) s.fields.push_back({k - 30, 40, k, false, 1});
  for (int k = 49; k <= 51; ++k) s.fields.push_back({k - 41, 66, k, false, 2});
  s.shown = {{5, 66, Shown::Summary, 0, 0, 3}, sum(19, 66, 1, 51), {20, 66, Shown::SummaryPlusSum, 1, 51, 3}};
  return s;
}

CreditScreen credits_third() {
  CreditScreen s{"D2", 6, {}, {sum(16, 40, 54, 61), sum(16, 66, 63, 70)}};
  for (int k = 54; k <= 61; ++k) {
    s.fields.push_back({k - 46, 40, k});
    s.shown.push_back({k - 46, 66, Shown::Slot, k + 9});
  }
  return s;
}

CreditScreen unlimited() {
  CreditScreen s{"D3", 7, {}, {sum(11, 66, 1, 12), sum(21, 66, 14, 27)}};
  pairs(s.fields, 1, 5, 6, 0);
  s.fields.push_back({12, 55, 13, false, 1});
  pairs(s.fields, 14, 14, 7, 2);
  return s;
}

CreditScreen double_taxation() {
  CreditScreen s{"D7", 8, {}, {sum(13, 23, 1, 7), sum(13, 44, 12, 18), sum(19, 23, 40, 43), sum(19, 44, 45, 48)}};
  for (int k = 1; k <= 7; ++k) {
    s.fields.push_back({k + 5, 23, k});
    s.fields.push_back({k + 5, 38, k + 22, true});
    s.fields.push_back({k + 5, 44, k + 11});
  }
  s.fields.push_back({14, 38, 30, true});
  for (int j = 40; j <= 43; ++j) {
    s.fields.push_back({j - 25, 23, j});
    s.fields.push_back({j - 25, 38, j + 10, true});
    s.fields.push_back({j - 25, 44, j + 5});
  }
  s.fields.push_back({20, 38, 54, true});
  s.fields.push_back({21, 23, 44});
  return s;
}

CreditScreen further_double_taxation() {
  CreditScreen s{"D8", 9, {}, {sum(14, 23, 1, 8), sum(14, 44, 15, 22), sum(19, 44, 23, 26), sum(21, 23, 13, 14)}};
  for (int k = 1; k <= 12; ++k) {
    const int row = k <= 8 ? k + 5 : k + 6;
    s.fields.push_back({row, 23, k});
    s.fields.push_back({row, 38, k + 26, true});
    s.fields.push_back({row, 44, k + 14});
  }
  s.fields.push_back({19, 23, 13, false, 1});
  s.fields.push_back({20, 23, 14, false, 1});
  return s;
}

CreditScreen own_limits() {
  CreditScreen s{"D4", 10, {{5, 48, 24}}, {sum(21, 66, 1, 22)}};
  for (int k = 9; k <= 22; ++k) s.fields.push_back({k - 2, 35, k, false, 1});
  for (int k = 1; k <= 8; ++k) s.fields.push_back({k + 12, 66, k, false, 2});
  return s;
}

CreditScreen canary_reserve() {
  CreditScreen s{"D6", 11, {}, {}};
  for (int k = 15; k <= 19; ++k) {
    const int row = k - 7;
    s.fields.push_back({row, 16, k});
    s.fields.push_back({row, 29, k + 5});
    s.fields.push_back({row, 44, k + 10});
    s.shown.push_back({row, 67, Shown::Remainder, k});
  }
  s.fields.push_back({13, 29, 30});
  s.fields.push_back({13, 44, 31});
  return s;
}

std::vector<CreditScreen> screens(bool cooperative) {
  return {losses(cooperative), first_group(), second_group(), credits_first(), credits_second(),
          credits_third(), unlimited(), double_taxation(), further_double_taxation(), own_limits(),
          canary_reserve()};
}

double slot(const Slots& s, int n) { return n >= 1 && n <= static_cast<int>(s.size()) ? s[n - 1] : 0; }

}  // namespace

const std::vector<CreditScreen>& credit_screens(bool cooperative) {
  static const std::vector<CreditScreen> ordinary = screens(false), cooperatives = screens(true);
  return cooperative ? cooperatives : ordinary;
}

double pending_sum(const Slots& s, int from, int to) {
  double total = 0;
  for (int k = from; k <= to; ++k)
    if (slot(s, k) > 0) total += cents(slot(s, k));
  return cents(total);
}

void F_DEDUC_totals(const CreditScreen& screen, Slots& s, bool cooperative) {
  if (screen.section == "D5") {
    if (cooperative) s[30 - 1] = pending_sum(s, 1, 20);
    else s[29 - 1] = pending_sum(s, 1, 23);
  }
  if (screen.section == "D2" && screen.block == 6)
    for (int i = 0; i < 8; ++i) {
      const double line = slot(s, 54 + i) > 0 ? cents(slot(s, 54 + i)) : 0;
      s[63 + i - 1] = cents(line - cents(line * 0.20));  // the creditable 80 %
    }
}

double shown_value(const CreditShownValue& v, const Slots& s, const std::vector<double>& A_DEDUC) {
  switch (v.kind) {
    case Shown::Sum: return pending_sum(s, v.first, v.last);
    case Shown::Summary: return A_DEDUC[v.summary - 1];
    case Shown::SummaryPlusSum: return cents(A_DEDUC[v.summary - 1] + pending_sum(s, v.first, v.last));
    case Shown::Slot: return slot(s, v.first);
    case Shown::Remainder: return cents(slot(s, v.first) - slot(s, v.first + 5) - slot(s, v.first + 10));
  }
  return 0;
}

}  // namespace tax
