#pragma once
// The terminal for people: ncursesw on the real terminal. Code page 850 is drawn as Unicode,
// terminal keys become the program's key codes, the 80x25 screen sits at the top left of a
// larger terminal, and a smaller one shows what size is needed until it is enlarged.

#include <memory>

#include "console/terminal.h"

namespace console {

class NcursesTerminal : public Terminal {
 public:
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void present(const Grid& grid) override;
  std::optional<int> read_key(std::optional<int> timeout_ms) override;
  void flush_input() override;
  void bell() override;
  bool has_colour() const override;
  void suspend() override;
  void resume() override;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Maps one ncurses key (from get_wch: `is_function` when it returned KEY_CODE_YES) to the
// program's key code; 0 for keys the program does not know.
int map_key(bool is_function, unsigned int code);

}  // namespace console
