/*
 * Turns colour strings into attribute bytes. colour_of reads one colour name as an index from 0 to
 * 15, and pair_of splits "fg/bg" at the slash. ColourSet::apply walks the comma-separated pieces
 * and stores each readable pair in its slot, in order.
 */
#include "console/colour.h"

#include <optional>
#include <string>

namespace console {
namespace {

// Case and spaces are ignored, and "+" or "*" anywhere sets the bright bit. The letters are
// matched as a whole, so "gr+" gives 6 + 8 = 14, and an unknown combination such as "RGB" gives
// nothing.
std::optional<int> colour_of(std::string_view s) {
  bool bright = false;
  std::string letters;
  for (char c : s) {
    if (c == '+' || c == '*') bright = true;
    else if (c != ' ') letters += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  int base;
  // No letters means black, so "+" alone is bright black, 8.
  if (letters == "N" || letters.empty()) base = 0;
  else if (letters == "B") base = 1;
  else if (letters == "G") base = 2;
  else if (letters == "BG" || letters == "GB") base = 3;
  else if (letters == "R") base = 4;
  else if (letters == "RB" || letters == "BR") base = 5;
  else if (letters == "GR" || letters == "RG") base = 6;
  else if (letters == "W") base = 7;
  else return std::nullopt;
  return base + (bright ? 8 : 0);
}

std::optional<Attr> pair_of(std::string_view s) {
  auto slash = s.find('/');
  auto fg = colour_of(s.substr(0, slash));
  // Without a slash the background is black: "W+" gives attr(15, 0).
  auto bg = slash == std::string_view::npos ? std::optional<int>(0) : colour_of(s.substr(slash + 1));
  if (!fg || !bg) return std::nullopt;
  return attr(*fg, *bg);
}

}  // namespace

ColourSet ColourSet::apply(std::string_view colours) const {
  if (colours.empty()) return monochrome();
  ColourSet out = *this;
  Attr* slots[] = {&out.standard, &out.enhanced, &out.border, &out.background, &out.unselected};
  std::size_t start = 0;
  // Only five pieces are read, and any beyond the fifth are ignored. For "W,,R" standard becomes
  // white on black, enhanced keeps its colour and border becomes red on black.
  for (int i = 0; i < 5 && start <= colours.size(); ++i) {
    auto comma = colours.find(',', start);
    auto piece = colours.substr(start, comma == std::string_view::npos ? colours.size() - start : comma - start);
    if (!piece.empty())
      if (auto a = pair_of(piece)) *slots[i] = *a;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace console
