#include "tax/adjustments.h"

#include <gtest/gtest.h>

#include "core/money.h"
#include "tax/slots_fixture.h"

#include <map>

namespace {

using tax::Slots;

using testing_tax::page;

TEST(AdjustmentPages, TotalsAndTheCarriedResult) {
  tax::Running run;
  // Page 1: result 1,000.00; line 2 +250.00 turns it into 1,250.00 before tax and stays out of
  // the increases; line 3 +100.00: slot 38 = 100.00, slot 40 = 1,250.00 + 100.00 = 1,350.00.
  Slots a1 = page(40, {{1, 1000.00}, {2, 250.00}, {3, 100.00}});
  tax::F_AJUST_1(1, a1);
  EXPECT_DOUBLE_EQ(tax::result_before_tax(a1), 1250.00);
  EXPECT_DOUBLE_EQ(a1[37], 100.00);
  EXPECT_DOUBLE_EQ(a1[38], 0.00);
  EXPECT_DOUBLE_EQ(a1[39], 1350.00);
  tax::carry(run, 1, a1, false);
  EXPECT_DOUBLE_EQ(run.M_DIFER1, 100.00);
  EXPECT_DOUBLE_EQ(run.M_DIFER3, 1350.00);

  // Page 2 starts from 1,350.00: increases 50.55 (line 2) + 9.45 (line 16) = 60.00, decreases
  // 20.10 (line 2, slot 22) + 5.00 (line 16, slot 36) = 25.10; 1,350.00 + 60.00 - 25.10 = 1,384.90.
  Slots a2 = page(40, {{1, run.M_DIFER3}, {2, 50.55}, {16, 9.45}, {22, 20.10}, {36, 5.00}});
  tax::F_AJUST_1(2, a2);
  EXPECT_DOUBLE_EQ(a2[37], 60.00);
  EXPECT_DOUBLE_EQ(a2[38], 25.10);
  EXPECT_DOUBLE_EQ(a2[39], 1384.90);
  tax::carry(run, 2, a2, false);
  // Cumulative: increases 100.00 + 60.00, decreases 0 + 25.10.
  EXPECT_DOUBLE_EQ(run.M_DIFER1, 160.00);
  EXPECT_DOUBLE_EQ(run.M_DIFER2, 25.10);
  EXPECT_DOUBLE_EQ(run.M_DIFER3, 1384.90);
}

TEST(AdjustmentPages, LinesOfferedPageByPage) {
  // Page 2 offers no increase on line 8 and decreases only on lines 2 to 8, 13 and 16.
  int increases = 0, decreases = 0;
  for (const tax::AdjustLine& l : tax::adjust_lines(2)) {
    increases += l.increase;
    decreases += l.decrease;
    EXPECT_EQ(l.row, l.line + 4);
  }
  EXPECT_EQ(increases, 14);
  EXPECT_EQ(decreases, 9);
  // Page 1: line 2 on row 7, then line k on row k + 6 (row 8 is the subtotal's).
  EXPECT_EQ(tax::adjust_lines(1).front().row, 7);
  EXPECT_EQ(tax::adjust_lines(1)[1].row, 9);
  EXPECT_EQ(tax::adjust_lines(5).back().line, 10);
}

TEST(AdjustmentPages, OffsetMinimumProratedToThePeriod) {
  EXPECT_DOUBLE_EQ(tax::offset_minimum(365), 1000000.00);
  // 1,000,000.00 x 181 / 365 = 495,890.4109... -> 495,890.41.
  EXPECT_DOUBLE_EQ(tax::offset_minimum(181), 495890.41);
}

// The final page: entered slots, the code of the field left, and what it leaves.
struct FinalCase {
  const char* what;
  std::map<int, double> entered;  // slot 1 is the carried result, slot 21 the available offset
  int days;
  bool cooperative;
  char code;
  std::map<int, double> expected;
  double base;  // slot 40
};

class FinalPage : public testing::TestWithParam<FinalCase> {};

TEST_P(FinalPage, LeavesTheAppliedAmountsAndTheBase) {
  const FinalCase& c = GetParam();
  Slots s = page(50, c.entered);
  tax::F_AJUST_2(s, c.code, {c.cooperative, c.days});
  for (auto [k, x] : c.expected) EXPECT_DOUBLE_EQ(s[k - 1], x) << c.what << ", slot " << k;
  EXPECT_DOUBLE_EQ(s[39], c.base) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinalPage,
    testing::Values(
        // 1,000.00 + 500.00 + 200.00 (slots 15, 18) - 300.00 (slot 16) = 1,400.00.
        FinalCase{"increases and decrease", {{1, 1000}, {15, 500}, {18, 200}, {16, 300}}, 365, false, '1',
                  {{38, 700}, {39, 300}}, 1400},
        // The limited decrease takes at most the base: 15,000.00 typed, 10,000.00 applied.
        FinalCase{"limited decrease", {{1, 10000}, {20, 15000}}, 365, false, '3', {{28, 10000}, {24, 10000}, {39, 10000}}, 0},
        // 10 % of 50,000.00 is 5,000.00: 3,000.00, then 5,000.00 - 3,000.00 = 2,000.00, then 0.
        FinalCase{"reductions capped at 10 %", {{1, 50000}, {3, 3000}, {29, 3000}, {41, 3000}}, 365, false, '5',
                  {{4, 3000}, {30, 2000}, {42, 0}}, 45000},
        // Slot 5 is income from debt relief, offset without limit: L = 1,000,000.00 +
        // max(cents((2,000,000.00 - 1,000,000.00) x 0.70) = 700,000.00, 1,000,000.00) =
        // 2,000,000.00; the claim of 3,000,000.00 is cut to the base, 2,000,000.00: base 0.
        FinalCase{"debt relief offset in full above the limit", {{1, 2000000}, {5, 1000000}, {6, 70}, {21, 3000000}}, 365, false, '6',
                  {{17, 2000000}, {25, 2000000}}, 0},
        // 900,000.00 with 1,000,000.00 of debt relief: L = 1,000,000.00 + max(cents(-100,000.00
        // x 0.70), 1,000,000.00) = 2,000,000.00; the claim is cut to the base, 900,000.00.
        FinalCase{"offset within the minimum", {{1, 900000}, {5, 1000000}, {6, 70}, {21, 3000000}}, 365, false, '6',
                  {{17, 900000}, {25, 900000}}, 0},
        // 181 days: M = cents(1,000,000.00 x 181 / 365) = 495,890.41; 600,000.00 x 70 % =
        // 420,000.00 is less, so L = 495,890.41; 600,000.00 - 495,890.41 = 104,109.59.
        FinalCase{"offset with the period prorated", {{1, 600000}, {6, 70}, {21, 1000000}}, 181, false, '6',
                  {{17, 495890.41}, {25, 495890.41}}, 104109.59},
        // The same over a full year: L = max(420,000.00, 1,000,000.00); all 600,000.00.
        FinalCase{"offset, same base over a full year", {{1, 600000}, {6, 70}, {21, 1000000}}, 365, false, '6',
                  {{25, 600000}}, 0},
        // Reductions 1,000.00, 1,000.00 and 3,000.00 fit 10 % of 50,000.00 (5,000.00). The offset
        // claims all 50,000.00 of the base. Cut to 50,000.00 - 1,000.00 - 1,000.00 (slot 42
        // forgotten) it would be 48,000.00 and the base 50,000.00 - 5,000.00 - 48,000.00 =
        // -3,000.00; cut to 50,000.00 - 5,000.00 = 45,000.00 the base ends at 0.
        FinalCase{"offset never turns the base negative", {{1, 50000}, {3, 1000}, {29, 1000}, {41, 3000}, {21, 80000}}, 365, false, '5',
                  {{4, 1000}, {30, 1000}, {42, 3000}, {17, 50000}, {25, 45000}}, 0},
        // The whole amount available is claimed again when another field is left.
        FinalCase{"claimed offset reset by another field", {{1, 100000}, {17, 10000}, {21, 50000}, {6, 100}}, 365, false, '5',
                  {{17, 50000}, {25, 50000}}, 50000},
        // A base that is not positive takes no offset.
        FinalCase{"no offset of a negative base", {{1, -5000}, {21, 10000}, {6, 100}}, 365, false, '6',
                  {{17, 0}, {25, 0}}, -5000},
        // 10 % of 20,000,000.00 is 2,000,000.00 but the minimum 1,000,000.00 caps them together:
        // 1,000,000.00 of 1,500,000.00, then 0 of 600,000.00.
        FinalCase{"pair reductions capped", {{1, 20000000}, {8, 1500000}, {32, 600000}}, 365, false, '8',
                  {{10, 1000000}, {34, 0}, {9, 0}}, 19000000},
        // -5,000.00 with additions 3,000.00 and 4,000.00: 3,000.00, then 2,000.00 up to 0.
        FinalCase{"pair additions up to zero", {{1, -5000}, {7, 3000}, {31, 4000}}, 365, false, '8',
                  {{9, 3000}, {33, 2000}, {10, 0}}, 0},
        // Cooperative: the reduction of 4,000.00 is within half of 10,000.00; the base 6,000.00.
        FinalCase{"cooperative reduction within half the base", {{1, 10000}, {19, 4000}}, 365, true, '0',
                  {{19, 4000}, {27, 4000}, {23, 4000}}, 6000},
        // Nothing typed or proposed: no reduction, whichever field is left.
        FinalCase{"cooperative reduction not proposed", {{1, 10000}}, 365, true, '1', {{19, 0}, {27, 0}}, 10000},
        // A typed 7,000.00 is applied as 5,000.00.
        FinalCase{"cooperative reduction capped", {{1, 10000}, {19, 7000}}, 365, true, '4', {{19, 7000}, {27, 5000}}, 5000},
        // An earlier page lowered the result to 40,000.00 while the page still holds what the
        // old base allowed (slot 4 = 7,000.00, slot 10 = 6,000.00). Opening it re-runs the caps:
        // limited decrease 30,000.00 -> base 10,000.00; 10 % = 1,000.00, so slot 4 = 1,000.00;
        // base 9,000.00; pairs 10 % = 900.00, so slot 10 = 900.00; 9,000.00 - 900.00 = 8,100.00.
        // Kept as stored, the base would be 10,000.00 - 7,000.00 - 6,000.00 = -3,000.00.
        FinalCase{"caps re-run when an earlier page changed",
                  {{1, 40000}, {20, 30000}, {28, 30000}, {3, 8000}, {4, 7000}, {8, 6000}, {10, 6000}}, 365, false, '0',
                  {{28, 30000}, {4, 1000}, {10, 900}}, 8100}));

// The offset of earlier years' losses as the law limits it: of the base B before it, the
// debt-relief income Q in full, and of the rest the greater of p % and the amount M offset in
// any case (1,000,000.00 a year, prorated to the days of the period):
//   L = Q + max(cents((B - Q) x p / 100), M); offset = min(claim, B, L).
struct OffsetCase {
  const char* what;
  double base, available, relief;
  int percentage, days;
  double offset;  // slot 25 (and slot 17, the claim as cut)
};

class LossOffset : public testing::TestWithParam<OffsetCase> {};

TEST_P(LossOffset, TheLawsLimit) {
  const OffsetCase& c = GetParam();
  Slots s = page(50, {{1, c.base}, {5, c.relief}, {6, c.percentage}, {21, c.available}});
  EXPECT_TRUE(tax::F_AJUST_2(s, '6', {.days = c.days}));
  EXPECT_DOUBLE_EQ(s[16], c.offset) << c.what << ": the claim";
  EXPECT_DOUBLE_EQ(s[24], c.offset) << c.what << ": the offset applied";
  // Base - offset, worked as the final base of the page.
  EXPECT_DOUBLE_EQ(s[39], money::cents(c.base - c.offset)) << c.what << ": the base";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LossOffset,
    testing::Values(
        // 1,300,000.00 x 70 % = 910,000.00 < 1,000,000.00: L = 1,000,000.00; the claim of
        // 1,200,000.00 is cut to it.
        OffsetCase{"base 1,300,000, 1,200,000 available", 1300000, 1200000, 0, 70, 365, 1000000},
        // M = cents(1,000,000.00 x 181 / 365) = cents(495,890.4109) = 495,890.41 > 600,000.00 x
        // 70 % = 420,000.00.
        OffsetCase{"181 days, base 600,000", 600000, 1000000, 0, 70, 181, 495890.41},
        // 2,000,000.00 x 70 % = 1,400,000.00 > 1,000,000.00.
        OffsetCase{"base 2,000,000", 2000000, 3000000, 0, 70, 365, 1400000},
        // 400,000.00 x 70 % = 280,000.00 < M = 1,000,000.00 > base: all the claim of 350,000.00.
        OffsetCase{"base below the floor, claim below the base", 400000, 350000, 0, 70, 365, 350000},
        // The same base with more losses than base: cut to the base, 400,000.00.
        OffsetCase{"base below the floor, claim above the base", 400000, 900000, 0, 70, 365, 400000},
        // Debt relief 500,000.00: L = 500,000.00 + max(cents(1,500,000.00 x 0.70) =
        // 1,050,000.00, 1,000,000.00) = 1,550,000.00.
        OffsetCase{"debt-relief income", 2000000, 3000000, 500000, 70, 365, 1550000},
        // Debt relief 100,000.00 on a base of 1,200,000.00: 100,000.00 + max(770,000.00,
        // 1,000,000.00) = 1,100,000.00.
        OffsetCase{"debt-relief income and the floor", 1200000, 3000000, 100000, 70, 365, 1100000},
        // 50 %: 10,000,000.00 x 50 % = 5,000,000.00.
        OffsetCase{"50 % band", 10000000, 8000000, 0, 50, 365, 5000000},
        // 50 % of 1,600,000.00 = 800,000.00 < 1,000,000.00.
        OffsetCase{"50 % band under the floor", 1600000, 8000000, 0, 50, 365, 1000000},
        // 25 %: 10,000,000.00 x 25 % = 2,500,000.00.
        OffsetCase{"25 % band", 10000000, 8000000, 0, 25, 365, 2500000},
        // 25 % of 3,000,000.00 = 750,000.00 < 1,000,000.00.
        OffsetCase{"25 % band under the floor", 3000000, 8000000, 0, 25, 365, 1000000},
        // 1,500,000.03 x 70 % = 1,050,000.021 -> 1,050,000.02.
        OffsetCase{"the percentage rounded to cents", 1500000.03, 5000000, 0, 70, 365, 1050000.02},
        // A typed 100 %: the whole base.
        OffsetCase{"100 % typed", 2000000, 3000000, 0, 100, 365, 2000000}));

TEST(LossOffset, PercentageOfTheTurnoverBand) {
  // Below 20,000,000.00: 70 %; from 20,000,000.00 to below 60,000,000.00: 50 %; from
  // 60,000,000.00: 25 %.
  struct {
    double turnover;
    int percentage;
  } cases[] = {{0, 70},           {19999999.99, 70}, {20000000.00, 50},
               {59999999.99, 50}, {60000000.00, 25}, {250000000.00, 25}};
  for (auto c : cases) {
    EXPECT_EQ(tax::offset_percentage(tax::turnover_band(c.turnover)), c.percentage) << c.turnover;
    Slots s = page(50, {});
    tax::prepare_final(s, {}, 0, {.band = tax::turnover_band(c.turnover)});
    EXPECT_DOUBLE_EQ(s[5], c.percentage) << c.turnover;
  }
  // The previous year's net turnover gives the company's band.
  store::WorkingSet ws;
  ws.A_RESU1[0] = 90000000.00;
  ws.A_RESU2[0] = 30000000.00;
  EXPECT_EQ(tax::company_band(ws), tax::TurnoverBand::From20To60M);
  // A typed percentage stands, 100 as well.
  Slots typed = page(50, {{6, 100}});
  tax::prepare_final(typed, {}, 0, {.band = tax::TurnoverBand::From60M});
  EXPECT_DOUBLE_EQ(typed[5], 100);
}

TEST(FinalPage, OffsetClaimedAboveTheAvailableStaysInTheField) {
  Slots s = page(50, {{1, 100000}, {17, 60000}, {21, 50000}, {6, 70}, {3, 5000}});
  EXPECT_FALSE(tax::F_AJUST_2(s, '7', {}));
  EXPECT_DOUBLE_EQ(s[16], 50000);
  // The page is computed with the amount put back: the reduction of 5,000.00 (within 10 % of
  // 100,000.00) and the offset of 50,000.00 leave 100,000.00 - 5,000.00 - 50,000.00 = 45,000.00.
  EXPECT_DOUBLE_EQ(s[24], 50000);
  EXPECT_DOUBLE_EQ(s[3], 5000);
  EXPECT_DOUBLE_EQ(s[39], 45000);
  // Within the available amount the typed offset is kept: 100,000.00 - 5,000.00 - 20,000.00.
  s[16] = 20000;
  EXPECT_TRUE(tax::F_AJUST_2(s, '7', {}));
  EXPECT_DOUBLE_EQ(s[24], 20000);
  EXPECT_DOUBLE_EQ(s[39], 75000);
}

TEST(FinalPage, PreparedFromTheRunAndTheLossesAvailable) {
  tax::Running run;
  run.M_DIFER3 = 1234.56;
  Slots s = page(50, {{19, 10}, {27, 10}, {6, 0}});
  tax::prepare_final(s, run, 6000.00, {});
  EXPECT_DOUBLE_EQ(s[0], 1234.56);
  EXPECT_DOUBLE_EQ(s[20], 6000.00);
  EXPECT_DOUBLE_EQ(s[18], 0);  // the cooperative reduction is not for this regime
  EXPECT_DOUBLE_EQ(s[26], 0);
  EXPECT_DOUBLE_EQ(s[5], 70);  // no percentage typed: the one of a turnover below 20 M
}

TEST(FinalPage, CooperativeReductionProposedFromTheCompulsoryReserve) {
  tax::Running run;
  run.M_DIFER3 = 10000.00;
  // 8,000.00 allocated to the compulsory reserve fund: half, 4,000.00, is proposed; within
  // half the base (5,000.00) it is applied whole and the base is 6,000.00.
  Slots s = page(50, {{21, 300}});
  tax::prepare_final(s, run, 0, {.cooperative = true, .reserve_allocation = 8000.00});
  EXPECT_DOUBLE_EQ(s[18], 4000);
  EXPECT_DOUBLE_EQ(s[20], 0);  // no offset of losses under this regime
  tax::F_AJUST_2(s, '0', {.cooperative = true});
  EXPECT_DOUBLE_EQ(s[26], 4000);
  EXPECT_DOUBLE_EQ(s[39], 6000);
  // 15,000.00 allocated: 7,500.00 proposed, applied as half the base, 5,000.00.
  Slots big = page(50, {});
  tax::prepare_final(big, run, 0, {.cooperative = true, .reserve_allocation = 15000.00});
  tax::F_AJUST_2(big, '0', {.cooperative = true});
  EXPECT_DOUBLE_EQ(big[18], 7500);
  EXPECT_DOUBLE_EQ(big[26], 5000);
  // A typed reduction stands; without an allocation nothing is proposed.
  Slots typed = page(50, {{19, 1200}});
  tax::prepare_final(typed, run, 0, {.cooperative = true, .reserve_allocation = 8000.00});
  EXPECT_DOUBLE_EQ(typed[18], 1200);
  Slots none = page(50, {});
  tax::prepare_final(none, run, 0, {.cooperative = true});
  EXPECT_DOUBLE_EQ(none[18], 0);
}

}  // namespace
