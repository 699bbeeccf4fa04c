#pragma once
// What a console needs from the device behind it. The ncurses terminal serves people; the
// memory terminal serves tests with scripted keys.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/colour.h"

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
  std::uint8_t ch = ' ';  // code page 850
  Attr attr = console::attr(7, 0);
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Grid {
  std::array<std::array<Cell, kCols>, kRows> cells{};
  int cursor_row = 0;
  int cursor_col = 0;
  int cursor_shape = 1;  // 1 underline, 2 lower half, 3 full block, 4 upper half; 0 hidden
};

// The grid's characters as UTF-8 text, rows joined by newlines.
std::string grid_text(const Grid& grid);

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the grid. Called before every wait for a key, so a screen is drawn once per key.
  virtual void present(const Grid& grid) = 0;
  // The next key; with a time-out in milliseconds, nothing when none came in time.
  virtual std::optional<int> read_key(std::optional<int> timeout_ms) = 0;
  // Empties the type-ahead buffer.
  virtual void flush_input() = 0;
  virtual void bell() = 0;
  virtual bool has_colour() const = 0;
  // Hands the real terminal over to another program and takes it back afterwards.
  virtual void suspend() {}
  virtual void resume() {}
};

}  // namespace console
