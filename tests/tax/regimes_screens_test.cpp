#include <gtest/gtest.h>

#include <string>

#include "entry/accounts_fixture.h"
#include "tax/screens/screens.h"

namespace {

using testing_accounts::Desk;
using testing_accounts::Values;
using testing_accounts::record;
namespace key = console::key;

// A member of a transparent entity as the list stores it: its number, its share (positions
// 52 to 59), a natural person, resident ("R") or not ("X").
std::string member(const char* nif, const char* share, char residence) {
  std::string line(78, ' ');
  line.replace(0, 10, std::string(10 - std::string(nif).size(), ' ') + nif);
  line.replace(10, 5, "SOCIO");
  line.replace(51, 8, share);
  line[59] = 'F';
  line[60] = residence;
  return line;
}

TEST(RegimeScreens, ACooperativeIsSplitAgainAndTaxedOnBothBases) {
  Desk d;
  d.ctx.ws.M_REGTRIBU = "4";
  d.ctx.ws.M_TIPOCOOP = 20;
  d.ctx.ws.A_DIST1[0] = 12000.00;
  // The adjustments left the base at 10,500.00 and their totals on "CO" (slots 23 to 27); the
  // cooperative typed its columns and its parts of the adjustment lines before; the bases it
  // stored then (slots 21, 22) are stale.
  d.write("A6", {record({{40, 10500.00}})});
  d.write("CO", {record({{1, 8000.00}, {2, 1000.00}, {3, 500.00}, {28, 100.00}, {5, 3000.00}, {6, 400.00},
                         {7, 200.00}, {29, 50.00}, {10, 700.00}, {11, 100.00}, {12, 1500.00}, {14, -150.00},
                         {23, 1000.00}, {24, 600.00}, {25, 2000.00}, {26, 300.00}, {27, -200.00},
                         {21, 1.00}, {22, 2.00}})});
  // The cooperative's page accepted as shown, then the five pages.
  d.type(" ").type("     ");
  ASSERT_TRUE(tax::screens::F_SOCLIQUI(d.ctx));
  EXPECT_EQ(d.term.pending(), 0u);
  // The bases as worked in the arithmetic's own test: 6,400.00 + 700.00 - 100.00 - 1,500.00
  // + 300.00 - 150.00 = 5,650.00 and 5,600.00 + 300.00 - 500.00 - 500.00 - 50.00 = 4,850.00.
  const Values co = d.records("CO").at(0);
  EXPECT_EQ(co[21 - 1], 5650.00);
  EXPECT_EQ(co[22 - 1], 4850.00);
  EXPECT_EQ(co[23 - 1], 1000.00) << "the adjustments' totals stay";
  // Page 1: 5,650.00 at 20 % and 4,850.00 at 25 %: cents(1,130.00 + 1,212.50) = 2,342.50.
  const Values l1 = d.records("L1").at(0);
  EXPECT_EQ(l1[2 - 1], 5650.00);
  EXPECT_EQ(l1[3 - 1], 4850.00);
  EXPECT_EQ(l1[7 - 1], 20);
  EXPECT_EQ(l1[8 - 1], 2342.50);
  EXPECT_EQ(d.records("L5").at(0)[19 - 1], 2342.50);
  EXPECT_EQ(d.status(), "L + + ");
}

TEST(RegimeScreens, ACooperativesBasesAddUpToTheTaxableBase) {
  Desk d;
  d.ctx.ws.M_REGTRIBU = "4";
  d.ctx.ws.A_DIST1[0] = 10000.00;
  d.ctx.ws.A_DIST1[3] = 10000.00;  // all of it allocated to the compulsory reserve fund
  // Pages A1 to A5 accepted as shown; on A6 the five fields before the reductions passed, then
  // the three reductions capped together at 10 % of the base typed: 100.00, 200.00, 300.00.
  d.type("     ").type("+").keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  d.type("100").keys({key::kEnter}).type("200").keys({key::kEnter}).type("300").keys({key::kEnter, key::kPageDown});
  d.type(" ");
  ASSERT_TRUE(tax::screens::F_SOCAJUST(d.ctx));
  // Half of the 10,000.00 allocated to the reserve is the cooperative reduction, within half
  // the base: 5,000.00 left. The reductions may take
  // 10 % of it, 500.00: 100.00, 200.00 and the 200.00 left of 300.00. The base 4,500.00.
  const Values a6 = d.records("A6").at(0);
  EXPECT_EQ(a6[4 - 1] + a6[30 - 1] + a6[42 - 1], 500.00);
  EXPECT_EQ(a6[40 - 1], 4500.00);
  // "CO" slot 24, the decreases, takes all three reductions: 100.00 + 200.00 + 200.00.
  EXPECT_EQ(d.records("CO").at(0)[24 - 1], 500.00);
  // The cooperative's page, accepted as shown: with nothing typed the whole result is
  // extra-cooperative, and its base is the taxable base: 10,000.00 - 500.00 - 5,000.00.
  d.type(" ");
  ASSERT_TRUE(tax::screens::F_SOCCOOPE(d.ctx));
  const Values co = d.records("CO").at(0);
  EXPECT_EQ(co[21 - 1], 0);
  EXPECT_EQ(co[22 - 1], 4500.00);
  EXPECT_EQ(d.term.pending(), 0u);
}

TEST(RegimeScreens, LeavingTheCooperativesPageStopsTheLiquidation) {
  Desk d;
  d.ctx.ws.M_REGTRIBU = "4";
  d.write("A6", {record({{40, 1000.00}})});
  d.keys({key::kEscape});
  EXPECT_TRUE(tax::screens::F_SOCLIQUI(d.ctx));
  EXPECT_FALSE(d.stored("CO"));
  EXPECT_FALSE(d.stored("L1"));
  EXPECT_EQ(d.status(), "  + + ");
}

TEST(RegimeScreens, TheCooperativesPageIsStoredWithoutAnEditOnlyWhenItMustBe) {
  struct Case {
    double result;
    bool stored;
  } cases[] = {{10000.00, false}, {10500.00, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    Desk d;  // a finished return
    d.ctx.ws.M_REGTRIBU = "4";
    d.ctx.ws.A_DIST1[0] = c.result;
    // Its results 8,000.00 + 2,000.00 add up to 10,000.00.
    d.write("CO", {record({{1, 8000.00}, {5, 2000.00}, {9, 8000.00}, {15, 2000.00}})});
    d.type(" ");
    EXPECT_TRUE(tax::screens::F_SOCCOOPE(d.ctx));
    EXPECT_EQ(d.status(), c.stored ? "  + + " : "+ + + ");
    // 10,500.00: the rest of the result 500.00 joins the extra-cooperative result.
    EXPECT_EQ(d.records("CO").at(0)[15 - 1], c.stored ? 2500.00 : 2000.00);
  }
}

TEST(RegimeScreens, TransparencyTaxesTheMembersSharesBySubType) {
  // Base 100,000.00 shared by residents 60 %, non-residents 30 % and the unidentified rest
  // 10 %: 60,000.00, 30,000.00 and 10,000.00 (slots 4, 5, 6 of page 1).
  struct Case {
    const char* sub_type;
    double tax;
  } cases[] = {
      {"1", 2500.00},   // rate 0 on the members, 25 % of 10,000.00 on the unidentified
      {"2", 25000.00},  // 25 % of 90,000.00 = 22,500.00, plus 2,500.00
      {"3", 7500.00},   // only the non-residents: 25 % of 30,000.00
      {"4", 0},         // nothing
      // The 20,000.00 typed before at 1 %: 25 % of 70,000.00 = 17,500.00, 200.00, 2,500.00.
      {"5", 20200.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub_type);
    Desk d;
    d.ctx.ws.M_REGTRIBU = "3";
    d.ctx.ws.M_TIPOTRAN = c.sub_type;
    d.write("A6", {record({{40, 100000.00}})});
    d.write("L1", {record({{13, 20000.00}})});
    ASSERT_TRUE(d.ctx.sections().write_list(Desk::kCompany, "T1",
                                            {member("12345678Z", " 60.0000", 'R'), member("23T", " 30.0000", 'X')}));
    // The members' list accepted as it stands (and stored), then the five pages.
    d.type(" ").type("     ");
    ASSERT_TRUE(tax::screens::F_SOCLIQUI(d.ctx));
    EXPECT_EQ(d.term.pending(), 0u);
    const Values l1 = d.records("L1").at(0);
    if (std::string(c.sub_type) != "4") {
      EXPECT_EQ(l1[4 - 1], 60000.00);
      EXPECT_EQ(l1[5 - 1], 30000.00);
      EXPECT_EQ(l1[6 - 1], 10000.00);
    }
    EXPECT_EQ(l1[8 - 1], c.tax);
    EXPECT_EQ(d.status(), "L + + ");
  }
}

TEST(RegimeScreens, TransparencyRefusesAPercentageAbove100) {
  Desk d;
  d.ctx.ws.M_REGTRIBU = "3";
  d.ctx.ws.M_TIPOTRAN = "1";
  d.write("A6", {record({{40, 5000.00}})});
  // Edit pass: line 1's amount 1,000.00, its percentage 150 refused and 50 taken; the page
  // accepted (Page Down ends each of its three groups); the members' list left.
  d.type("+").type("1000").keys({key::kEnter}).type("150").keys({key::kEnter});
  d.type("50").keys({key::kEnter, key::kPageDown, key::kPageDown, key::kPageDown}).type(" ").type("-").type(" ");
  const int bells = d.term.bells();
  EXPECT_TRUE(tax::screens::F_SOCTRANS(d.ctx));
  EXPECT_GT(d.term.bells(), bells);
  EXPECT_EQ(d.term.pending(), 0u);
  const Values t2 = d.records("T2").at(0);
  EXPECT_EQ(t2[9 - 1], 1000.00);
  EXPECT_EQ(t2[1 - 1], 50.00);
  EXPECT_EQ(d.ctx.ws.M_BASETRAN, 5000.00);
  EXPECT_EQ(d.status(), "  + + ");
}

TEST(RegimeScreens, JointTaxationShowsAndStoresTheShares) {
  Desk d;
  // Edit pass: total 1,000,000.00, nothing subtracted; the first territory 250,000.00.
  d.type("+").type("1000000").keys({key::kEnter, key::kEnter}).type("250000").keys({key::kEnter, key::kPageDown});
  d.type(" ");
  EXPECT_TRUE(tax::screens::F_SOCCONJU(d.ctx));
  EXPECT_EQ(d.term.pending(), 0u);
  // 25.00 % and the State's 75.00 % of the 750,000.00 left, stored in hundredths.
  EXPECT_EQ(d.at(10, 63, 6), " 25.00");
  EXPECT_EQ(d.at(14, 63, 6), " 75.00");
  EXPECT_EQ(d.at(14, 49, 12), Desk::amount("750,000.00", 12));
  const Values tr = d.records("TR").at(0);
  EXPECT_EQ(tr[3 - 1], 1000000.00);
  EXPECT_EQ(tr[8 - 1], 750000.00);
  EXPECT_EQ(tr[9 - 1], 2500);
  EXPECT_EQ(tr[13 - 1], 7500);
  EXPECT_EQ(d.status(), "  + + ");

  // Seen again and accepted without an edit: the same shares, nothing written.
  Desk again;
  again.write("TR", {tr});
  again.type(" ");
  EXPECT_TRUE(tax::screens::F_SOCCONJU(again.ctx));
  EXPECT_EQ(again.at(10, 63, 6), " 25.00");
  EXPECT_EQ(again.status(), "+ + + ");
}

TEST(RegimeScreens, EveryCaptionLeavesTheFiguresTheirPlace) {
  Desk d;
  struct Field {
    int row, col, width;
  };
  const std::vector<Field> co = [] {
    std::vector<Field> f;
    for (int row = 6; row <= 9; ++row) f.insert(f.end(), {{row, 53, 12}, {row, 66, 12}});
    f.push_back({10, 66, 12});
    for (int row = 11; row <= 17; ++row) f.insert(f.end(), {{row, 53, 12}, {row, 66, 12}});
    return f;
  }();
  std::vector<Field> tf;
  for (int row : {7, 8, 9, 10, 13, 14, 15, 16}) tf.insert(tf.end(), {{row, 26, 12}, {row, 56, 6}});
  tf.insert(tf.end(), {{20, 66, 12}, {21, 66, 12}});
  std::vector<Field> tr = {{6, 49, 12}, {7, 49, 12}, {8, 49, 12}};
  for (int row = 10; row <= 14; ++row) tr.insert(tr.end(), {{row, 49, 12}, {row, 63, 6}});
  for (const auto& [key, fields] : {std::pair{"CO", co}, std::pair{"TF", tf}, std::pair{"TR", tr}}) {
    const store::TextBlock& block = d.texts.block(key, 0);
    for (const Field& f : fields) {
      const std::string line = testing_accounts::block_row(block, f.row);
      EXPECT_FALSE(testing_accounts::blank(line, 1, f.col - 2)) << key << " row " << f.row << ": no caption";
      EXPECT_TRUE(testing_accounts::blank(line, f.col - 1, f.col + f.width - 1)) << key << " row " << f.row << ": " << line;
    }
    for (const std::string& l : block.lines) EXPECT_LE(l.size(), 79u) << key;
  }
}

}  // namespace
