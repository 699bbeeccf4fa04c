#include "utilities/maintenance.h"

#include <gtest/gtest.h>

#include "shell/screen_fixture.h"
#include "store/tables_fixture.h"
#include "store/xbase/locking.h"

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

}  // namespace
