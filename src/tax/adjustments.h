#pragma once
// The accounting-to-tax adjustments: five pages of increases and decreases ("A1" to "A5") that
// carry the result of the year from page to page, and the final page "A6" of limited
// reductions, the offset of earlier years' negative bases and the reductions capped at 10 %
// of the base. Slot 40 of "A6" is the taxable base the liquidation starts from.
//
// Every page is one record of DATOS, slot n in value n; slot n is element n - 1 here. These
// are plain computations over the slots: the screens show what they leave in the slots.

#include <vector>

#include "store/working_set.h"

namespace tax {

using Slots = std::vector<double>;

inline constexpr int kAdjustSlots = 40;  // pages "A1" to "A5"
inline constexpr int kFinalSlots = 50;   // page "A6"
inline constexpr int kBaseSlot = 40;     // the taxable base on "A6"

// A line of pages 1 to 5: its increase in slot `line`, its decrease in slot `line` + 20, on
// screen row `row`; which of the two are typed on the page.
struct AdjustLine {
  int line;
  int row;
  bool increase;
  bool decrease;
};
const std::vector<AdjustLine>& adjust_lines(int page);

// Page 1: the result of the year with line 2 applied, the result before tax (slot 1 + slot 2
// - slot 22), shown on row 8. Line 2 stays out of the page's totals.
double result_before_tax(const Slots& s);
// The totals of page 1 to 5: slot 38 the increases, slot 39 the decreases, slot 40 the result
// after the page.
void F_AJUST_1(int page, Slots& s);

// What the pages accepted so far in a run carry to the next one.
struct Running {
  double M_DIFER1 = 0;  // cumulative increases
  double M_DIFER2 = 0;  // cumulative decreases
  double M_DIFER3 = 0;  // the result after the last accepted page
  double M_POSISOC = 0, M_NEGISOC = 0;  // cooperatives: line 2 of page 1
};
// After page 1 to 5 was accepted.
void carry(Running& run, int page, const Slots& s, bool cooperative);

// The company's band of net turnover in the twelve months before its period begins: below
// 20,000,000.00, from 20,000,000.00 to below 60,000,000.00, and from 60,000,000.00. It sets
// the share of the base that earlier years' losses may take, and the return declares it.
enum class TurnoverBand { Below20M, From20To60M, From60M };
TurnoverBand turnover_band(double turnover);
// The band of the open company: the turnover of the twelve months before its period is the
// net turnover of its previous year's profit and loss.
TurnoverBand company_band(const store::WorkingSet& ws);
// The percentage of the base that may be offset in a band: 70, 50 or 25.
int offset_percentage(TurnoverBand band);

// The terms of page "A6" that do not come from its slots.
struct FinalTerms {
  bool cooperative = false;  // regime "4"
  int days = 365;            // days of the tax period, both ends included
  TurnoverBand band = TurnoverBand::Below20M;
  // Cooperatives: what the result allocates to the compulsory reserve fund; 0 when the data
  // do not hold it.
  double reserve_allocation = 0;
};
// The amount of the base that may be offset in any case, prorated to the period:
// 1,000,000.00 for a full year.
double offset_minimum(int days);

// Prepares page "A6" when it opens: slot 1 is the carried result, slot 21 the negative bases
// available (`available`, "D5" value 29; for cooperatives no offset at all), a percentage of
// the offset left at 0 becomes the one of the company's turnover band, a cooperative
// reduction left at 0 becomes half of the allocation to the compulsory reserve fund when the
// data hold one, and the parts of the regime the company does not have are cleared.
void prepare_final(Slots& s, const Running& run, double available, const FinalTerms& t);

// The bases the page shows on its way: after the limited decreases (row 10), after the capped
// reductions and the offset (row 16), and whether the last pairs reduce (a positive base) or
// add (rows 17 to 20).
struct FinalStages {
  double limited = 0;
  double offset = 0;
  bool pairs_reduce = false;
};

// The computation of page "A6" after a field is left: code '0' when the page opens, '1' an
// increase of rows 6-7, '2' the decrease of row 6, '3' the limited decrease, '4' the
// cooperative reduction, '5' a reduction of rows 11-13, '6' the offset's terms, '7' the offset
// claimed, '8' a pair of rows 17-20. Every applied amount is recomputed from what was typed,
// whatever the field, so that the page never holds one above its cap when the base has moved
// (earlier pages changed, or a field above). False only when the offset claimed is above the
// amount available: it is put back to that amount, and the page is computed with it.
//
// The offset of earlier years' losses (slot 25) is the claim (slot 17) cut to the base B
// before it and to the limit L = Q + max(cents((B - Q) x p / 100), M): Q the income from debt
// relief agreed with creditors, offset without limit (slot 5); p the percentage (slot 6); M
// the amount offset in any case (offset_minimum). It then takes no more than the capped
// reductions of rows 11 to 13 leave of the base.
bool F_AJUST_2(Slots& s, char code, const FinalTerms& t, FinalStages* stages = nullptr);

}  // namespace tax
