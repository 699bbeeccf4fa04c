/*
 * Tests the profit and loss entry: carry_result turns the profit and loss slots into the year's
 * result, the balance sheet's result slot and the distribution's base and remainder, while
 * ENTRAPER drives the same entry on screen. Each Desk test queues its keystrokes first and only
 * then calls ENTRAPER, which reads them page by page. It then checks the working set, the "PE" and
 * "B " records and the figures shown. The first profit and loss page opens with its figures shown:
 * "+" starts an edit pass, each Enter passes one field, and PageDown ends the pass.
 */
#include "entry/profit_loss.h"

#include <gtest/gtest.h>

#include "accounts_fixture.h"

namespace {

using entry::ENTRAPER;
using testing_accounts::Desk;
using testing_accounts::Values;
namespace key = console::key;

// A single space accepts a page as shown.
constexpr const char* kAccept = " ";
// Value n of a "PE" record is profit and loss slot n; distribution slot n is value n + 54.
constexpr int kDist = 54;

TEST(ProfitLoss, CarryingTheResult) {
  struct Case {
    std::vector<std::pair<int, double>> resu, dist;  // slot, amount
    double result, remainder, applied;
    const char* what;
  };
  // Worked case two: 1000 - 250 = 750. The base is 750 + dist slot 2's 50 = 800, and the remainder
  // is 800 - 300 from slot 4 = 500; slot 13's 9 plays no part. distribution_applied returns the
  // base total, which is 800 here and 100 in the last case.
  const Case cases[] = {
      {{}, {}, 0, 0, 0, "every slot zero"},
      {{{1, 1000}, {54, -250}}, {{2, 50}, {4, 300}, {13, 9}}, 750, 500, 800, "a profit, partly applied"},
      {{{1, 100}, {13, -600}}, {}, -500, -500, -500, "a loss keeps its sign"},
      {{{1, 100}}, {{4, 300}}, 100, -200, 100, "applications beyond the base leave a negative remainder"},
  };
  for (const Case& c : cases) {
    store::WorkingSet ws;
    for (auto [slot, v] : c.resu) ws.A_RESU1[slot - 1] = ws.A_RESU2[slot - 1] = v;
    for (auto [slot, v] : c.dist) ws.A_DIST1[slot - 1] = v;
    // The previous year's remainder must be recomputed rather than kept, so this 77 has to be
    // replaced by the result.
    ws.A_DIST2[11] = 77;  // a stale remainder
    entry::carry_result(ws);
    EXPECT_EQ(ws.A_PASI1[9], c.result) << c.what;
    EXPECT_EQ(ws.A_DIST1[0], c.result) << c.what;
    EXPECT_EQ(ws.A_DIST1[11], c.remainder) << c.what;
    EXPECT_EQ(entry::distribution_applied(ws.A_DIST1), c.applied) << c.what;
    EXPECT_EQ(ws.A_PASI2[9], c.result) << c.what;
    EXPECT_EQ(ws.A_DIST2[11], c.result) << c.what << ": the previous year from its own slots";
  }
}

// Slot 1 takes 100, Enter passes the previous year's field, and slot 2 takes -600, giving 100 -
// 600 = -500.
TEST(ProfitLoss, ALossIsCarriedWithItsSignAndCreatesTheBalanceRecords) {
  Desk d;
  // Page 1: turnover 100 and a change in inventories of -600 in the current year.
  d.type("+100\r\r-600\r").keys({key::kPageDown}).type(kAccept).keys({key::kEscape});
  // ENTRAPER returns false when the entry is left with Escape, as here; it returns true when every
  // page is accepted.
  EXPECT_FALSE(ENTRAPER(d.ctx));
  EXPECT_EQ(d.at(21, 49), Desk::amount("-500.00")) << "page 2 opens with the new result";
  const store::WorkingSet& ws = d.ctx.ws;
  EXPECT_EQ(ws.A_PASI1[9], -500);
  EXPECT_EQ(ws.A_DIST1[0], -500);
  EXPECT_EQ(ws.A_DIST1[11], -500);

  // No balance records existed, so four are created. Only record 2, the current liabilities, gets
  // value 10: the result.
  std::vector<Values> b = d.records("B ");
  ASSERT_EQ(b.size(), 4u);
  for (int r = 0; r < 4; ++r)
    for (int v = 0; v < 70; ++v)
      EXPECT_EQ(b[r][v], r == 1 && v == 9 ? -500 : 0) << "record " << r + 1 << " value " << v + 1;
  std::vector<Values> pe = d.records("PE");
  ASSERT_EQ(pe.size(), 2u);
  EXPECT_EQ(pe[0][0], 100);
  EXPECT_EQ(pe[0][1], -600);
  EXPECT_EQ(pe[0][kDist + 0], -500);
  EXPECT_EQ(pe[0][kDist + 11], -500);
  EXPECT_EQ(pe[1][0], 0);
  EXPECT_EQ(d.status(), "      ");
}

// Records 1 and 3 are assets and 2 and 4 liabilities, for the current and previous year; only
// value 10 of records 2 and 4 is rewritten.
TEST(ProfitLoss, StoringKeepsTheBalanceFiguresAndRewritesOnlyTheResult) {
  Desk d;
  Values acti(21, 0.0), pasi(33, 0.0);
  acti[0] = 1000;
  pasi[0] = 900;
  pasi[9] = 100;
  pasi[32] = 33;
  d.write("B ", {acti, pasi, acti, pasi});
  d.ctx.ws.A_RESU2[0] = 40;
  d.type("+300\r").keys({key::kPageDown}).type(kAccept).keys({key::kEscape});
  EXPECT_FALSE(ENTRAPER(d.ctx));
  std::vector<Values> b = d.records("B ");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0][0], 1000);
  EXPECT_EQ(b[1][0], 900);
  EXPECT_EQ(b[1][9], 300);
  EXPECT_EQ(b[1][32], 33);
  EXPECT_EQ(b[2][0], 1000);
  // The previous year's result comes from A_RESU2's 40.
  EXPECT_EQ(b[3][9], 40);
  EXPECT_EQ(b[3][32], 33);
}

