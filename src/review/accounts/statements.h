#pragma once
// The balance sheet and the profit and loss account of the annual accounts as layouts over
// their text blocks ("cb" and "cp"): one text line per registry key, in the keys' order, with
// the current year at column 52 and the previous year at column 65. Plain functions of a
// loaded company, so that a test reads what each line carries.

#include <vector>

#include "output/return/company.h"
#include "review/page_layout.h"

namespace review::accounts {

// Columns of the current and previous year's amounts, and of the previous year's heading.
inline constexpr int kCurrentColumn = 52;
inline constexpr int kPreviousColumn = 65;
inline constexpr int kPreviousHeadingColumn = 67;

// The key codes of each text line of a block, screen by screen: 0 for a line without amounts
// (the title, the heading, a caption of the model without a figure of its own).
using KeyLines = std::vector<std::vector<int>>;
const KeyLines& balance_lines();
const KeyLines& result_lines();

review::Layout balance_layout(const output::ret::Company& c);
review::Layout result_layout(const output::ret::Company& c);

}  // namespace review::accounts
