#include "shell/kit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "shell/screen_fixture.h"

namespace {

using namespace shell;
using testing_screen::Screen;
namespace key = console::key;

TEST(Kit, MenuCheckCutsTheListIntoPiecesAsLongAsTheValue) {
  Screen s;
  struct Case { const char* value; const char* list; bool ok; };
  const Case cases[] = {
      {"5", "123-", false}, {" ", " +-", true}, {" ", "123-", false}, {"-", "123-", true},
      {" 9", " 910121415", true}, {"11", " 910121415", false}, {"12", " 910121415", true},
  };
  int bells = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(F_MENU(s.ctx, c.value, c.list), c.ok) << '"' << c.value << "\" in \"" << c.list << '"';
    if (!c.ok) ++bells;
  }
  EXPECT_EQ(s.term.bells(), bells) << "every refusal sounds the warning";
}

TEST(Kit, NifCheckLetter) {
  Screen s;
  struct Case { const char* typed; const char* after; bool ok; };
  const Case cases[] = {
      {"12345678   ", " 12345678Z ", false},
      {" 12345678Z ", " 12345678Z ", true},
      {"12345678z  ", " 12345678Z ", false},
      {"23         ", "       23T ", false},
      {"B12345678  ", "B12345678  ", true},
      {"           ", "           ", true},
      // Ten digits would not fit the nine characters of the number: refused as typed (the
      // remainder of 1234567890 by 23 would give "H" and a rewritten "*********H").
      {"1234567890 ", "1234567890 ", false},
      {"123456789Z ", "123456789Z ", false},
  };
  for (const Case& c : cases) {
    std::string nif = c.typed;
    EXPECT_EQ(F_NIF(s.ctx, Var("MNIF", nif)), c.ok) << c.typed;
    EXPECT_EQ(nif, c.after) << c.typed;
  }
}

TEST(Kit, NifFieldShowsTheCorrectionAndPassesOnASecondEnter) {
  Screen s;
  std::string nif(10, ' ');
  F_GET(s.ctx, 7, 20, Var("MNIF", nif), "!!!!!!!!!!", {}, [&] { return F_NIF(s.ctx, Var("MNIF", nif)); });
  s.ctx.form.confirm = true;
  s.type("12345678").keys({key::kEnter});
  s.keys({key::kEnter});
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(nif, " 12345678Z");
  EXPECT_EQ(s.row(7).substr(20), " 12345678Z");
}

TEST(Kit, GivingUpAfterAFailedWriteEndsTheProgram) {
  // "+" tries again (the second attempt succeeds); "-" gives up: the program ends, it never
  // goes on as if the write had been done.
  Screen s;
  int attempts = 0;
  auto failing_once = [&] {
    return ++attempts == 1 ? xbase::Status::fail("SOCDATOS.DBF: no se puede escribir") : xbase::Status();
  };
  s.type("+");
  shell::retry_until_done(s.ctx, "NO SE PUEDE GRABAR EL APARTADO PE EN", "SOCDATOS.DBF", failing_once);
  EXPECT_EQ(attempts, 2);
  Screen t;
  t.type("-");
  EXPECT_THROW(shell::retry_until_done(t.ctx, "NO SE PUEDE GRABAR EL APARTADO PE EN", "SOCDATOS.DBF",
                                       [] { return xbase::Status::fail("SOCDATOS.DBF: no se puede escribir"); }),
               shell::QuitProgram);
}

TEST(Kit, AFailureWindowBreaksBetweenWordsAndNamesTheFileAsTheUserKnowsIt) {
  Screen s;
  s.ctx.folder = "/srv/oficina/DORV22";
  EXPECT_EQ(shell::shown_path(s.ctx, "/srv/oficina/DORV22/./SOCDATOS.DBF"), "SOCDATOS.DBF");
  EXPECT_EQ(shell::shown_path(s.ctx, "/srv/oficina/DORV21/SOCMEMOR.MEM"), "/srv/oficina/DORV21/SOCMEMOR.MEM");
  s.ctx.folder = ".";
  EXPECT_EQ(shell::shown_path(s.ctx, "./SOCTEXTO.DBF"), "SOCTEXTO.DBF");

  s.term.record_screens(true);
  s.type("+");
  const std::string reason = text::cp850(
      "no es una tabla legible: la cabecera tiene una longitud imposible, más larga que el propio fichero");
  shell::retry_or_quit(s.ctx, "NO SE PUEDE ABRIR LA TABLA", "", xbase::Status::fail("./SOCTEXTO.DBF", reason));
  const std::string& shown = s.term.screens().back();
  EXPECT_NE(shown.find("NO SE PUEDE ABRIR LA TABLA SOCTEXTO.DBF "), std::string::npos) << shown;
  // 66 columns: the reason breaks after "imposible," and goes on whole on the next row.
  EXPECT_NE(shown.find("no es una tabla legible: la cabecera tiene una longitud imposible,"), std::string::npos);
  EXPECT_NE(shown.find("más larga que el propio fichero"), std::string::npos) << shown;
  EXPECT_EQ(shell::wrap("uno dos tres", 7), (std::vector<std::string>{"uno dos", "tres"}));
  EXPECT_EQ(shell::wrap("abcdefghij k", 4), (std::vector<std::string>{"abcd", "efgh", "ij k"}));
}

