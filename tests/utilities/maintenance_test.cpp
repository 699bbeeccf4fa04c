#include "utilities/maintenance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "shell/kit.h"
#include "shell/screen_fixture.h"
#include "store/sections.h"
#include "store/tables_fixture.h"
#include "store/xbase/files.h"
#include "store/xbase/locking.h"
#include "store/xbase/mem.h"

namespace {

using testing_screen::Screen;
using testing_tables::Folder;
namespace key = console::key;

bool no_wait(double) { return false; }

// A workstation on a folder whose register holds company 3 reserved ("R "), company 5 free,
// and between them a record an append cut off (no number).
struct Station : Screen {
  Folder folder;
  Station() {
    ctx.folder = folder.dir.string();
    testing_tables::open_all(ctx.db, folder);
    ctx.MPANTAMENU = con.save(0, 0, 24, 79);
    xbase::Table& e = *ctx.db.alias("EMPRE");
    for (int number : {3, 0, 5}) {
      EXPECT_TRUE(xbase::addrec(e, 0, no_wait));
      if (number) {
        EXPECT_TRUE(e.put("NUMERO", value::Value(number)));
      }
      if (number == 3) {
        EXPECT_TRUE(e.put("CARACTER", value::Value("R ")));
      }
      EXPECT_TRUE(e.unlock());
    }
  }
  // Company `number`'s mark, or "?" when the index does not find it.
  std::string mark(int number) {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    if (!e.seek(static_cast<double>(number)) || !e.found()) return "?";
    return e.get("CARACTER").text();
  }
};

TEST(RestoreIndexes, ClearsEveryMarkHidesBlankRecordsAndRebuildsTheIndexes) {
  Station s;
  EXPECT_EQ(s.mark(3), "R ");
  s.type("+");
  s.ctx.MOPCION = "1";
  utilities::ENTRAMAN(s.ctx);
  EXPECT_EQ(s.row(3).find("3.1.- RESTAURAR INDICES") != std::string::npos, true) << s.row(3);
  EXPECT_EQ(s.mark(3), "  ");
  EXPECT_EQ(s.mark(5), "  ");
  xbase::Table& e = *s.ctx.db.alias("EMPRE");
  ASSERT_TRUE(e.seek(0.0));
  EXPECT_FALSE(e.found()) << "the record without a number is deleted, so the search never shows it";
  for (const char* alias : {"TEXTO", "EMPRE", "CARAC", "DATOS"})
    EXPECT_TRUE(s.ctx.db.alias(alias)->check_indexes()) << alias;
  EXPECT_EQ(s.ctx.MMENSAJE, "");
  EXPECT_EQ(s.ctx.db.alias("EMPRE")->share(), xbase::Share::Shared) << "shared again for the menus";
}

TEST(RestoreIndexes, AnswerMinusChangesNothing) {
  Station s;
  s.term.record_screens(true);
  s.type("-");
  s.ctx.MOPCION = "1";
  utilities::ENTRAMAN(s.ctx);
  ASSERT_FALSE(s.term.screens().empty());
  const std::string& asked = s.term.screens().back();
  for (const char* line : {"¡ ATENCION ! con esta opción se restauran", "correcto funcionamiento.",
                           "IMPORTANTE : esta opción es conveniente", "el orden de los menús.",
                           "¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir"})
    EXPECT_NE(asked.find(line), std::string::npos) << line;
  EXPECT_EQ(s.mark(3), "R ");
}

TEST(RestoreIndexes, RefusedAtOnceWhileAnotherWorkstationHasTheTablesOpen) {
  Station s;
  xbase::Workspace other;
  testing_tables::open_all(other, s.folder);
  s.ctx.MOPCION = "1";
  s.type("+").type(" ");  // go ahead; then the key that closes the message
  s.term.record_screens(true);
  utilities::ENTRAMAN(s.ctx);
  EXPECT_NE(s.term.screens().back().find("¡ OTRO PUESTO ESTÁ TRABAJANDO CON LOS FICHEROS !"), std::string::npos)
      << s.term.screens().back();
  EXPECT_EQ(s.mark(3), "R ") << "nothing changed";
  EXPECT_EQ(s.term.pending(), 0u);
}

// ---- Deleting a declaration -------------------------------------------------------------------

// Companies 3, 5 and 13 in the register, none reserved, each with two lines of "I1" in CARAC
// and the two records of "M1" in DATOS. Company 13's key " 13" and company 3's "  3" end alike,
// so that a deletion of 3 reaching past its own records would show on 13.
struct Office : Screen {
  Folder folder;
  Office() {
    ctx.folder = folder.dir.string();
    ctx.mem["MMEMDOS"] = std::string("+");
    testing_tables::open_all(ctx.db, folder);
    shell::build_menu_background(ctx);
    xbase::Table& e = *ctx.db.alias("EMPRE");
    for (int number : {3, 5, 13}) {
      EXPECT_TRUE(xbase::addrec(e, 0, no_wait));
      EXPECT_TRUE(e.put("NUMERO", value::Value(number)));
      EXPECT_TRUE(e.put("NOMBRE", value::Value("EMPRESA " + std::to_string(number))));
      EXPECT_TRUE(e.put("CARACTER", value::Value("  ")));
      EXPECT_TRUE(e.unlock());
      store::Sections sections = ctx.sections();
      EXPECT_TRUE(sections.write_text(number, "I1", {"PRIMERA", "SEGUNDA"}));
      EXPECT_TRUE(sections.write_data(number, "M1", {{1.0}, {2.0}}));
    }
  }
  // Every record of a table in index order: its company, "*" when marked deleted.
  std::string marks(const char* alias, const char* field) {
    xbase::Table& t = *ctx.db.alias(alias);
    t.set_hide_deleted(false);
    std::string out;
    for (xbase::Status s = t.go_top(); s && !t.eof(); s = t.skip(1))
      out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(t.get(field).number())) +
             (t.deleted() ? "*" : "");
    t.set_hide_deleted(true);
    return out;
  }
  std::string reservation(int number) {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    if (!e.seek(static_cast<double>(number)) || !e.found()) return "?";
    return e.get("CARACTER").text();
  }
  void run() {
    ctx.MOPCION = "2";
    utilities::ENTRAMAN(ctx);
  }
};

