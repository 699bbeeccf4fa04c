#include "entry/balance.h"

#include <gtest/gtest.h>

#include "accounts_fixture.h"

namespace {

using entry::ENTRABAL;
using testing_accounts::Desk;
using testing_accounts::Values;
namespace key = console::key;

// Accept a page as it is shown.
constexpr const char* kAccept = " ";

TEST(Balance, AcceptingEveryPageWithoutAnEditPassWritesNothing) {
  Desk d;
  d.ctx.ws.A_ACTI1[0] = 10;
  d.type("       ");
  EXPECT_TRUE(ENTRABAL(d.ctx));
  EXPECT_FALSE(d.stored("B "));
  EXPECT_EQ(d.status(), "+ + + ");
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_FALSE(d.ctx.form.bound('+') || d.ctx.form.bound('/') || d.ctx.form.bound(key::kEscape));
}

TEST(Balance, TotalsOfBothSidesAndTheirDifferenceOnEveryPage) {
  struct Case { int page; int row; const char* current; const char* previous; const char* what; };
  const Case cases[] = {
      {1, 6, "1,000.00", "100.00", "non-current assets"},
      {1, 19, "1,500.00", "100.00", "total assets, the side being edited"},
      {1, 20, "1,300.00", "100.00", "total equity and liabilities"},
      {1, 21, "200.00", "0.00", "difference"},
      {3, 14, "500.00", "0.00", "cash"},
      {4, 8, "1,300.00", "100.00", "capital: uncalled capital typed positive adds to it"},
      {4, 19, "1,300.00", "100.00", "total equity and liabilities, the side being edited"},
      {4, 20, "1,500.00", "100.00", "total assets"},
      {4, 21, "200.00", "0.00", "difference"},
      {7, 21, "200.00", "0.00", "difference on the last page"},
  };
  for (const Case& c : cases) {
    Desk d;
    store::WorkingSet& ws = d.ctx.ws;
    ws.A_ACTI1[2] = 1000;
    ws.A_ACTI1[20] = 500;
    ws.A_PASI1[0] = 1200;
    ws.A_PASI1[1] = 100;
    ws.A_ACTI2[2] = 100;
    ws.A_PASI2[0] = 100;
    for (int p = 1; p < c.page; ++p) d.type(kAccept);
    d.keys({key::kEscape});
    EXPECT_FALSE(ENTRABAL(d.ctx));
    EXPECT_EQ(d.at(c.row, 49), Desk::amount(c.current)) << c.what;
    EXPECT_EQ(d.at(c.row, 65), Desk::amount(c.previous)) << c.what;
  }
}

TEST(Balance, SlotThirtyThreeRefreshesReservesOwnFundsAndEquityAtOnce) {
  Desk d;
  store::WorkingSet& ws = d.ctx.ws;
  ws.A_PASI1[0] = 1000;  // capital
  ws.A_PASI1[3] = 200;   // capitalisation reserve
  ws.A_PASI1[11] = 50;   // equity adjustments
  d.term.record_screens(true);
  // Page 4, edit pass; slot 33 of the current year is the 13th field (rows 9 to 16, two columns).
  d.type("   +");
  for (int i = 0; i < 12; ++i) d.keys({key::kEnter});
  d.type("500").keys({key::kEnter, key::kPageDown}).type(kAccept).keys({key::kEscape});
  EXPECT_FALSE(ENTRABAL(d.ctx));

  // The first screen that shows the new reserves shows every other sum that takes slot 33.
  bool seen = false;
  for (const std::string& screen : d.term.screens()) {
    testing_accounts::Rows rows(screen);
    if (rows.at(12, 49) != Desk::amount("700.00")) continue;
    EXPECT_EQ(rows.at(7, 49), Desk::amount("1,700.00")) << "own funds";
    EXPECT_EQ(rows.at(6, 49), Desk::amount("1,750.00")) << "equity";
    EXPECT_EQ(rows.at(19, 49), Desk::amount("1,750.00")) << "total equity and liabilities";
    EXPECT_EQ(rows.at(21, 49), Desk::amount("-1,750.00")) << "difference";
    seen = true;
    break;
  }
  EXPECT_TRUE(seen);
  EXPECT_EQ(ws.A_PASI1[32], 500);
  ASSERT_EQ(d.records("B ").size(), 4u);
  EXPECT_EQ(d.records("B ")[1][32], 500);
}

TEST(Balance, FirstStoreCreatesFourRecordsInOrderAndTheNextRewritesThem) {
  Desk d;
  // Page 1: slot 1 of both years; page 4: slot 1 of both years.
  d.type("+11\r33\r").keys({key::kPageDown}).type(kAccept);
  d.type("  ");
  d.type("+22\r44\r").keys({key::kPageDown}).type(kAccept);
  d.type("   ");
  EXPECT_TRUE(ENTRABAL(d.ctx));
  std::vector<Values> b = d.records("B ");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0][0], 11) << "current-year assets";
  EXPECT_EQ(b[1][0], 22) << "current-year equity and liabilities";
  EXPECT_EQ(b[2][0], 33) << "previous-year assets";
  EXPECT_EQ(b[3][0], 44) << "previous-year equity and liabilities";
  EXPECT_EQ(d.status(), "      ");

  d.type("+55\r").keys({key::kPageDown}).type(kAccept).keys({key::kEscape});
  EXPECT_FALSE(ENTRABAL(d.ctx));
  b = d.records("B ");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0][0], 55);
  EXPECT_EQ(b[1][0], 22);
  EXPECT_EQ(b[2][0], 33);
}

