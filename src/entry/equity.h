#pragma once
// The statement of changes in equity of the small-company model: a grid of the 11 equity
// components (columns) by 10 movements (rows), once for the previous year (half 1) and once for
// the current year (half 2), in eight screens of three columns (the fourth group shows columns
// 10 and 11 and the total across all 11).
//
// The grid (ACAMBI) lives only while the entry runs: 220 slots, column c and row r of half h
// being slot 110 (h - 1) + 10 (c - 1) + r. Rows: 1 the closing balance of the year before, 2
// and 3 adjustments, 4 one movement, 5 and 6 two movements with a subtotal, 7 to 9 three
// movements with a subtotal, 10 one movement. The adjusted opening balance is rows 1 to 3, the
// closing balance rows 1 to 10. The closing balance of the previous year is the opening (row 1)
// of the current one, so accepting a half-1 screen carries it over.
//
// Section "EC" of DATOS: four records holding slots 1-60, 61-110, 111-170 and 171-220.

#include <string_view>
#include <vector>

#include "entry/balance.h"

namespace entry {

inline constexpr int kEquityColumns = 11;
inline constexpr int kEquityRows = 10;
inline constexpr int kEquityHalf = kEquityColumns * kEquityRows;
inline constexpr int kEquitySlots = 2 * kEquityHalf;
inline constexpr int kEquityGroups = 4;

using EquityGrid = std::vector<double>;  // kEquitySlots values, slot n is element n - 1

// The slot of column `column` (1 to 11), row `row` (1 to 10) of half `half` (1 or 2).
int equity_slot(int half, int column, int row);
// Rows `first` to `last` of one column, each rounded to cents.
double equity_rows(const EquityGrid& grid, int half, int column, int first, int last);
// Row `row` summed across the 11 columns (the total column), and rows `first` to `last` of it.
double equity_row_total(const EquityGrid& grid, int half, int row);
double equity_total_rows(const EquityGrid& grid, int half, int first, int last);
// The columns a group shows (1-3, 4-6, 7-9, and 10-11 for group 4).
std::vector<int> equity_group_columns(int group);
// Sets the current year's opening (half-2 row 1) of each column of the group to the previous
// year's closing balance.
void carry_closing(EquityGrid& grid, int group);

// Repaints the computed rows of the group's column `column` (1 to 3) of `half`, and on group 4
// the total column. Always true: it is the exit check of every amount field.
bool F_CAMB1(shell::Context& ctx, const EquityGrid& grid, int group, int column, int half);
// One screen: half 1 opens a screen block (`key` "EC" or "NO"), half 2 reuses it. True when
// accepted; `modified` is set when accepted after an edit pass.
bool F_CAMB(shell::Context& ctx, std::string_view key, int group, int half, EquityGrid& grid, bool& modified);

// The eight screens, stopping at the first one left; stores "EC" when a screen was accepted
// after an edit pass. True when every screen was accepted.
bool ENTRACAM(shell::Context& ctx);

}  // namespace entry
