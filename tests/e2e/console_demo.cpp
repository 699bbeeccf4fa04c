// Draws a window and a small form through the ncurses terminal, so a person (or the tmux test
// beside it) can check the line characters, colours and keys on a real terminal. Enter accepts
// each field; the program prints what was typed on its standard output when it ends.

#include <cstdio>

#include "console/console.h"
#include "console/ncurses_terminal.h"
#include "shell/context.h"
#include "core/cp850.h"
#include "shell/kit.h"

int main() {
  std::string name(20, ' ');
  double amount = 1250;
  value::Date date = value::Date::from_ymd(2022, 12, 31);
  {
    console::NcursesTerminal terminal;
    console::Console con(terminal);
    shell::Context ctx(con);
    ctx.mem["MMEMAVISO"] = std::string("\a");
    ctx.mem["MMEMCONFIR"] = std::string("+");
    ctx.mem["MMEMCOLOR"] = std::string(con.has_colour() ? "+" : "-");
    ctx.restore_confirm();
    con.set_colour(ctx.in_colour() ? shell::kNormalColour : "");
    con.clear_screen();
    ctx.colour(shell::kTitleColour);
    con.box(2, 0, 4, 79, shell::MMARCO() + shell::shade());
    con.box(22, 0, 24, 79, shell::MMARCO());
    con.box(2, 0, 24, 79, shell::MMARCO());
    ctx.colour(shell::kNormalColour);
    shell::F_CENTRA(ctx, 3, 1, 78, text::cp850(" PRUEBA DE PANTALLA: ÁÉÍÓÚ ñÑ ¿? ¡! "));
    shell::F_ABRECUAD(ctx, 6, 10, 18, 69, text::cp850(" Ventana de Datos "));
    con.say(10, 13, text::cp850("Nombre .......:"));
    con.say(12, 13, text::cp850("Importe ......:"));
    con.say(14, 13, text::cp850("Fecha ........:"));
    shell::F_GET(ctx, 10, 30, shell::Var("MNOMBRE", name), "@!", [&] {
      return shell::F_WHEN(ctx, 1, text::cp850("Nombre de la empresa (en mayúsculas)"));
    });
    shell::F_GET(ctx, 12, 30, shell::Var("MIMPORTE", amount), "99,999,999.99", [&] {
      return shell::F_WHEN(ctx, 1, text::cp850("Importe en euros; un signo menos delante para negativos"));
    });
    shell::F_GET(ctx, 14, 30, shell::Var("MFECHA", date), "", [&] {
      return shell::F_WHEN(ctx, 3, text::cp850(" . dd-mm-aa"));
    });
    ctx.form.read(ctx);
    shell::F_CIERCUAD(ctx);
    shell::F_OPCION(ctx, "+-");
  }
  std::printf("nombre=[%s] importe=%.2f fecha=%s\n", text::utf8(name).c_str(), amount,
              date.dmy().c_str());
  return 0;
}
