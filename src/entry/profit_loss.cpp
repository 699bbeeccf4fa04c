#include "entry/profit_loss.h"

#include <array>
#include <string>

#include "shell/kit.h"
#include "core/money.h"

namespace entry {

namespace {

constexpr PageRow field(int row, int slot) { return {row, slot, slot, 0, RowKind::Field}; }
constexpr PageRow sum(int row, int first, int last) { return {row, first, last, 0, RowKind::Sum}; }

// Fields of the slots and the model's subtotals, page by page.
const std::vector<PageRow> kPages[kProfitLossPages] = {
    // Turnover, inventories, own work, supplies, other operating income.
    {field(6, 1), field(7, 2), field(8, 3), sum(9, 4, 9), field(10, 4), field(11, 5), field(12, 6),
     field(13, 7), field(14, 8), field(15, 9), sum(16, 10, 12), sum(17, 10, 11), field(18, 10),
     field(19, 11), field(20, 12)},
    // Staff costs and other operating expenses.
    {sum(6, 13, 19), field(7, 13), field(8, 14), field(9, 15), field(10, 16), field(11, 17),
     field(12, 18), field(13, 19), sum(14, 20, 24), sum(15, 20, 21), field(16, 20), field(17, 21),
     field(18, 22), field(19, 23), field(20, 24)},
    // Depreciation to other results, and the operating result.
    {field(7, 25), field(8, 26), field(9, 27), sum(10, 28, 31), sum(11, 28, 29), field(12, 28),
     field(13, 29), sum(14, 30, 31), field(15, 30), field(16, 31), field(17, 32), sum(18, 1, 32)},
    // Financial income and expenses, fair value, exchange differences.
    {sum(7, 33, 37), sum(8, 33, 34), field(9, 33), field(10, 34), sum(11, 35, 36), field(12, 35),
     field(13, 36), field(14, 37), sum(15, 38, 40), field(16, 38), field(17, 39), field(18, 40),
     field(19, 41), field(20, 42)},
    // Impairment and disposals of financial instruments.
    {sum(7, 43, 50), sum(8, 43, 46), field(9, 43), field(10, 44), field(11, 45), field(12, 46),
     sum(13, 47, 50), field(14, 47), field(15, 48), field(16, 49), field(17, 50)},
    // Other financial results, the financial result, the result before tax and the tax.
    {sum(7, 51, 53), field(8, 51), field(9, 52), field(10, 53), sum(11, 33, 53), sum(12, 1, 53),
     field(13, 54)},
};

constexpr int kResultRow = 21;

// The distribution page: the figures at these columns with this mask; the typed slots use the
// amount mask at the year columns.
constexpr int kDistributionColumn[2] = {50, 66};
constexpr std::string_view kDistributionMask = "99999,999.99";

}  // namespace

const std::vector<PageRow>& profit_loss_rows(int page) { return kPages[page - 1]; }

double distribution_base(const std::vector<double>& dist) { return slot_sum(dist, 1, 3); }

double distribution_remainder(const std::vector<double>& dist) {
  return money::cents(distribution_base(dist) - slot_sum(dist, 4, 11));
}

double distribution_applied(const std::vector<double>& dist) { return slot_sum(dist, 4, kRemainderSlot); }

void carry_result(store::WorkingSet& ws) {
  struct Year {
    const std::vector<double>& resu;
    std::vector<double>& pasi;
    std::vector<double>& dist;
  };
  for (Year y : {Year{ws.A_RESU1, ws.A_PASI1, ws.A_DIST1}, Year{ws.A_RESU2, ws.A_PASI2, ws.A_DIST2}}) {
    const double result = result_of_year(y.resu);
    y.pasi[kResultSlot - 1] = result;
    y.dist[0] = result;
    y.dist[kRemainderSlot - 1] = distribution_remainder(y.dist);
  }
}

bool F_PERD1(shell::Context& ctx, int page, int column, const std::vector<double>& slots) {
  const int col = kYearColumn[column - 1];
  for (const PageRow& r : profit_loss_rows(page))
    if (r.kind == RowKind::Sum) paint_computed(ctx, r.row, col, row_value(slots, r));
  paint_computed(ctx, kResultRow, col, result_of_year(slots));
  return true;
}

bool F_PERD(shell::Context& ctx, std::string_view key, int page, bool& modified) {
  store::WorkingSet& ws = ctx.ws;
  shell::F_TITULO(ctx, key);
  std::array<std::vector<double>, 2> copy = {ws.A_RESU1, ws.A_RESU2};
  for (int c = 0; c < 2; ++c) F_PERD1(ctx, page, c + 1, copy[c]);

  auto groups = [&] {
    for (const PageRow& r : profit_loss_rows(page)) {
      if (r.kind != RowKind::Field) continue;
      for (int c = 0; c < 2; ++c) {
        std::string name = std::string(c == 0 ? "A_RESU1" : "A_RESU2") + "[" + std::to_string(r.first) + "]";
        shell::F_GET(ctx, r.row, kYearColumn[c], shell::Var(name, copy[c][r.first - 1]),
                     std::string(kAmountMask), {},
                     [&ctx, page, c, &copy] { return F_PERD1(ctx, page, c + 1, copy[c]); });
      }
    }
    read_or_show(ctx);
  };

  switch (page_cycle(ctx, groups)) {
    case PageEnd::Left: return false;
    case PageEnd::Viewed: return true;
    case PageEnd::Edited: break;
  }
  ws.A_RESU1 = copy[0];
  ws.A_RESU2 = copy[1];
  carry_result(ws);
  modified = true;
  return true;
}

bool F_DISTR1(shell::Context& ctx, int column, std::vector<double>& dist) {
  const int col = kDistributionColumn[column - 1];
  dist[kRemainderSlot - 1] = distribution_remainder(dist);
  paint_computed(ctx, 10, col, distribution_base(dist), kDistributionMask);
  paint_computed(ctx, 20, col, dist[kRemainderSlot - 1], kDistributionMask);
  paint_computed(ctx, 21, col, distribution_applied(dist), kDistributionMask);
  return true;
}

bool F_DISTR(shell::Context& ctx, bool& modified) {
  store::WorkingSet& ws = ctx.ws;
  shell::F_TITULO(ctx, "NO");
  std::array<std::vector<double>, 2> copy = {ws.A_DIST1, ws.A_DIST2};
  for (int c = 0; c < 2; ++c) {
    paint_computed(ctx, 7, kDistributionColumn[c], copy[c][0], kDistributionMask);
    F_DISTR1(ctx, c + 1, copy[c]);
  }

  auto add = [&](int row, int slot) {
    for (int c = 0; c < 2; ++c) {
      std::string name = std::string(c == 0 ? "A_DIST1" : "A_DIST2") + "[" + std::to_string(slot) + "]";
      shell::F_GET(ctx, row, kYearColumn[c], shell::Var(name, copy[c][slot - 1]), std::string(kAmountMask),
                   {}, [&ctx, c, &copy] { return F_DISTR1(ctx, c + 1, copy[c]); });
    }
  };
  // Two forms: the further items of the base, then the applications.
  auto groups = [&] {
    add(8, 2);
    add(9, 3);
    read_or_show(ctx);
    for (int slot = 4; slot <= 11; ++slot) add(slot + 8, slot);
    read_or_show(ctx);
  };

  switch (page_cycle(ctx, groups)) {
    case PageEnd::Left: return false;
    case PageEnd::Viewed: return true;
    case PageEnd::Edited: break;
  }
  ws.A_DIST1 = copy[0];
  ws.A_DIST2 = copy[1];
  modified = true;
  return true;
}

namespace {

// Value 10 of the second and fourth balance records is the result of the year. The other
// values of the section are written back as they are stored; missing records are created.
void store_result_into_balance(shell::Context& ctx) {
  std::vector<store::Values> b = ctx.sections().read_data(company(ctx), "B ", 4, kResultSlot);
  b[1][kResultSlot - 1] = ctx.ws.A_PASI1[kResultSlot - 1];
  b[3][kResultSlot - 1] = ctx.ws.A_PASI2[kResultSlot - 1];
  shell::retry_until_done(ctx, "NO SE PUEDE GRABAR EL APARTADO B  EN", "SOCDATOS.DBF",
                          [&] { return ctx.sections().write_data(company(ctx), "B ", {{}, b[1], {}, b[3]}); });
}

store::Values year_record(const std::vector<double>& resu, const std::vector<double>& dist) {
  store::Values v(resu);
  v.insert(v.end(), dist.begin(), dist.end());
  return v;
}

}  // namespace

std::vector<store::Values> profit_loss_records(const store::WorkingSet& ws) {
  return {year_record(ws.A_RESU1, ws.A_DIST1), year_record(ws.A_RESU2, ws.A_DIST2)};
}

bool ENTRAPER(shell::Context& ctx) {
  bool modified = false;
  bool all = true;
  for (int page = 1; page <= kProfitLossPages && all; ++page)
    all = F_PERD(ctx, page == 1 ? "PE" : "NO", page, modified);
  if (all) all = F_DISTR(ctx, modified);
  // Leaving on a later page still stores what the earlier pages changed.
  if (modified) {
    store_result_into_balance(ctx);
    store_data(ctx, "PE", profit_loss_records(ctx.ws));
  }
  return all;
}

}  // namespace entry
