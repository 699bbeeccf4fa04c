#include "review/accounts/statements.h"

#include <map>

#include "output/accounts/keys.h"
#include "review/accounts/views.h"
#include "review/internet.h"

namespace review::accounts {

using output::ret::Company;

// Each screen: the title, the heading, then the lines of the model.
const KeyLines& balance_lines() {
  static const KeyLines lines = {
      {0, 0, 11000, 11100, 11200, 11300, 11400, 11500, 11600, 11700, 12000, 12200, 12300, 12380, 12381, 12382,
       12370, 12390},
      {0, 0, 12400, 12500, 12600, 12700, 10000},
      {0, 0, 20000, 21000, 21100, 21110, 21120, 21200, 21300, 21350, 21360, 21400, 21500, 21600, 21700, 21800,
       22000, 23000},
      {0, 0, 31000, 31100, 31200, 31220, 31230, 31290, 31300, 31400, 31500, 31600, 31700},
      {0, 0, 32000, 32200, 32300, 32320, 32330, 32390, 32400, 32500, 32580, 32581, 32582, 32590, 32600, 32700,
       30000},
  };
  return lines;
}

const KeyLines& result_lines() {
  static const KeyLines lines = {
      // Line 14 is the model's "12." (negative differences on business combinations), which
      // the registry keys of small companies leave without a figure.
      {0, 0, 40100, 40200, 40300, 40400, 40500, 40600, 40700, 40800, 40900, 41000, 41100, 0, 41300, 49100},
      {0, 0, 41400, 41430, 41490, 41500, 41600, 41700, 41800, 42100, 42110, 42120, 42130, 49200, 49300, 41900,
       49500},
  };
  return lines;
}

namespace {

review::Layout layout(const KeyLines& lines, const std::vector<KeyAmount>& now, const std::vector<KeyAmount>& before) {
  std::map<int, std::pair<double, double>> amounts;
  for (const KeyAmount& k : now) amounts[k.code].first = k.amount;
  for (const KeyAmount& k : before) amounts[k.code].second = k.amount;
  review::Layout out;
  for (const std::vector<int>& screen : lines) {
    review::Block b;
    for (std::size_t i = 0; i < screen.size(); ++i) {
      review::Row row;
      if (i == 1) row.cells.push_back({kPreviousHeadingColumn, value::Value(std::string("EJERCI.2021"))});
      if (screen[i] != 0) {
        // Each cell made in place: g++ 12 optimising a braced temporary of the value's variant
        // warns falsely that its string may be used uninitialised.
        const auto [current, previous] = amounts.at(screen[i]);
        for (const auto& [col, amount] : {std::pair{kCurrentColumn, current}, std::pair{kPreviousColumn, previous}}) {
          review::Cell& cell = row.cells.emplace_back();
          cell.col = col;
          cell.value = value::Value(amount);
        }
      }
      b.rows.push_back(row);
    }
    out.push_back(b);
  }
  return out;
}

}  // namespace

review::Layout balance_layout(const Company& c) {
  return layout(balance_lines(), balance_keys(c.ws.A_ACTI1, c.ws.A_PASI1), balance_keys(c.ws.A_ACTI2, c.ws.A_PASI2));
}

review::Layout result_layout(const Company& c) {
  return layout(result_lines(), result_keys(c.ws.A_RESU1), result_keys(c.ws.A_RESU2));
}

void VISCU1(shell::Context& ctx, review::Lines& lines) {
  review::show(ctx, lines, "cb", balance_layout(review::read_company(ctx, lines)));
}

void VISCU2(shell::Context& ctx, review::Lines& lines) {
  review::show(ctx, lines, "cp", result_layout(review::read_company(ctx, lines)));
}

}  // namespace review::accounts
