#pragma once
// The screens of the other tax data: the sub-menu "Otros datos I. Sociedades", the
// accounting-to-tax adjustment pages and the loss carry-forward and credit pages. They run on
// the data-screen cycle of the accounts screens and store through the section records; the
// arithmetic is tax/adjustments.h and tax/credits.h.

#include <functional>
#include <string_view>

#include "shell/context.h"
#include "tax/adjustments.h"
#include "tax/credits.h"

namespace tax::screens {

// Edit mask of the amounts of these pages, of the percentages of the credit pages, and of
// the percentage of the offset on "A6".
inline constexpr std::string_view kAmountMask = "99999,999.99";
inline constexpr std::string_view kPercentMask = "99.99";
inline constexpr std::string_view kOffsetPercentMask = "999";

// How long a store of these pages waits for a record another workstation keeps locked before
// it offers to try again or to give up (the pages accepted before stay stored).
inline constexpr double kLockSeconds = 10;

// Stores a page of these screens (one record of DATOS) and derives the flags again.
bool store_page(shell::Context& ctx, std::string_view code, const Slots& slots);

// The exit check of an amount typed into value `n` of section `code`: where that value reaches
// a box of the return that has no sign, a negative amount is refused with the warning and a
// message, and the cursor stays; otherwise `then` runs (when given) and decides.
std::function<bool()> sign_check(shell::Context& ctx, std::string_view code, int n, const double& amount,
                                 std::function<bool()> then = {});
// Whether value `n` of section `code` may hold a negative amount.
bool negative_allowed(std::string_view code, int n);

// Draws the screen block `index` blocks after the one keyed `key`.
void draw_block(shell::Context& ctx, std::string_view key, int index);
// Leaves the fixed texts on the last line before that block, where a screen drawn with the
// block "NO" starts.
void seek_block(shell::Context& ctx, std::string_view key, int index);

// The days of the open company's tax period, both ends included (a full year while no period
// is known).
int period_days(const shell::Context& ctx);

// Runs a list editor with the deleted records of CARAC visible: the editor reuses them.
void with_deleted_visible(shell::Context& ctx, const std::function<void()>& run);

// The sub-menu of option [5] of the declaration menu.
void ENTRASOC(shell::Context& ctx);

// The six adjustment pages in order; true when all were accepted (each accepted page is
// stored at once).
bool F_SOCAJUST(shell::Context& ctx);
// Page 1 to 5 of increases and decreases; true when accepted and stored.
bool F_AJUST1(shell::Context& ctx, int page, Running& run);
// The final page "A6"; true when accepted and stored.
bool F_AJUST2(shell::Context& ctx, const Running& run);

// The carry-forward and credit pages in their order, until one is left. Always true.
bool F_SOCDEDUC(shell::Context& ctx);
// One credit screen; true when accepted (stored only after an edit pass).
bool F_DEDUC(shell::Context& ctx, const CreditScreen& screen);

// The liquidation of the open company: the balance sheet must balance in both years; then the
// five pages in order, each starting from what the one before carries, until one is left.
// Always true.
bool F_SOCLIQUI(shell::Context& ctx);
// One page of the liquidation ('1', '2', '4', '7', '5') of `size` slots, starting from
// `M_LIQARRAS`, which it sets to what it carries when accepted. True when accepted (and
// stored).
bool F_LIQUI(shell::Context& ctx, char page, int size, double& M_LIQARRAS);

// The special regimes. The cooperative's split of the result and of the adjustments ("CO"):
// true when accepted (and stored).
bool F_SOCCOOPE(shell::Context& ctx);
// The amounts of a transparent entity imputed to its members ("T2"), then the members list.
// Always true.
bool F_SOCTRANS(shell::Context& ctx);
// The volume of operations under joint taxation and its split among the territories ("TR").
// Always true.
bool F_SOCCONJU(shell::Context& ctx);

// After a credit or adjustment page is stored: the flags and the credits summary again.
void refresh_flags(shell::Context& ctx);

}  // namespace tax::screens