// Nothing of any company deleted.
constexpr const char* kAllSections = "3 3 5 5 13 13";
constexpr const char* kAllCompanies = "3 5 13";

TEST(DeleteDeclaration, MarksTheCompanysSectionsAndRegisterRecordOnly) {
  Office s;
  s.term.record_screens(true);
  s.type("3").keys({key::kEnter}).type("+");
  s.run();
  bool asked = false;
  for (const std::string& screen : s.term.screens())
    asked = asked || (screen.find("3.2.- ELIMINAR UNA DECLARACION") != std::string::npos &&
                      screen.find("¡ ATENCION ! con esta opción se elimina") != std::string::npos &&
                      screen.find("¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir") != std::string::npos &&
                      screen.find("Empresa    :   3 EMPRESA 3") != std::string::npos);
  EXPECT_TRUE(asked) << s.term.screens().back();
  // Company 3's two lines of "I1", two records of "M1" and its register record are marked; 5
  // and 13 keep theirs.
  EXPECT_EQ(s.marks("CARAC", "EMPRESA"), "3* 3* 5 5 13 13");
  EXPECT_EQ(s.marks("DATOS", "EMPRESA"), "3* 3* 5 5 13 13");
  EXPECT_EQ(s.marks("EMPRE", "NUMERO"), "3* 5 13");
  EXPECT_EQ(s.ctx.MNUMERO, 0);
  EXPECT_EQ(s.ctx.MMENSAJE, "");
  EXPECT_EQ(s.term.pending(), 0u);

  // Deleted records stay hidden: number 3 is free, and a new company 3 starts empty.
  EXPECT_EQ(s.reservation(3), "?");
  xbase::Table& e = *s.ctx.db.alias("EMPRE");
  ASSERT_TRUE(xbase::addrec(e, 0, no_wait));
  ASSERT_TRUE(e.put("NUMERO", value::Value(3)));
  ASSERT_TRUE(e.unlock());
  store::Sections sections = s.ctx.sections();
  bool found = true;
  EXPECT_EQ(sections.read_data(3, "M1", 2, 3, &found), (std::vector<store::Values>{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_FALSE(found);
  EXPECT_EQ(sections.read_text(3, "I1", 1), std::vector<std::string>{std::string(store::kTextoWidth, ' ')});
  EXPECT_EQ(sections.read_data(5, "M1", 2, 1), (std::vector<store::Values>{{1}, {2}}));
}

TEST(DeleteDeclaration, LeavingAtEitherPromptDeletesNothing) {
  struct Case {
    const char* keys;        // typed after the number, if any
    bool number;             // "3" and Enter typed first
    const char* reservation; // company 3's mark afterwards
  } cases[] = {
      {"-", false, "  "},  // leaves at the company prompt
      {"+", false, "  "},  // the new-company key: taken as leaving, nothing reserved
      {"-", true, "  "},   // company 3 chosen (reserved), then "-" to CONTINUAR: mark cleared
  };
  for (const Case& c : cases) {
    Office s;
    if (c.number) s.type("3").keys({key::kEnter});
    s.type(c.keys);
    s.run();
    EXPECT_EQ(s.marks("CARAC", "EMPRESA"), kAllSections) << c.keys << c.number;
    EXPECT_EQ(s.marks("DATOS", "EMPRESA"), kAllSections) << c.keys << c.number;
    EXPECT_EQ(s.marks("EMPRE", "NUMERO"), kAllCompanies) << c.keys << c.number;
    EXPECT_EQ(s.reservation(3), c.reservation) << c.keys << c.number;
    EXPECT_EQ(s.ctx.MNUMERO, 0);
    EXPECT_EQ(s.row(1), "") << "no company on the company line";
    EXPECT_EQ(s.term.pending(), 0u);
  }
}

TEST(DeleteDeclaration, RefusedAtOnceWhileAnotherWorkstationHoldsALock) {
  // A record of company 3 locked elsewhere (someone storing it), or the whole of CARAC.
  struct Case {
    const char* alias;
    bool whole_table;
    const char* file;
  } cases[] = {{"DATOS", false, "SOCDATOS.DBF"}, {"CARAC", true, "SOCCARAC.DBF"}};
  for (const Case& c : cases) {
    Office s;
    xbase::Workspace other;
    testing_tables::open_all(other, s.folder);
    xbase::Table& t = *other.alias(c.alias);
    ASSERT_TRUE(t.seek(store::section_key(3, c.alias == std::string("DATOS") ? "M1" : "I1")));
    ASSERT_TRUE(t.found());
    ASSERT_TRUE(c.whole_table ? t.lock_table() : t.lock_record());
    s.term.record_screens(true);
    s.type("3").keys({key::kEnter}).type("+").type(" ");  // the last key closes the message
    s.run();
    bool told = false;
    for (const std::string& screen : s.term.screens())
      told = told || screen.find(std::string("¡ OTRO PUESTO ESTÁ TRABAJANDO CON ") + c.file + " !") != std::string::npos;
    EXPECT_TRUE(told) << c.file;
    EXPECT_EQ(s.marks("CARAC", "EMPRESA"), kAllSections) << c.file;
    EXPECT_EQ(s.marks("DATOS", "EMPRESA"), kAllSections) << c.file;
    EXPECT_EQ(s.marks("EMPRE", "NUMERO"), kAllCompanies) << c.file;
    EXPECT_EQ(s.reservation(3), "  ") << "left free for the other workstation";
    EXPECT_EQ(s.term.pending(), 0u);
    // Once the other lets go, the same deletion goes through.
    ASSERT_TRUE(t.unlock());
    const std::uint32_t recno = 1;  // company 3 was appended first
    const utilities::Deletion d = utilities::delete_company(s.ctx.db, 3, recno, false);
    EXPECT_TRUE(d.status && d.in_use.empty()) << d.in_use;
    EXPECT_EQ(s.marks("EMPRE", "NUMERO"), "3* 5 13");
  }
}

// ---- The configuration screen -----------------------------------------------------------------

// A workstation at the maintenance menu in colour, warnings audible, confirm mode off, cursor 1,
// with the shipped marker source SOCSOLO1.NEG in its folder.
struct Desk : Screen {
  Folder folder;
  Desk() {
    ctx.folder = folder.dir.string();
    ctx.mem["MMEMCURSOR"] = 1.0;
    ctx.mem["MMEMPAGINA"] = 66.0;
    ctx.mem["MMEMDIRWIN"] = std::string(39, ' ');
    ctx.mem["MMEMSOLO1"] = std::string("-");
    ctx.MCURSOR = 1;
    ctx.MLONG = 60;
    testing_tables::open_all(ctx.db, folder);
    shell::build_menu_background(ctx);
    std::ofstream(folder.path("SOCSOLO1.NEG")) << "NEG";
  }
  void run() {
    ctx.MOPCION = "3";
    utilities::ENTRAMAN(ctx);
  }
  xbase::Variables saved() {
    xbase::Variables vars;
    EXPECT_TRUE(xbase::read_mem(folder.path("SOCMEMOR.MEM"), vars));
    return vars;
  }
  static std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST(Configuration, AChangeTakesEffectAtOnceAndIsSaved) {
  Desk s;
  const console::Attr colour_frame = s.con.cell(2, 0).attr;
  s.term.record_screens(true);
  // "+" to review; then, confirm mode off, each one-character text field moves on when typed:
  // warnings "-", confirm "+"; the cursor, a number, is left with Enter after its 3; colour
  // "-"; Enter leaves the viewer as it is. Then a blank to "¿ CORRECTO ?" saves.
  s.type("+").type("-+3").keys({key::kEnter}).type("-").keys({key::kEnter}).type(" ");
  s.run();
  const std::string& last = s.term.screens().back();
  for (const char* line : {"3.3.- CONFIGURACIONES", "Avisos Sonoros     : -  (+/-)",
                           "Confirmar Entradas : +  (+/-)", "Tipo de Cursor     : 3  (1='_'/2='▄'/3='█'/4='▀')",
                           "Monitor en Color   : -  (+/-)", "\\Ruta\\Programa Win.:",
                           "¿ CORRECTO ?  [ ]  [+] Revisar"})
    EXPECT_NE(last.find(line), std::string::npos) << line << "\n" << last;
  // Repainted in monochrome before the question came back: the frame is in the plain colours.
  EXPECT_NE(colour_frame, console::ColourSet::monochrome().standard);
  EXPECT_EQ(s.con.cell(2, 0).attr, console::ColourSet::monochrome().standard);
  EXPECT_EQ(s.con.cell(2, 0).attr, s.ctx.MPANTAMENU.cells[2 * 80].attr) << "the new background is the menus'";
  EXPECT_TRUE(s.ctx.form.confirm);
  EXPECT_EQ(s.con.cursor_shape(), 3);
  EXPECT_EQ(s.ctx.mem.text("MMEMAVISO"), "");
  EXPECT_EQ(s.term.pending(), 0u);
  // Saved: the cursor, confirm mode, colour and no warning; the page length from MLONG (60).
  xbase::Variables vars = s.saved();
  EXPECT_EQ(vars["MMEMCURSOR"].number(), 3);
  EXPECT_EQ(vars["MMEMCONFIR"].text(), "+");
  EXPECT_EQ(vars["MMEMCOLOR"].text(), "-");
  EXPECT_EQ(vars["MMEMAVISO"].text(), "");
  EXPECT_EQ(vars["MMEMPAGINA"].number(), 60);
  EXPECT_FALSE(xbase::file_exists(s.folder.path("SOCSOLO1.POS"))) << "MMEMSOLO1 is \"-\"";
}

TEST(Configuration, ABlankAnswerWithoutChangesStillSaves) {
  Desk s;
  s.type(" ");
  s.run();
  xbase::Variables vars = s.saved();
  EXPECT_EQ(vars["MMEMCOLOR"].text(), "+");
  EXPECT_EQ(vars["MMEMAVISO"].text(), "\a");
  EXPECT_EQ(vars["MMEMCURSOR"].number(), 1);
  EXPECT_EQ(vars["MMEMPAGINA"].number(), 66) << "not changed: MLONG is not stored";
}

TEST(Configuration, ReviewingWithoutChangesAsksAgain) {
  Desk s;
  // "+" to review, Enter through the five fields changing nothing; the question comes back.
  s.type("+").keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter}).type(" ");
  s.run();
  EXPECT_EQ(s.term.pending(), 0u);
  EXPECT_EQ(s.con.cell(2, 0).attr, s.ctx.MPANTAMENU.cells[2 * 80].attr);
  EXPECT_TRUE(xbase::file_exists(s.folder.path("SOCMEMOR.MEM")));
}

TEST(Configuration, TheViewerKeepsItsCase) {
  Desk s;
  s.type("+").keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter}).type("/usr/bin/Less").keys({key::kEnter});
  s.type(" ");
  s.run();
  EXPECT_EQ(s.ctx.mem.text("MMEMDIRWIN"), text::pad("/usr/bin/Less", 39));
  EXPECT_EQ(s.saved()["MMEMDIRWIN"].text(), text::pad("/usr/bin/Less", 39));
}

