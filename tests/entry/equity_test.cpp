#include "entry/equity.h"

#include <gtest/gtest.h>

#include "accounts_fixture.h"

namespace {

using entry::ENTRACAM;
using entry::equity_slot;
using testing_accounts::Desk;
using testing_accounts::Values;
namespace key = console::key;

constexpr const char* kAccept = " ";

// The four "EC" records of a grid given as (slot, amount) pairs.
std::vector<Values> records_of(std::initializer_list<std::pair<int, double>> slots) {
  std::vector<double> grid(entry::kEquitySlots, 0.0);
  for (auto [slot, v] : slots) grid[slot - 1] = v;
  return {Values(grid.begin(), grid.begin() + 60), Values(grid.begin() + 60, grid.begin() + 110),
          Values(grid.begin() + 110, grid.begin() + 170), Values(grid.begin() + 170, grid.end())};
}

TEST(Equity, GridPlacementAndComputedValues) {
  EXPECT_EQ(equity_slot(1, 1, 1), 1);
  EXPECT_EQ(equity_slot(1, 2, 5), 15);
  EXPECT_EQ(equity_slot(1, 11, 10), 110);
  EXPECT_EQ(equity_slot(2, 1, 1), 111);
  EXPECT_EQ(equity_slot(2, 11, 10), 220);

  entry::EquityGrid grid(entry::kEquitySlots, 0.0);
  EXPECT_EQ(entry::equity_rows(grid, 1, 1, 1, 10), 0) << "all zero";
  for (int c = 1; c <= 11; ++c) grid[equity_slot(1, c, 5) - 1] = c;
  EXPECT_EQ(entry::equity_row_total(grid, 1, 5), 66) << "slots 5, 15, ... 105";
  EXPECT_EQ(entry::equity_row_total(grid, 2, 5), 0);
  grid[equity_slot(1, 3, 1) - 1] = 20;
  grid[equity_slot(1, 3, 9) - 1] = -0.005;  // rounds to -0.01
  EXPECT_EQ(entry::equity_rows(grid, 1, 3, 1, 3), 20);
  EXPECT_EQ(entry::equity_rows(grid, 1, 3, 1, 10), 22.99);
  entry::carry_closing(grid, 1);
  EXPECT_EQ(grid[equity_slot(2, 1, 1) - 1], 1);
  EXPECT_EQ(grid[equity_slot(2, 3, 1) - 1], 22.99);
  EXPECT_EQ(grid[equity_slot(2, 4, 1) - 1], 0) << "only the group's columns";
}

TEST(Equity, HalfOneClosingBalancesOpenTheCurrentYear) {
  Desk d;
  d.write("EC", records_of({{1, 100}, {21, 20}, {24, 30}}));
  // The 2021 screen of group 1 only shown and accepted; the 2022 screen shows the carried
  // openings, and its second column's opening is then changed.
  d.type(kAccept).keys({key::kEscape});
  EXPECT_FALSE(ENTRACAM(d.ctx));
  EXPECT_EQ(d.at(7, 36), Desk::amount("100.00"));
  EXPECT_EQ(d.at(7, 51), Desk::amount("0.00"));
  EXPECT_EQ(d.at(7, 66), Desk::amount("50.00"));
  EXPECT_EQ(d.at(3, 59, 1), "2") << "the screen number";
  EXPECT_EQ(d.at(7, 1, 1) + d.at(10, 1, 1) + d.at(20, 1, 1), "CDE");
  EXPECT_EQ(d.at(7, 30, 4) + d.at(10, 30, 4) + d.at(20, 30, 4), "202120222022");
  EXPECT_EQ(d.records("EC")[2][0], 0) << "carried openings alone are not stored";

  d.type(kAccept).type("+\r7\r").keys({key::kPageDown}).type(kAccept).keys({key::kEscape});
  EXPECT_FALSE(ENTRACAM(d.ctx));
  std::vector<Values> ec = d.records("EC");
  ASSERT_EQ(ec.size(), 4u);
  EXPECT_EQ(ec[2][0], 100) << "slot 111";
  EXPECT_EQ(ec[2][10], 7) << "slot 121, changed on the 2022 screen";
  EXPECT_EQ(ec[2][20], 50) << "slot 131";
  EXPECT_EQ(ec[0][0], 100);
  EXPECT_EQ(ec[0][23], 30);
  EXPECT_EQ(d.status(), "      ");
}

TEST(Equity, GroupFourShowsTheTotalColumn) {
  Desk d;
  std::initializer_list<std::pair<int, double>> row5 = {{5, 1}, {15, 2}, {25, 3}, {35, 4}, {45, 5}, {55, 6},
                                                        {65, 7}, {75, 8}, {85, 9}, {95, 10}, {105, 11}};
  d.write("EC", records_of(row5));
  d.type("      ").keys({key::kEscape});
  EXPECT_FALSE(ENTRACAM(d.ctx));
  struct Cell { int row, col; const char* shown; };
  for (Cell c : {Cell{13, 36, "10.00"}, Cell{13, 51, "11.00"}, Cell{13, 66, "66.00"}, Cell{12, 66, "66.00"},
                 Cell{20, 66, "66.00"}, Cell{10, 66, "0.00"}, Cell{7, 66, "0.00"}})
    EXPECT_EQ(d.at(c.row, c.col), Desk::amount(c.shown)) << "row " << c.row << " column " << c.col;
  EXPECT_EQ(d.records("EC")[2][0], 0) << "carried, not stored";
}

TEST(Equity, LeavingOnTheFifthScreenStoresWhatTheFirstFourChanged) {
  Desk d;
  d.type(kAccept).type("+5\r").keys({key::kPageDown}).type(kAccept).type(kAccept).type(kAccept);
  d.keys({key::kEscape});
  EXPECT_FALSE(ENTRACAM(d.ctx));
  EXPECT_EQ(d.at(3, 59, 1), "5") << "the fifth screen";
  std::vector<Values> ec = d.records("EC");
  ASSERT_EQ(ec.size(), 4u);
  EXPECT_EQ(ec[2][0], 5);
  EXPECT_FALSE(d.ctx.form.bound('+') || d.ctx.form.bound('/') || d.ctx.form.bound(key::kEscape));
}

TEST(Equity, CaptionsLeaveRoomForTheFiguresLettersAndYears) {
  Desk d;
  for (int group = 1; group <= entry::kEquityGroups; ++group) {
    const store::TextBlock& block = d.texts.block("EC", group - 1);
    for (int row = 7; row <= 20; ++row) {
      const std::string line = testing_accounts::block_row(block, row);
      EXPECT_FALSE(testing_accounts::blank(line, 2, 34)) << "group " << group << " row " << row;
      EXPECT_TRUE(testing_accounts::blank(line, 35, 78)) << "group " << group << " row " << row;
      if (row == 7 || row == 10 || row == 20) {
        EXPECT_TRUE(testing_accounts::blank(line, 1, 1) && testing_accounts::blank(line, 29, 34))
            << "group " << group << " row " << row << ": the letter and the year are painted there";
      }
    }
    EXPECT_FALSE(testing_accounts::blank(testing_accounts::block_row(block, 6), 36, 78)) << "column headings";
  }
}

}  // namespace
