#pragma once
// The views of the annual accounts. Each lays the company's values over the lines of its
// block in the fixed texts through the review's line writer, on the screen (pausing between
// screens; End ends the view), on the printer or into a text file, and reads the company once
// per request through review::read_company(ctx, lines).

#include <string>
#include <string_view>
#include <vector>

#include "output/accounts/keys.h"
#include "output/return/company.h"
#include "review/lines.h"
#include "review/page_layout.h"
#include "shell/context.h"

namespace review::accounts {

// The deposit's keys and texts, made below the review.
using output::accounts::KeyAmount;
using output::accounts::balance_keys;
using output::accounts::result_keys;
using output::accounts::distribution_keys;
using output::accounts::previous_code;

// Balance sheet (block "cb") and profit and loss (block "cp"): one line per registry key, the
// current year at column 52 and the previous one at column 65 (statements.cpp).
void VISCU1(shell::Context& ctx, review::Lines& lines);
void VISCU2(shell::Context& ctx, review::Lines& lines);
// The notes: the text of block "ME" page after page, with the company's data and the numeric
// tables "M1" to "M6" and the distribution of the result at their places (notes_view.cpp).
void F_VISCUM1(shell::Context& ctx, review::Lines& lines);

// The notes as plain data. A line is record `record` of the fixed-texts block `key` (0 the key
// record) with the values laid over it; a page is the lines written together, the user pausing
// after each on the screen.
struct NotesLine {
  std::string key;
  int record = 0;
  review::Row row;
};
using NotesPage = std::vector<NotesLine>;

// The records of block "ME" a page of the notes text takes.
inline constexpr int kNotesPageLines = 19;
// The columns of the notes' figures: current year, previous year.
inline constexpr int kNotesCurrent = 49, kNotesPrevious = 65;

// The whole view: the pages of "ME", the first with the company's data and the fourth with the
// distribution of the result, and each numeric table after the page that introduces it.
std::vector<NotesPage> notes_layout(const output::ret::Company& c);
// A numeric table ("M1" to "M6") page by page as its entry screens show it: the labels of its
// block, each slot and sum of both years at the figures' columns (the previous year only on
// the pages that have it). A missing section reads as zeros.
std::vector<NotesPage> notes_table_pages(const output::ret::Company& c, std::string_view section);
// The lines of the distribution of the result, one for each key 91000 to 91012 in order, each
// key's amount of the current and of the previous year (a key not given reads as zero).
std::vector<review::Row> distribution_rows(const std::vector<KeyAmount>& current,
                                           const std::vector<KeyAmount>& previous);
// The company's address as the notes and the report give it: municipality, postal code in
// parentheses, street type, street and number.
std::string company_address(const output::ret::Company& c);

// The management report (block "IG"; only when section "IG" exists) and the list of
// administrators (report_views.cpp).
void VISCUI(shell::Context& ctx, review::Lines& lines);
void VISCUR(shell::Context& ctx, review::Lines& lines);
// The certificate of the meeting that approved the accounts (block "CJ"), in the variant of
// the presentation kind: '0' on paper, '1' digital deposit on a medium, '2' telematic
// (certificate_view.cpp).
void VISCUC(shell::Context& ctx, review::Lines& lines, char presentation);

// ---- The report, the certificate and the list as plain data ---------------------------------

// A text line of a view's block, in the block's order: written with its values over it, or
// passed over (a line of another certificate model or presentation, or of another screen that
// shares the block), so that the next line written is the one after it.
struct ViewLine {
  std::vector<review::Cell> cells;
  bool passed = false;
};

// Writes the lines of block `key` from its key record on; on the screen it pauses whenever the
// screen is full and after the last line, and stops when the user ends the view with End.
void write_lines(shell::Context& ctx, review::Lines& lines, std::string_view key,
                 const std::vector<ViewLine>& page);

// The management report over block "IG".
std::vector<ViewLine> report_lines(const output::ret::Company& c);
// The entries of the list of administrators, one line each (name, role, appointment, duration,
// registry volume, folio and number); the entries without a role are left out.
std::vector<review::Row> administrator_rows(const output::ret::Company& c);
// The certificate over block "CJ" for presentation kind '0', '1' or '2' (any other reads as
// paper).
std::vector<ViewLine> certificate_lines(const output::ret::Company& c, char presentation);

}  // namespace review::accounts
