#pragma once
// The views of the annual accounts. Each lays the company's values over the lines of its
// block in the fixed texts through the review's line writer, on the screen (pausing between
// screens; End ends the view), on the printer or into a text file, and reads the company once
// per request through review::read_company(ctx, lines).

#include <string_view>

#include "review/lines.h"
#include "shell/context.h"

namespace output::accounts {

// Balance sheet (block "cb") and profit and loss (block "cp"): one line per registry key, the
// current year at column 52 and the previous one at column 65 (statements.cpp).
void VISCU1(shell::Context& ctx, review::Lines& lines);
void VISCU2(shell::Context& ctx, review::Lines& lines);
// The notes: the text of block "ME" page after page, with the company's data and the numeric
// tables "M1" to "M6" and the distribution of the result at their places (notes_view.cpp).
void F_VISCUM1(shell::Context& ctx, review::Lines& lines);
// The management report (block "IG"; only when section "IG" exists) and the list of
// administrators (report_views.cpp).
void VISCUI(shell::Context& ctx, review::Lines& lines);
void VISCUR(shell::Context& ctx, review::Lines& lines);
// The certificate of the meeting that approved the accounts (block "CJ"), in the variant of
// the presentation kind: '0' on paper, '1' digital deposit on a medium, '2' telematic
// (certificate_view.cpp).
void VISCUC(shell::Context& ctx, review::Lines& lines, char presentation);

}  // namespace output::accounts