// The previous year's result is 1000 - 200 = 800. Its remainder is 800 + 50 - 30 = 820, not the
// stale 999, while the current year's 10 stays.
TEST(ProfitLoss, ThePreviousYearRemainderIsRecomputedFromItsOwnSlots) {
  Desk d;
  store::WorkingSet& ws = d.ctx.ws;
  ws.A_RESU1[0] = 10;
  ws.A_DIST1[0] = 10;
  ws.A_DIST1[11] = 10;
  ws.A_RESU2[0] = 1000;
  ws.A_DIST2[0] = 1000;
  ws.A_DIST2[1] = 50;   // a further item of the base
  ws.A_DIST2[3] = 30;   // an application
  ws.A_DIST2[11] = 999; // stale
  // Page 3: only slot 25 (depreciation) of the previous year.
  d.type("  +\r-200\r").keys({key::kPageDown}).type(kAccept).keys({key::kEscape});
  EXPECT_FALSE(ENTRAPER(d.ctx));
  EXPECT_EQ(ws.A_RESU2[24], -200);
  EXPECT_EQ(ws.A_DIST2[0], 800);
  EXPECT_EQ(ws.A_DIST2[11], 820);
  EXPECT_EQ(ws.A_PASI2[9], 800);
  EXPECT_EQ(ws.A_DIST1[11], 10);
  std::vector<Values> pe = d.records("PE");
  ASSERT_EQ(pe.size(), 2u);
  EXPECT_EQ(pe[1][24], -200);
  EXPECT_EQ(pe[1][kDist + 11], 820);
}

