#pragma once
// Colour strings: up to five comma-separated pairs foreground/background for standard text,
// enhanced text (the field being edited), border, background and unselected fields.
// Letters N black, B blue, G green, BG cyan, R red, RB magenta, GR brown, W white; "+" after a
// letter is high intensity ("*" on a background too). An attribute byte is fg | bg << 4, as
// on the PC text screen.

#include <cstdint>
#include <string_view>

namespace console {

using Attr = std::uint8_t;

inline constexpr Attr attr(int fg, int bg) { return static_cast<Attr>((fg & 15) | (bg & 15) << 4); }
inline constexpr int fg_of(Attr a) { return a & 15; }
inline constexpr int bg_of(Attr a) { return a >> 4; }

struct ColourSet {
  Attr standard = attr(7, 0);
  Attr enhanced = attr(0, 7);
  Attr border = attr(0, 0);
  Attr background = attr(0, 0);
  Attr unselected = attr(0, 7);

  // The monochrome default the empty string selects.
  static ColourSet monochrome() { return ColourSet{}; }
  // Applies a colour string over this set: positions left empty keep their colour; the empty
  // string gives the monochrome default. Pairs it cannot read are left as they were.
  ColourSet apply(std::string_view colours) const;
};

}  // namespace console
