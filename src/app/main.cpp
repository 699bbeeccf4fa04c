// DORVANE-22: corporate income tax returns and small-company annual accounts, for the staff of
// a tax adviser's office. No arguments; works in the folder it is started from.

#include <cstdio>

#include "console/console.h"
#include "console/ncurses_terminal.h"
#include "shell/context.h"
#include "shell/fixed_texts.h"
#include "app/startup.h"

int main() {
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
