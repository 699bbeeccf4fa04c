/*
 * Keeps a 25x80 grid of cells and a cursor. Every write passes through put, which drops cells off
 * the screen, so boxes and regions may overhang the edges. The terminal sees the grid only through
 * present or wait_key. A process-wide flag set by request_end makes wait_key throw EndRequested.
 */
#include "console/console.h"

#include <csignal>

#include <algorithm>

#include "core/cp850.h"

namespace console {

Console::Console(Terminal& terminal) : terminal_(terminal) {}

void Console::put(int row, int col, unsigned char ch, Attr a) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  grid_.cells[row][col] = Cell{ch, a};
}

void Console::say(int row, int col, std::string_view text) { say(row, col, text, colours_.standard); }

void Console::say(int row, int col, std::string_view text, Attr a) {
  int c = col;
  for (char ch : text) put(row, c++, static_cast<unsigned char>(ch), a);
  // Writing "ABC" at column 78 puts A and B in columns 78 and 79 and drops C, and the cursor is
  // clamped to 79.
  move(row, std::min(c, kCols - 1));
}

void Console::out(std::string_view text) {
  for (char ch : text) {
    if (ch == '\a') { terminal_.bell(); continue; }
    put(grid_.cursor_row, grid_.cursor_col, static_cast<unsigned char>(ch), colours_.standard);
    // The cursor stops at column 79 without wrapping, so further characters overwrite that last
    // cell.
    if (grid_.cursor_col < kCols - 1) ++grid_.cursor_col;
  }
}

void Console::clear(int top, int left, int bottom, int right) {
  for (int r = std::max(top, 0); r <= std::min(bottom, kRows - 1); ++r)
    for (int c = std::max(left, 0); c <= std::min(right, kCols - 1); ++c)
      put(r, c, ' ', colours_.standard);
  move(top, left);
}

void Console::box(int top, int left, int bottom, int right, std::string_view frame) {
  // A frame shorter than eight characters draws nothing.
  if (frame.size() < 8) return;
  Attr a = colours_.standard;
  auto f = [&](int i) { return static_cast<unsigned char>(frame[i]); };
  for (int c = left + 1; c < right; ++c) {
    put(top, c, f(1), a);
    put(bottom, c, f(5), a);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, f(7), a);
    put(r, right, f(3), a);
  }
  // Corners are drawn after the sides, so they replace the edge characters at the four ends.
  put(top, left, f(0), a);
  put(top, right, f(2), a);
  put(bottom, right, f(4), a);
  put(bottom, left, f(6), a);
  if (frame.size() >= 9)
    for (int r = top + 1; r < bottom; ++r)
      for (int c = left + 1; c < right; ++c) put(r, c, f(8), a);
  move(top + 1, left + 1);
}

// Cells off the screen are saved as default blank cells, so cells.size() always equals the
// rectangle's area, in row-major order.
Region Console::save(int top, int left, int bottom, int right) const {
  Region reg{top, left, bottom, right, {}};
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      reg.cells.push_back(r >= 0 && r < kRows && c >= 0 && c < kCols ? grid_.cells[r][c] : Cell{});
  return reg;
}

void Console::restore(const Region& reg) {
  std::size_t i = 0;
  for (int r = reg.top; r <= reg.bottom; ++r)
    for (int c = reg.left; c <= reg.right; ++c, ++i)
      if (i < reg.cells.size()) put(r, c, reg.cells[i].ch, reg.cells[i].attr);
}

void Console::move(int row, int col) {
  grid_.cursor_row = std::clamp(row, 0, kRows - 1);
  grid_.cursor_col = std::clamp(col, 0, kCols - 1);
}

namespace {
// It is volatile sig_atomic_t so that a signal handler may set it.
volatile std::sig_atomic_t end_asked = 0;
}  // namespace

void request_end() noexcept { end_asked = 1; }
bool end_requested() noexcept { return end_asked != 0; }
void withdraw_end_request() noexcept { end_asked = 0; }

int Console::wait_key(std::optional<double> seconds) {
  // The flag is checked before drawing, and again after the read because a signal or a lost
  // terminal may set it during the wait.
  if (end_requested()) throw EndRequested{};
  terminal_.present(grid_);
  std::optional<int> ms;
  // 1.5 seconds becomes 1500 ms.
  if (seconds) ms = static_cast<int>(*seconds * 1000);
  auto k = terminal_.read_key(ms);
  if (end_requested()) throw EndRequested{};
  // A timed wait that gets no key records and returns 0.
  last_key_ = k.value_or(0);
  return last_key_;
}

std::string Console::row_text(int row) const {
  std::string cp;
  for (const Cell& c : grid_.cells[row]) cp += static_cast<char>(c.ch);
  return text::utf8(cp);
}

std::string grid_text(const Grid& grid) {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    std::string cp;
    for (const Cell& c : grid.cells[r]) cp += static_cast<char>(c.ch);
    out += text::utf8(cp);
    if (r + 1 < kRows) out += '\n';
  }
  return out;
}

std::string Console::text() const { return grid_text(grid_); }

}  // namespace console
