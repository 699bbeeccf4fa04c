// DORVANE-22: corporate income tax returns and small-company annual accounts, for the staff of
// a tax adviser's office. No arguments; works in the folder it is started from.

#include <csignal>
#include <cstdio>

#include "console/console.h"
#include "console/ncurses_terminal.h"
#include "shell/context.h"
#include "shell/fixed_texts.h"
#include "app/startup.h"

namespace {

// A closed terminal (SIGHUP) or a request to stop (SIGTERM) ends the program at its next wait
// for a key, through its own way out. No SA_RESTART: the wait itself is interrupted.
void on_end_signal(int) { console::request_end(); }

void catch_end_signals() {
  struct sigaction sa {};
  sa.sa_handler = on_end_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace

int main() {
  catch_end_signals();
  int status;
  {
    console::NcursesTerminal terminal;
    console::Console con(terminal);
    shell::Context ctx(con, ".");
    shell::TableTexts texts(ctx.db);
    ctx.texts = &texts;
    status = app::SOC(ctx);
  }
  // The farewell stays on the terminal the program hands back.
  if (status == 0) std::puts("Salida de DORVANE-22. Gracias por su utilización");
  return status;
}
