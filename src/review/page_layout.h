#pragma once
// The page views of the identification, accounts and special-regime pages as plain data: for
// each text line of a page, the values laid over it and their columns, block by block (a
// pause between blocks). A plain function builds a page's layout from the company as the
// internet file's pages read it; `show` walks the page's text lines and writes the layout
// through the line writer.
//
// Columns are those of the line writer: a value at column c covers positions c, c + 1, ... of
// its text line (an amount 13 of them, a text its length).

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "output/return/company.h"
#include "review/lines.h"
#include "shell/context.h"

namespace review {

// A value over a text line at column `col`.
struct Cell {
  int col = 0;
  value::Value value;
};

// The longest text line of a page.
inline constexpr int kLineWidth = 79;

// One text line of the page and the values over it (none: the line shows only its text).
struct Row {
  std::vector<Cell> cells;
};

// Lines written together, the user pausing after them on the screen. A block whose section
// is missing is not written: its text lines are passed over (blank lines on paper, so that
// what follows keeps its place).
struct Block {
  std::vector<Row> rows;
  bool present = true;
};

using Layout = std::vector<Block>;

// The zero that a line must show ("0" at the right of an amount's columns).
inline const std::string kShownZero = "            0";

// Writes the next text line with its values (none: the line alone) through the line writer.
void write_row(shell::Context& ctx, Lines& lines, const Row& row);

// Writes a layout over the text lines of block `key`: the first row is the key record itself.
// Pauses after each block it writes (the last one included) and stops when the user ends the
// view with End.
void show(shell::Context& ctx, Lines& lines, std::string_view key, const Layout& layout);

// Text pieces trimmed and joined by one blank, the empty ones left out.
std::string joined(std::initializer_list<std::string> parts);

// The layouts of the pages.
Layout page_1(const output::ret::Company& c);   // " 1": cover page
Layout page_2(const output::ret::Company& c);   // " 2": persons and holdings
Layout page_3(const output::ret::Company& c);   // "b ": balance sheet
Layout page_7(const output::ret::Company& c);   // "pe": profit and loss and distribution
Layout page_10(const output::ret::Company& c);  // "ec": changes in equity
Layout page_21(const output::ret::Company& c);  // "21": tax group
Layout page_23(const output::ret::Company& c);  // "23": mergers
Layout page_24(const output::ret::Company& c);  // "24": transparency

// The statement of changes in equity of `half` (1 the year before, 2 the year) in four blocks
// of three columns (the fourth: columns 10, 11 and the total of the eleven).
Layout F_VISCAMB(const output::ret::Company& c, int half);

}  // namespace review