TEST(Configuration, SettingsAppliedToTheConfiguration) {
  struct Case {
    const char* sound;
    const char* colour;
    bool screen_has_colour;
    const char* warning;      // MMEMAVISO: the bell when audible
    const char* colour_kept;  // MMEMCOLOR: "-" on a screen without colour
  } cases[] = {
      {"+", "+", true, "\a", "+"},
      {"-", "+", true, "", "+"},
      {"+", "+", false, "\a", "-"},
      {"-", "-", true, "", "-"},
  };
  for (const Case& c : cases) {
    shell::Memvars mem;
    utilities::Settings settings{c.sound, "+", 2, c.colour, text::pad("/usr/bin/less", 39)};
    utilities::apply_settings(mem, settings, 72, c.screen_has_colour);
    EXPECT_EQ(mem.text("MMEMAVISO"), c.warning);
    EXPECT_EQ(mem.text("MMEMCOLOR"), c.colour_kept);
    EXPECT_EQ(mem.text("MMEMCONFIR"), "+");
    EXPECT_EQ(mem.number("MMEMPAGINA"), 72);
    // And read back by the screen as it was given (the cursor is the run's).
    const utilities::Settings back = utilities::settings_of(mem, 2);
    EXPECT_EQ(back.sound, c.sound);
    EXPECT_EQ(back.viewer, settings.viewer);
  }
}

