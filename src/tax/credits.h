#pragma once
// The loss carry-forward and tax credit pages: the amounts carried from earlier years, line by
// line, in the sections "D1" to "D8" of DATOS (slot n in value n; slot n is element n - 1
// here). Eleven screens in a fixed order, described here as data; the screens show what these
// tables and totals give.
//
// A page is loaded and stored with every value of its record: the liquidation stores applied
// amounts beyond the page's own slots ("D1" 35 to 37, "D3" to 57, "D4" 25 to 32, "D8" 41),
// and a page must never lose them.

#include <string>
#include <vector>

#include "tax/adjustments.h"

namespace tax {

// An edit field: a slot on a row and column; a percentage (0 to 100) or an amount. Fields are
// read in passes, in the order of their pass number.
struct CreditField {
  int row, col, slot;
  bool percent = false;
  int pass = 0;
};

// A value shown and not typed: a sum of slots (negative lines count as nothing pending), a
// slot of the credits summary A_DEDUC (`first`), that slot plus a sum, a slot the page
// computes (`first`), or the remainder of a line of the reserve page (slot `first` less slots
// `first` + 5 and `first` + 10).
enum class Shown { Sum, Summary, SummaryPlusSum, Slot, Remainder };
struct CreditShownValue {
  int row, col;
  Shown kind;
  int first, last = 0;
  int summary = 0;
};

struct CreditScreen {
  std::string section;  // "D5", "D1", ...
  int block;            // screen texts: the block this many after the key "D "
  std::vector<CreditField> fields;
  std::vector<CreditShownValue> shown;
};

// The eleven screens in their order: "D5", "D1" (two screens), "D2" (three), "D3", "D7", "D8",
// "D4", "D6". Cooperatives see the other layout of "D5" (negative gross tax, total in slot 30)
// with its own label lines.
const std::vector<CreditScreen>& credit_screens(bool cooperative);

// Sum of the pending amounts of slots from..to: a negative line is nothing pending.
double pending_sum(const Slots& s, int from, int to);

// The slots a screen computes and stores: the total of "D5" (slot 29, cooperatives slot 30)
// and the creditable 80 % of the third screen of "D2" (slots 63 to 70).
void F_DEDUC_totals(const CreditScreen& screen, Slots& s, bool cooperative);

// The value a shown entry stands for.
double shown_value(const CreditShownValue& v, const Slots& s, const std::vector<double>& A_DEDUC);

}  // namespace tax
