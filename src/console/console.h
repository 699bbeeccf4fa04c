#pragma once
// The 25x80 console every screen writes to: text at a position in a colour, boxes, saved
// regions, colour strings, the cursor and the keyboard. Writes go to a grid; the terminal draws
// the grid when the program waits for a key.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/colour.h"
#include "console/terminal.h"

namespace console {

// A saved rectangle of characters and colours.
struct Region {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<Cell> cells;
};

// The program has been asked to end: the terminal hung up, or a termination signal came. The
// next wait for a key throws EndRequested, so that the program leaves through its own way out
// (the open company's reservation mark cleared, the tables closed) instead of dying mid-screen.
struct EndRequested {};
// Safe to call from a signal handler.
void request_end() noexcept;
bool end_requested() noexcept;
// Withdraws the request: for one more run of the program in the same process (the tests).
void withdraw_end_request() noexcept;

class Console {
 public:
  explicit Console(Terminal& terminal);

  // Text (code page 850) at (row, col) in the standard colour, or in `a`. Text beyond column
  // 79 is cut. The cursor is left after the text.
  void say(int row, int col, std::string_view text);
  void say(int row, int col, std::string_view text, Attr a);
  // Text at the cursor in the standard colour; the bell character sounds the bell.
  void out(std::string_view text);
  // Blanks a region in the standard colour and puts the cursor at its top-left corner.
  void clear(int top, int left, int bottom, int right);
  void clear_screen() { clear(0, 0, kRows - 1, kCols - 1); }
  // A box from a frame string of eight characters (top-left, top, top-right, right,
  // bottom-right, bottom, bottom-left, left) and an optional ninth that fills the inside.
  void box(int top, int left, int bottom, int right, std::string_view frame);
  Region save(int top, int left, int bottom, int right) const;
  void restore(const Region& region);

  void set_colour(std::string_view colours) { colours_ = colours_.apply(colours); }
  const ColourSet& colours() const { return colours_; }
  void set_colours(const ColourSet& c) { colours_ = c; }
  bool has_colour() const { return terminal_.has_colour(); }

  void move(int row, int col);
  int row() const { return grid_.cursor_row; }
  int col() const { return grid_.cursor_col; }
  void set_cursor_shape(int shape) { grid_.cursor_shape = shape; }
  int cursor_shape() const { return grid_.cursor_shape; }
  static constexpr int max_row() { return kRows - 1; }
  static constexpr int max_col() { return kCols - 1; }

  // Waits for a key: for ever, or at most `seconds` (then 0). The key is also the last key.
  // Throws EndRequested once the program has been asked to end.
  int wait_key(std::optional<double> seconds = std::nullopt);
  int last_key() const { return last_key_; }
  void set_last_key(int k) { last_key_ = k; }
  void flush_input() { terminal_.flush_input(); }
  void bell() { terminal_.bell(); }

  // Draws the grid now (the console does so by itself before every wait for a key).
  void present() { terminal_.present(grid_); }
  void suspend() { terminal_.suspend(); }
  void resume() { terminal_.resume(); }

  const Grid& grid() const { return grid_; }
  const Cell& cell(int row, int col) const { return grid_.cells[row][col]; }
  // One row, or the whole screen, as UTF-8 text (rows joined by newlines).
  std::string row_text(int row) const;
  std::string text() const;

 private:
  void put(int row, int col, unsigned char ch, Attr a);

  Terminal& terminal_;
  Grid grid_;
  ColourSet colours_;
  int last_key_ = 0;
};

}  // namespace console
