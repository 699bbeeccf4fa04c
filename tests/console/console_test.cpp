/*
 * Tests the Console drawing over an in-memory terminal: saving and restoring screen regions, boxes
 * drawn from a frame string, colour strings, cutting text at the right edge, bells, and keys read
 * from a typed script. The last test checks map_key's translation of ncurses key codes and
 * characters into the program's own key codes, with 0 for anything it does not know.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/memory_terminal.h"
#include "core/cp850.h"

namespace {

using console::Console;
using console::MemoryTerminal;

TEST(Console, BoxesSaveAndRestore) {
  MemoryTerminal term;
  Console con(term);
  con.say(5, 10, "debajo");
  // The region is saved before drawing so restore can bring back what the box covers.
  auto under = con.save(4, 9, 6, 20);
  // The frame string gives the corners, sides and fill in one string, converted to CP850 as the
  // console holds it.
  con.box(4, 9, 6, 20, text::cp850("╔═╗║╝═╚║░"));
  // Rows are 80 columns wide: 9 spaces, 12 box cells for columns 9 to 20, and 59 spaces.
  EXPECT_EQ(con.row_text(4), std::string(9, ' ') + "╔══════════╗" + std::string(59, ' '));
  EXPECT_EQ(con.row_text(5), std::string(9, ' ') + "║░░░░░░░░░░║" + std::string(59, ' '));
  con.restore(under);
  EXPECT_EQ(con.row_text(5).substr(0, 16), "          debajo");
  EXPECT_EQ(con.row_text(4), std::string(80, ' '));
}

TEST(Console, ColourStrings) {
  MemoryTerminal term;
  Console con(term);
  // Positions are separated by commas and empty ones are skipped; attr's first argument is the
  // foreground and its second the background, so N/W is (0,7) and W/B is (7,1).
  con.set_colour("N/W,GR+/B+,,,W/B");
  EXPECT_EQ(con.colours().standard, console::attr(0, 7));
  EXPECT_EQ(con.colours().enhanced, console::attr(14, 9));
  EXPECT_EQ(con.colours().unselected, console::attr(7, 1));
  con.set_colour("B/W");
  EXPECT_EQ(con.colours().standard, console::attr(1, 7));
  EXPECT_EQ(con.colours().enhanced, console::attr(14, 9)) << "positions not given keep their colour";
  // An empty string puts the standard colour back to (7,0).
  con.set_colour("");
  EXPECT_EQ(con.colours().standard, console::attr(7, 0));
  con.say(0, 0, "x");
  EXPECT_EQ(con.cell(0, 0).attr, console::attr(7, 0));
}

TEST(Console, TextIsCutAtTheRightEdge) {
  MemoryTerminal term;
  Console con(term);
  // From column 75 only five cells remain in an 80-column row, so "fgh" is dropped.
  con.say(24, 75, "abcdefgh");
  EXPECT_EQ(con.row_text(24).substr(75), "abcde");
}

TEST(Console, BellCharacterSoundsAndKeysComeFromTheScript) {
  MemoryTerminal term;
  Console con(term);
  con.out("\a");
  EXPECT_EQ(term.bells(), 1);
  term.type("ñ").key(console::key::kEnter);
  // ñ arrives as its CP850 code 0xA4, not as its UTF-8 bytes.
  EXPECT_EQ(con.wait_key(), 0xA4);
  EXPECT_EQ(con.wait_key(), console::key::kEnter);
  EXPECT_EQ(con.last_key(), console::key::kEnter);
  EXPECT_EQ(con.wait_key(0.5), 0) << "a timed wait with nothing typed times out";
  // Waiting with an empty script throws rather than blocking, so a test with too few keys fails at
  // once.
  EXPECT_THROW(con.wait_key(), console::ScriptExhausted);
}

}  // namespace

#include <ncurses.h>

#include "console/ncurses_terminal.h"

namespace {

// Function keys map to the program's named keys; plain characters come in as Unicode code points
// and come out as CP850 codes, and anything unmapped, such as F5, the euro sign or control code 2,
// gives 0.
TEST(NcursesKeys, TerminalKeysBecomeTheProgramsCodes) {
  using console::map_key;
  namespace key = console::key;
  struct Case { bool function; unsigned code; int expected; };
  const Case cases[] = {
      {true, KEY_HOME, key::kHome},    {true, KEY_NPAGE, key::kPageDown}, {true, KEY_RIGHT, key::kRight},
      {true, KEY_UP, key::kUp},        {true, KEY_END, key::kEnd},        {true, KEY_DC, key::kDelete},
      {true, KEY_PPAGE, key::kPageUp}, {true, KEY_LEFT, key::kLeft},      {true, KEY_IC, key::kInsert},
      {true, KEY_DOWN, key::kDown},    {true, KEY_ENTER, key::kEnter},    {false, '\r', key::kEnter},
      {false, 27, key::kEscape},       {false, 127, key::kBackspace},     {false, '+', '+'},
      {false, 0xF1, 0xA4},  // ñ
      {false, 0xBF, 0xA8},  // ¿
      {true, KEY_F(5), 0},             {false, 0x20AC, 0},                {false, 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(map_key(c.function, c.code), c.expected) << c.code;
}

}  // namespace
