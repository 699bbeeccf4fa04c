#pragma once
// The balance sheet of the abbreviated small-company model, current year (2022) and previous
// year (2021) side by side, in seven pages: three of assets and four of equity and liabilities.
//
// Working set: A_ACTI1/A_ACTI2 hold the 21 asset slots, A_PASI1/A_PASI2 the 33 equity and
// liability slots (slot n is element n - 1). Every amount carries the sign with which it adds
// into the totals, so uncalled capital, own shares and the interim dividend are typed negative;
// subtotals and totals are plain sums of slots. Slot 10 of the liabilities, the result of the
// year, is never typed: it is the sum of the profit and loss slots. Slot 33 sits at the end of
// the array but is the third line of other reserves.
//
// Section "B " of DATOS holds four records in this order: current-year assets, current-year
// equity and liabilities, previous-year assets, previous-year equity and liabilities.
//
// This header also holds what the amount screens of the accounts share (the balance, the profit
// and loss and the statement of changes in equity): the page tables, the sums, the page cycle
// and the storing of a section.

#include <functional>
#include <string_view>
#include <vector>

#include "entry/entry.h"
#include "store/sections.h"

namespace entry {

// ---- Shared by the amount screens ----------------------------------------------------------

// Edit mask of every typed amount and of the computed rows of the balance and profit and loss.
inline constexpr std::string_view kAmountMask = "99,999,999.99";
// Screen columns of the current-year and previous-year figures.
inline constexpr int kYearColumn[2] = {49, 65};

// One row of a page: an edit field of one slot, a slot only shown, or the sum of slots `first`
// to `last` (and slot `extra` when it is not 0).
enum class RowKind { Field, Shown, Sum };
struct PageRow {
  int row;
  int first, last;
  int extra;
  RowKind kind;
};

// Slots `first` to `last` (1-based), plus slot `extra` when not 0, each rounded to cents.
double slot_sum(const std::vector<double>& slots, int first, int last, int extra = 0);
// The value a page row shows.
double row_value(const std::vector<double>& slots, const PageRow& row);

// Paints a value through a mask in the title colour, as computed values are shown.
void paint_computed(shell::Context& ctx, int row, int col, double value,
                    std::string_view mask = kAmountMask);
// Adds the pending edit fields to the screen: read in an edit pass (MPASA "-"), only shown in a
// display pass.
void read_or_show(shell::Context& ctx);

// How a page of the data-screen cycle ended.
enum class PageEnd { Left, Viewed, Edited };
// The data-screen cycle of one page: a display pass, then edit passes on request, until the
// confirmation prompt accepts (" ") or abandons ("-" or Escape). `groups` creates the page's
// edit fields group by group, each through read_or_show. Escape, "+" (calculator) and "/"
// (converter) are bound while the fields are read and unbound when the page ends. With
// `edit_first` the cycle opens with an edit pass instead.
PageEnd page_cycle(shell::Context& ctx, const std::function<void()>& groups, bool edit_first = false);

// Stores a DATOS section of the open company, resets its status codes and applies the commit
// flag. A failure is told with the table's name and offered again; giving up ends the program.
// `lock_seconds` limits each wait for a record lock (0 waits without limit); a record still
// locked after it is such a failure.
void store_data(shell::Context& ctx, std::string_view code, const std::vector<store::Values>& records,
                double lock_seconds = 0);
// The same for several sections stored together, all or nothing: each attempt writes them all,
// and when one fails the sections the attempt had already written get their former records
// back before the failure is told.
struct DataSection {
  std::string_view code;
  std::vector<store::Values> records;
};
void store_data(shell::Context& ctx, const std::vector<DataSection>& sections,
                double lock_seconds = 0);
// Stores CARAC sections of the open company through `write` (one attempt writes them all),
// resets the status codes of section `code` and applies the commit flag. A failure is told with
// `what` (or, when empty, the section's own message) and the table's name and offered again;
// giving up ends the program.
void store_text(shell::Context& ctx, std::string_view code,
                const std::function<xbase::Status(store::Sections&)>& write, const std::string& what = "");

// ---- The balance sheet ---------------------------------------------------------------------

inline constexpr int kAssetSlots = 21;
inline constexpr int kLiabilitySlots = 33;
inline constexpr int kBalancePages = 7;
// The liability slot of the result of the year.
inline constexpr int kResultSlot = 10;

// The rows of page 1 to 7 (the totals on rows 19 to 21 come on top of these).
const std::vector<PageRow>& balance_rows(int page);
double total_assets(const std::vector<double>& acti);
double total_liabilities(const std::vector<double>& pasi);
// The result of the year: the sum of the profit and loss slots.
double result_of_year(const std::vector<double>& resu);

// Repaints the subtotals and totals of a page for one column (1 current year, 2 previous year)
// from that column's slots. `base` is the other side's total as the difference needs it: minus
// total equity and liabilities on the asset pages, total assets on the others. Always true: it
// is the exit check of every amount field.
bool F_BALA1(shell::Context& ctx, int page, int column, const std::vector<double>& slots, double base);

// One page: `key` "B " opens the first screen block, "NO" the next one. True when the page was
// accepted; `modified` is set when it was accepted after an edit pass (its figures are then in
// the working set).
bool F_BALA(shell::Context& ctx, std::string_view key, int page, bool& modified);

// The whole balance sheet: the seven pages in order, stopping at the first one left; stores
// section "B " when a page was accepted after an edit pass. True when every page was accepted.
bool ENTRABAL(shell::Context& ctx);

}  // namespace entry
