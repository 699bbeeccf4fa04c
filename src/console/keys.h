#pragma once
// Key codes the program binds and tests. Printable characters are their code page 850 byte.

namespace console::key {

inline constexpr int kNone = 0;
inline constexpr int kHome = 1;
inline constexpr int kPageDown = 3;
inline constexpr int kRight = 4;
inline constexpr int kUp = 5;
inline constexpr int kEnd = 6;
inline constexpr int kDelete = 7;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kPageUp = 18;
inline constexpr int kLeft = 19;
inline constexpr int kInsert = 22;
inline constexpr int kDown = 24;
inline constexpr int kClearToEnd = 25;  // Ctrl-Y: the field is blanked from the cursor on
inline constexpr int kEscape = 27;

// A key that stands for itself in a field: a printable code page 850 character.
inline bool printable(int k) { return (k >= 32 && k < 127) || (k >= 128 && k < 256); }

}  // namespace console::key