// Fields 28 and 29 give -30 + 5 = -25 on rows 10 and 11. The operating result is 1000 - 100 - 25 =
// 875 on rows 18 and 21.
TEST(ProfitLoss, SubtotalsAndTheOperatingResultFollowEachField) {
  Desk d;
  d.ctx.ws.A_RESU1[0] = 1000;
  // Page 3, current year: depreciation -100, then the two impairment lines 28 and 29.
  d.type("  +-100\r\r\r\r\r\r-30\r\r5\r").keys({key::kPageDown}).type(kAccept).keys({key::kEscape});
  EXPECT_FALSE(ENTRAPER(d.ctx));
  d.type("  ").keys({key::kEscape});  // shown again: page 3 with the figures accepted
  EXPECT_FALSE(ENTRAPER(d.ctx));
  struct Row { int row; const char* shown; };
  for (Row r : {Row{10, "-25.00"}, Row{11, "-25.00"}, Row{18, "875.00"}, Row{21, "875.00"}})
    EXPECT_EQ(d.at(r.row, 49), Desk::amount(r.shown)) << "row " << r.row;
}

// The base is 100, so applying 300 leaves 100 - 300 = -200, shown on row 20 and stored as
// distribution slot 12.
TEST(ProfitLoss, DistributionBeyondTheBaseShowsANegativeRemainder) {
  Desk d;
  d.ctx.ws.A_RESU1[0] = 100;
  d.ctx.ws.A_DIST1[0] = 100;
  // Six pages shown; the distribution edited: the base items left, 300 to the legal reserve.
  d.type("      +").keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  d.type("300\r").keys({key::kPageDown}).type(kAccept);
  EXPECT_TRUE(ENTRAPER(d.ctx));
  auto shown = [](const char* s) { return Desk::amount(s, 12); };
  EXPECT_EQ(d.at(7, 50, 12), shown("100.00"));
  EXPECT_EQ(d.at(10, 50, 12), shown("100.00"));
  EXPECT_EQ(d.at(20, 50, 12), shown("-200.00"));
  EXPECT_EQ(d.at(21, 50, 12), shown("100.00"));
  EXPECT_EQ(d.ctx.ws.A_DIST1[3], 300);
  EXPECT_EQ(d.ctx.ws.A_DIST1[11], -200);
  std::vector<Values> pe = d.records("PE");
  ASSERT_EQ(pe.size(), 2u);
  EXPECT_EQ(pe[0][kDist + 3], 300);
  EXPECT_EQ(pe[0][kDist + 11], -200);
  EXPECT_EQ(d.records("B ").size(), 4u);
}

TEST(ProfitLoss, EveryCaptionSitsOnTheRowOfItsFigure) {
  Desk d;
  for (int page = 1; page <= entry::kProfitLossPages; ++page) {
    const store::TextBlock& block = d.texts.block("PE", page - 1);
    std::vector<int> rows = {21};
    for (const entry::PageRow& r : entry::profit_loss_rows(page)) rows.push_back(r.row);
    for (int row : rows) {
      const std::string line = testing_accounts::block_row(block, row);
      EXPECT_FALSE(testing_accounts::blank(line, 1, 47)) << "page " << page << " row " << row;
      EXPECT_TRUE(testing_accounts::blank(line, 48, 78)) << "page " << page << " row " << row << ": " << line;
    }
  }
  // The distribution's captions are the block after the last profit and loss page, on rows 7 to
  // 21.
  const store::TextBlock& distribution = d.texts.block("PE", entry::kProfitLossPages);
  for (int row = 7; row <= 21; ++row) {
    const std::string line = testing_accounts::block_row(distribution, row);
    EXPECT_FALSE(testing_accounts::blank(line, 1, 47)) << "distribution row " << row;
    EXPECT_TRUE(testing_accounts::blank(line, 48, 78)) << "distribution row " << row;
  }
}

}  // namespace