TEST(Kit, WindowsCloseInReverseOrderAndRestoreWhatTheyCovered) {
  Screen s;
  s.con.say(10, 10, "fondo");
  const std::string before = s.con.text();
  F_CIERCUAD(s.ctx);
  EXPECT_EQ(s.con.text(), before) << "closing with an empty stack changes nothing";

  F_ABRECUAD(s.ctx, 8, 5, 16, 40, " EXTERIOR ");
  EXPECT_EQ(s.row(8), "     ╔══════════════════════════════════╗");
  EXPECT_EQ(s.row(9), "     ║░░░░░░░░░░░ EXTERIOR ░░░░░░░░░░░░░║");  // centred at (6 + 39 - 10) / 2
  EXPECT_EQ(s.row(14), "     ║══════════════════════════════════║");  // message band under the sides
  const std::string outer = s.con.text();
  F_ABRECUAD(s.ctx, 10, 20, 20, 60, "");
  ASSERT_EQ(s.ctx.A_VENTANA.size(), 2u);
  EXPECT_EQ(s.ctx.A_MARCO[1], std::string({10, 20, 20, 60}));
  F_CIERCUAD(s.ctx);
  EXPECT_EQ(s.con.text(), outer);
  F_CIERCUAD(s.ctx);
  EXPECT_EQ(s.con.text(), before);
  EXPECT_TRUE(s.ctx.A_MARCO.empty());
}

TEST(Kit, CentredTitleInTheTitleColour) {
  Screen s;
  F_CENTRA(s.ctx, 3, 1, 78, " 3.- MANTENIMIENTO DE FICHEROS ");
  EXPECT_EQ(s.row(3), std::string(24, ' ') + " 3.- MANTENIMIENTO DE FICHEROS");
  EXPECT_EQ(s.con.cell(3, 25).attr, console::attr(1, 7));
  EXPECT_EQ(s.con.colours().standard, console::attr(0, 7)) << "back to the normal colour";

  s.ctx.mem["MMEMCOLOR"] = std::string("-");
  s.con.set_colour("");
  F_CENTRA(s.ctx, 5, 0, 10, "x");
  EXPECT_EQ(s.con.cell(5, 4).attr, console::attr(7, 0)) << "monochrome skips colour changes";
}

TEST(Kit, OptionPromptTakesOneKeyWithConfirmOffAndRestoresConfirm) {
  Screen s;
  s.ctx.mem["MMEMCONFIR"] = std::string("+");
  s.ctx.form.confirm = true;
  s.ctx.MMENSAJE = "(+) Alta ";
  s.type("4").type("2");
  EXPECT_TRUE(F_OPCION(s.ctx, "123-"));
  EXPECT_EQ(s.ctx.MOPCION, "2");
  EXPECT_EQ(s.row(23), "    ¿ OPCION ?   [2]  [-] Salir(+) Alta");
  EXPECT_TRUE(s.ctx.form.confirm);
  EXPECT_EQ(s.term.bells(), 2) << "one warning before asking, one for the refused 4";

  s.type("-");
  EXPECT_FALSE(F_OPCION(s.ctx, "123-"));
  s.keys({key::kEnter});
  EXPECT_TRUE(F_CORRECTO(s.ctx, " +-")) << "a blank accepts";
  EXPECT_EQ(s.row(23), "    ¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios(+) Alta");
  s.type("-");
  EXPECT_FALSE(F_CORRECTO(s.ctx, " +-"));
}

