#pragma once
// A workstation on the in-memory console: scripted keys in, the 25x80 screen out.

#include <string>

#include "shell/console/console.h"
#include "shell/console/keys.h"
#include "shell/console/memory_terminal.h"
#include "shell/context.h"
#include "shell/cp850.h"

namespace testing_screen {

namespace key = console::key;

struct Screen {
  console::MemoryTerminal term;
  console::Console con{term};
  shell::Context ctx{con};

  Screen() {
    ctx.mem["MMEMAVISO"] = std::string("\a");
    ctx.mem["MMEMCONFIR"] = std::string("-");
    ctx.mem["MMEMCOLOR"] = std::string("+");
    ctx.restore_confirm();
    con.set_colour(shell::kNormalColour);
  }
  // One screen row as UTF-8, blanks on the right removed.
  std::string row(int r) const {
    std::string s = con.row_text(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  Screen& type(const std::string& utf8) { term.type(utf8); return *this; }
  Screen& keys(std::initializer_list<int> k) { term.keys(k); return *this; }
};

}  // namespace testing_screen