TEST(Configuration, TheSingleMarkerIsMadeOnceAndLeftAlone) {
  Desk s;
  const std::string marker = s.folder.path("SOCSOLO1.POS");
  s.ctx.mem["MMEMSOLO1"] = std::string("+");
  s.type(" ");
  s.run();
  EXPECT_EQ(Desk::contents(marker), "NEG") << "a copy of SOCSOLO1.NEG";
  // Whatever the other program made of it since, saving again leaves it alone.
  std::ofstream(marker) << "POS";
  s.type(" ");
  s.run();
  EXPECT_EQ(Desk::contents(marker), "POS");
  // Without MMEMSOLO1 "+" it is erased.
  s.ctx.mem["MMEMSOLO1"] = std::string("-");
  s.type(" ");
  s.run();
  EXPECT_FALSE(xbase::file_exists(marker));
}

TEST(Configuration, AMissingMarkerSourceIsTold) {
  Desk s;
  std::filesystem::remove(s.folder.path("SOCSOLO1.NEG"));
  s.ctx.mem["MMEMSOLO1"] = std::string("+");
  s.term.record_screens(true);
  s.type(" ").type(" ");  // the blank answer, then the key that closes the message
  s.run();
  EXPECT_NE(s.term.screens().back().find("¡ NO ESTÁ SOCSOLO1.NEG: NO SE PUEDE CREAR SOCSOLO1.POS !"),
            std::string::npos)
      << s.term.screens().back();
  EXPECT_FALSE(xbase::file_exists(s.folder.path("SOCSOLO1.POS")));
  EXPECT_TRUE(xbase::file_exists(s.folder.path("SOCMEMOR.MEM"))) << "the configuration is saved all the same";
  EXPECT_EQ(s.term.pending(), 0u);
}

}  // namespace