TEST(Kit, WhenShowsTheHelpLine) {
  Screen s;
  s.con.say(23, 1, std::string(78, 'x'));
  EXPECT_TRUE(F_WHEN(s.ctx, 3, text::cp850(" . Cálculo Automático del N.I.F.")));
  EXPECT_EQ(s.row(23), "    Dato obligatorio . Cálculo Automático del N.I.F.");
  F_WHEN(s.ctx, 0, "nada");
  EXPECT_EQ(s.row(23), "");
}

TEST(Kit, EscapeAbandonsTheScreenAndUnbindsItsKeys) {
  Screen s;
  double amount = 100;
  for (int k : {int{'+'}, int{'-'}, int{'.'}}) s.ctx.form.bind(k, F_SETMENU);
  s.ctx.form.bind(key::kEscape, F_ESCAPE);
  s.ctx.MPASA = "-";
  F_GET(s.ctx, 5, 1, Var("MIMPORTE", amount), "99999,999.99");
  s.keys({key::kEscape});
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(s.ctx.MOPCION, "-");
  EXPECT_EQ(s.ctx.MPASA, "+");
  EXPECT_EQ(amount, 100);
  for (int k : {int{'+'}, int{'-'}, int{'.'}, key::kEscape}) EXPECT_FALSE(s.ctx.form.bound(k));
}

TEST(Kit, SetMenuSwallowsPageKeysWithTheWarning) {
  Screen s;
  std::string answer = " ";
  s.ctx.form.bind(key::kPageDown, F_SETMENU);
  s.ctx.form.bind('.', F_SETMENU);
  F_GET(s.ctx, 23, 10, Var("MR", answer), "!");
  s.keys({key::kPageDown}).type(".");
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(answer, ".");
  EXPECT_EQ(s.term.bells(), 1);
}

TEST(Kit, SetKeyRemembersTheKeyAndTheReadGoesOn) {
  Screen s;
  std::string a = " ";
  s.ctx.form.bind(key::kDown, F_SETKEY);
  s.ctx.form.bind(key::kEscape, F_SETVALID);
  F_GET(s.ctx, 5, 1, Var("MA", a), "!");
  s.keys({key::kDown}).type("k");
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(s.ctx.M_ULTIMA_T, key::kDown);
  EXPECT_EQ(a, "K");
  F_GET(s.ctx, 5, 1, Var("MA", a), "!");
  s.keys({key::kEscape});
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(s.ctx.M_ULTIMA_T, key::kEscape);
}

TEST(Kit, TituloDrawsABlockAndNoDrawsTheNextOne) {
  Screen s;
  testing_screen::Blocks blocks;
  blocks.add("B ", "BALANCE: ACTIVO");
  blocks.add("B1", "BALANCE: PASIVO");
  s.ctx.texts = &blocks;
  F_TITULO(s.ctx, "B ");
  // " BALANCE: ACTIVO " centred between columns 1 and 78 starts at (1 + 78 - 17) / 2 = 31.
  auto shaded = [](int n) { std::string s; for (int i = 0; i < n; ++i) s += "░"; return s; };
  EXPECT_EQ(s.row(3), " " + shaded(30) + " BALANCE: ACTIVO " + shaded(31));
  EXPECT_EQ(s.row(5), " B  linea 1");
  EXPECT_EQ(s.row(21), " B  linea 17");
  F_TITULO(s.ctx, "NO");
  EXPECT_EQ(s.row(3), " " + shaded(30) + " BALANCE: PASIVO " + shaded(31));
  EXPECT_EQ(s.row(5), " B1 linea 1");
  EXPECT_EQ(s.row(21), " B1 linea 17");
}

TEST(Printer, PositioningRules) {
  char dir[] = "/tmp/dorvane-printer-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string path = std::string(dir) + "/LISSOCIE.TXT";
  {
    Printer p;
    ASSERT_TRUE(p.set_file(path));
    EXPECT_TRUE(p.ready());
    p.out("\x1b" "C" "\x42" "\r");
    p.set_position(0, 0);
    p.say(0, 3, "uno");
    p.say(2, 1, "dos");
    p.say(2, 0, "x");     // left of the current column: carriage return
    p.say(1, 5, "tres");  // above the current row: a new page
    EXPECT_EQ(p.row(), 1);
    EXPECT_EQ(p.col(), 9);
    p.eject();
    EXPECT_EQ(p.row(), 0);
    EXPECT_EQ(p.col(), 0);
    p.close();
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "\x1b" "C" "\x42" "\r   uno\r\n\r\n dos\rx\f\r\r\n     tres\f\r");
  unlink(path.c_str());
  rmdir(dir);
}

}  // namespace
