#include "entry/equity.h"

#include <string>

#include "shell/kit.h"
#include "core/money.h"

namespace entry {

namespace {

// Screen rows of grid rows 1 to 10, and the rows of the computed values.
constexpr int kGridRow[kEquityRows] = {7, 8, 9, 11, 13, 14, 16, 17, 18, 19};
constexpr int kAdjustedRow = 10, kSubtotal56Row = 12, kSubtotal79Row = 15, kClosingRow = 20;
// Screen columns of a group's three columns (on group 4 the third is the total column).
constexpr int kGridColumn[3] = {36, 51, 66};

// The records of the section: slots 1-60, 61-110, 111-170, 171-220.
constexpr int kRecordStart[4] = {0, 60, 110, 170};
constexpr int kRecordValues[4] = {60, 50, 60, 50};

// Letters and years of the balances the statement shows, by half: the opening, the adjusted
// opening and the closing balance.
struct BalanceLabel {
  int row;
  const char* letter[2];
  const char* year[2];
};
constexpr BalanceLabel kBalanceLabels[] = {
    {7, {"A", "C"}, {"2020", "2021"}},
    {kAdjustedRow, {"B", "D"}, {"2021", "2022"}},
    {kClosingRow, {"C", "E"}, {"2021", "2022"}},
};

void paint_column(shell::Context& ctx, int col, const std::function<double(int, int)>& rows) {
  paint_computed(ctx, kAdjustedRow, col, rows(1, 3));
  paint_computed(ctx, kSubtotal56Row, col, rows(5, 6));
  paint_computed(ctx, kSubtotal79Row, col, rows(7, 9));
  paint_computed(ctx, kClosingRow, col, rows(1, 10));
}

}  // namespace

int equity_slot(int half, int column, int row) {
  return (half - 1) * kEquityHalf + kEquityRows * (column - 1) + row;
}

double equity_rows(const EquityGrid& grid, int half, int column, int first, int last) {
  const int base = equity_slot(half, column, 0);
  return slot_sum(grid, base + first, base + last);
}

double equity_row_total(const EquityGrid& grid, int half, int row) {
  double sum = 0;
  for (int c = 1; c <= kEquityColumns; ++c) sum += money::cents(grid[equity_slot(half, c, row) - 1]);
  return money::cents(sum);
}

double equity_total_rows(const EquityGrid& grid, int half, int first, int last) {
  double sum = 0;
  for (int r = first; r <= last; ++r) sum += equity_row_total(grid, half, r);
  return money::cents(sum);
}

std::vector<int> equity_group_columns(int group) {
  if (group == kEquityGroups) return {10, 11};
  const int first = 3 * (group - 1) + 1;
  return {first, first + 1, first + 2};
}

void carry_closing(EquityGrid& grid, int group) {
  for (int c : equity_group_columns(group))
    grid[equity_slot(2, c, 1) - 1] = equity_rows(grid, 1, c, 1, kEquityRows);
}

bool F_CAMB1(shell::Context& ctx, const EquityGrid& grid, int group, int column, int half) {
  const int c = equity_group_columns(group)[column - 1];
  paint_column(ctx, kGridColumn[column - 1],
               [&](int first, int last) { return equity_rows(grid, half, c, first, last); });
  if (group == kEquityGroups) {
    const int col = kGridColumn[2];
    for (int r = 1; r <= kEquityRows; ++r)
      paint_computed(ctx, kGridRow[r - 1], col, equity_row_total(grid, half, r));
    paint_column(ctx, col, [&](int first, int last) { return equity_total_rows(grid, half, first, last); });
  }
  return true;
}

bool F_CAMB(shell::Context& ctx, std::string_view key, int group, int half, EquityGrid& grid, bool& modified) {
  if (half == 1) {
    shell::F_TITULO(ctx, key);
  } else {
    // The current year's screen keeps the block of the previous year's: only its number in
    // the title changes.
    ctx.colour(shell::kTitleColour);
    ctx.con.say(3, 59, std::to_string(2 * group));
    ctx.colour(shell::kNormalColour);
  }
  ctx.colour(shell::kTitleColour);
  for (const BalanceLabel& b : kBalanceLabels) {
    ctx.con.say(b.row, 1, b.letter[half - 1]);
    ctx.con.say(b.row, 30, b.year[half - 1]);
  }
  ctx.colour(shell::kNormalColour);

  EquityGrid copy = grid;
  const std::vector<int> columns = equity_group_columns(group);
  for (int k = 1; k <= static_cast<int>(columns.size()); ++k) F_CAMB1(ctx, copy, group, k, half);

  auto groups = [&] {
    for (int r = 1; r <= kEquityRows; ++r) {
      for (int k = 1; k <= static_cast<int>(columns.size()); ++k) {
        const int slot = equity_slot(half, columns[k - 1], r);
        shell::F_GET(ctx, kGridRow[r - 1], kGridColumn[k - 1],
                     shell::Var("ACAMBI[" + std::to_string(slot) + "]", copy[slot - 1]),
                     std::string(kAmountMask), {},
                     [&ctx, &copy, group, k, half] { return F_CAMB1(ctx, copy, group, k, half); });
      }
    }
    read_or_show(ctx);
  };

  const PageEnd end = page_cycle(ctx, groups);
  if (end == PageEnd::Left) return false;
  grid = copy;
  // The previous year's closing balances open the current year, accepted with or without edit.
  if (half == 1) carry_closing(grid, group);
  if (end == PageEnd::Edited) modified = true;
  return true;
}

bool ENTRACAM(shell::Context& ctx) {
  std::vector<store::Values> records = ctx.sections().read_data(company(ctx), "EC", 4, 60);
  EquityGrid grid(kEquitySlots, 0.0);
  for (int r = 0; r < 4; ++r)
    for (int v = 0; v < kRecordValues[r]; ++v) grid[kRecordStart[r] + v] = records[r][v];

  bool modified = false;
  bool all = true;
  for (int screen = 0; screen < 2 * kEquityGroups && all; ++screen) {
    const int group = screen / 2 + 1, half = screen % 2 + 1;
    all = F_CAMB(ctx, screen == 0 ? "EC" : "NO", group, half, grid, modified);
  }
  // Carried opening balances alone are not stored: only a screen accepted after an edit pass.
  if (modified) {
    for (int r = 0; r < 4; ++r)
      records[r].assign(grid.begin() + kRecordStart[r], grid.begin() + kRecordStart[r] + kRecordValues[r]);
    store_data(ctx, "EC", records);
  }
  return all;
}

}  // namespace entry
