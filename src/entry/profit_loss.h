#pragma once
// The profit and loss account of the small-company model, current and previous year, in six
// pages, and the proposed distribution of the result on a seventh.
//
// Working set: A_RESU1/A_RESU2 hold the 54 profit and loss slots, A_DIST1/A_DIST2 the 13
// distribution slots. Income is typed positive and every expense or loss negative; subtotals
// and the result are plain sums. The result of the year (slots 1 to 54) is carried at once into
// the balance (liability slot 10) and into distribution slot 1; distribution slot 12, the
// unapplied remainder, is the base (slots 1 to 3) minus the applications (slots 4 to 11); slot
// 13 is kept as it is.
//
// Section "PE" of DATOS: two records, current year first; profit and loss slot n is value n,
// distribution slot n is value n + 54. The balance records carry the result of the year (value
// 10 of the second and fourth "B " records), so storing the profit and loss rewrites it there.

#include <string_view>
#include <vector>

#include "entry/balance.h"

namespace entry {

inline constexpr int kProfitLossSlots = 54;
inline constexpr int kDistributionSlots = 13;
inline constexpr int kProfitLossPages = 6;
// Distribution slot of the unapplied remainder.
inline constexpr int kRemainderSlot = 12;

// The rows of profit and loss page 1 to 6; row 21 of every page shows the result of the year.
const std::vector<PageRow>& profit_loss_rows(int page);

// The distribution's base (slots 1 to 3), its remainder (base minus slots 4 to 11) and its total
// application (slots 4 to 12).
double distribution_base(const std::vector<double>& dist);
double distribution_remainder(const std::vector<double>& dist);
double distribution_applied(const std::vector<double>& dist);

// Carries each year's result into the balance's slot 10 and distribution slot 1, and
// recomputes both years' remainders.
void carry_result(store::WorkingSet& ws);

// Repaints the subtotals and the result of a page for one column (1 current, 2 previous year).
// Always true: it is the exit check of every amount field.
bool F_PERD1(shell::Context& ctx, int page, int column, const std::vector<double>& slots);
// One profit and loss page: `key` "PE" opens the first screen block, "NO" the next one. True
// when accepted; `modified` is set when accepted after an edit pass.
bool F_PERD(shell::Context& ctx, std::string_view key, int page, bool& modified);

// Recomputes the remainder of one column's distribution (stored into `dist`) and repaints the
// totals. Always true.
bool F_DISTR1(shell::Context& ctx, int column, std::vector<double>& dist);
// The distribution page, on the screen block after the last profit and loss page.
bool F_DISTR(shell::Context& ctx, bool& modified);

// The two records of section "PE" from the working set: each year's profit and loss slots
// followed by its distribution slots.
std::vector<store::Values> profit_loss_records(const store::WorkingSet& ws);

// The six pages and the distribution, stopping at the first one left; stores "PE" (and the
// result into the balance records) when a page was accepted after an edit pass. True when
// every page was accepted.
bool ENTRAPER(shell::Context& ctx);

}  // namespace entry