TEST(Balance, PageFourTakesTheNewResultOfTheYearBeforeAnythingIsStored) {
  Desk d;
  store::WorkingSet& ws = d.ctx.ws;
  ws.A_PASI1[9] = 5;  // the result stored before the profit and loss changed
  ws.A_RESU1[0] = 1000;
  ws.A_RESU1[13] = -300;
  ws.A_RESU2[53] = -400;
  d.type("    ").keys({key::kEscape});  // pages 1 to 4 only shown; leave on page 5
  EXPECT_FALSE(ENTRABAL(d.ctx));
  EXPECT_EQ(d.at(11, 49), Desk::amount("700.00"));
  EXPECT_EQ(d.at(11, 65), Desk::amount("-400.00"));
  EXPECT_EQ(ws.A_PASI1[9], 700);
  EXPECT_EQ(ws.A_PASI2[9], -400);
  EXPECT_FALSE(d.stored("B ")) << "no page was edited";
}

TEST(Balance, TheResultIsShownOnlyAndEscapeDropsThePageBeingEdited) {
  Desk d;
  store::WorkingSet& ws = d.ctx.ws;
  // Page 1 edited and accepted; page 2 edited and abandoned with Escape while typing.
  d.type("+100\r").keys({key::kPageDown}).type(kAccept);
  d.type("+999").keys({key::kEscape});
  EXPECT_FALSE(ENTRABAL(d.ctx));
  EXPECT_EQ(ws.A_ACTI1[0], 100);
  EXPECT_EQ(ws.A_ACTI1[8], 0) << "the page left keeps nothing typed on it";
  std::vector<Values> b = d.records("B ");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0][0], 100);
  EXPECT_EQ(b[0][8], 0);
  EXPECT_EQ(d.status(), "      ");
  EXPECT_FALSE(d.ctx.form.bound('+') || d.ctx.form.bound('/') || d.ctx.form.bound(key::kEscape));

  // Page 5 offers no field for the result: its fields are slots 7, 8, 9, 11, 12 and 13.
  Desk e;
  e.ctx.ws.A_RESU1[0] = 80;
  e.type("    +1\r\r2\r\r3\r\r4\r\r5\r\r6\r\r").type(kAccept).keys({key::kEscape});
  EXPECT_FALSE(ENTRABAL(e.ctx));
  const std::vector<double>& p = e.ctx.ws.A_PASI1;
  EXPECT_EQ((std::vector<double>{p[6], p[7], p[8], p[9], p[10], p[11], p[12]}),
            (std::vector<double>{1, 2, 3, 80, 4, 5, 6}));
}

TEST(Balance, CalculatorAndConverterOnTheAmountFields) {
  Desk d;
  d.type("+").type("+250\r").keys({key::kEnter});  // calculator on slot 1 of the current year
  d.type("/166386\r").keys({key::kEnter});          // converter on slot 1 of the previous year
  d.keys({key::kPageDown}).type(kAccept).keys({key::kEscape});
  EXPECT_FALSE(ENTRABAL(d.ctx));
  EXPECT_EQ(d.ctx.ws.A_ACTI1[0], 250);
  EXPECT_EQ(d.ctx.ws.A_ACTI2[0], 1000);
  EXPECT_TRUE(d.ctx.A_VENTANA.empty());
}

TEST(Balance, EveryCaptionSitsOnTheRowOfItsFigure) {
  Desk d;
  for (int page = 1; page <= entry::kBalancePages; ++page) {
    const store::TextBlock& block = d.texts.block("B ", page - 1);
    std::vector<int> rows = {19, 20, 21};
    for (const entry::PageRow& r : entry::balance_rows(page)) rows.push_back(r.row);
    for (int row : rows) {
      const std::string line = testing_accounts::block_row(block, row);
      EXPECT_FALSE(testing_accounts::blank(line, 1, 47)) << "page " << page << " row " << row;
      EXPECT_TRUE(testing_accounts::blank(line, 48, 78)) << "page " << page << " row " << row << ": " << line;
    }
  }
  EXPECT_FALSE(testing_accounts::blank(testing_accounts::block_row(d.texts.block("B ", 1), 9), 1, 47))
      << "the held-for-sale line has its caption and no figure";
}

}  // namespace
