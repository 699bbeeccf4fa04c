// The check where the user meets it: before "P " writes the internet file (errors: the list
// and nothing written; warnings only: the list and "¿ CONTINUAR ?"), and the view "C " of the
// review that shows the findings page by page, or says in one line that there are none.

#include "review/check_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "entry/accounts_fixture.h"
#include "review/internet.h"

namespace {

namespace fs = std::filesystem;
namespace key = console::key;
using testing_accounts::Desk;

// Company 7 at the review, its internet folder there. As the fixture leaves it: no tax number
// and no period (errors); finished, so the liquidation is not in question; nothing to pay.
struct Checked : Desk {
  fs::path root = folder.dir / "root";
  fs::path file = root / "AEAT" / "200" / "20022007.SOC";
  Checked() {
    ctx.drive_root = root.string();
    ctx.MPANTAMENU = con.save(0, 0, 24, 79);
    fs::create_directories(file.parent_path());
  }
  void put(const char* field, const value::Value& v) {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    ASSERT_TRUE(e.go_to(static_cast<std::uint32_t>(ctx.MREGISLIS)));
    ASSERT_TRUE(e.lock_record());
    ASSERT_TRUE(e.put(field, v));
    ASSERT_TRUE(e.unlock());
  }
  // A valid entity number (B 1234567, check digit 4), the calendar year 2022, of type "1", and
  // the year before's balance sheet (1,000.00 of assets and of capital): only the warnings of
  // a company without administrators, activity code or address are left.
  void mend() {
    ctx.ws.A_ACTI2[0] = 1000.00;
    ctx.ws.A_PASI2[0] = 1000.00;
    put("NIF", value::Value("B12345674"));
    put("PERIODO", value::Value("1"));
    put("PERINI", value::Value(value::Date::from_ymd(2022, 1, 1)));
    put("PERFIN", value::Value(value::Date::from_ymd(2022, 12, 31)));
  }
  // Nothing left to find: an administrator with a valid number, an activity, an address.
  void clean() {
    mend();
    put("CNAE", value::Value("4663"));
    put("NOMBRVIA", value::Value("MAYOR"));
    put("MUNIC", value::Value("MADRID"));
    ASSERT_TRUE(ctx.sections().write_list(kCompany, "I4", {"12345678Z PEREZ GOMEZ, ANA", ""}, true));
  }
  bool seen(const std::string& text) const {
    for (const std::string& screen : term.screens())
      if (screen.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST(CheckBeforeFiling, ErrorsShowTheListAndWriteNothing) {
  Checked c;
  c.term.record_screens(true);
  // "¿ IMPRIMIR ?" answered; a key after the list, a key after the refusal.
  c.type(" ").keys({key::kEnter, key::kEnter});
  review::INTDIREC(c.ctx, "P ");
  EXPECT_TRUE(c.seen("COMPROBAR DECLARACIÓN"));
  EXPECT_TRUE(c.seen("ERROR NIF  PÁG. 1  NIF DE LA ENTIDAD NO VÁLIDO: (EN BLANCO)"));
  EXPECT_TRUE(c.seen("ERROR PER  PÁG. 1  TIPO DE PERIODO IMPOSITIVO EN BLANCO"));
  EXPECT_TRUE(c.seen("ERROR PER  PÁG. 1  PERIODO IMPOSITIVO SIN FECHA DE INICIO O DE FIN"));
  EXPECT_TRUE(c.seen("¡ DECLARACIÓN CON ERRORES: NO SE GRABA EL FICHERO !"));
  EXPECT_FALSE(fs::exists(c.file));
  EXPECT_EQ(c.status(), "+ + + ") << "not asked to mark it printed";
  EXPECT_EQ(c.term.pending(), 0u);
}

TEST(CheckBeforeFiling, WarningsOnlyAskWhetherToGoOn) {
  Checked c;
  c.mend();
  c.term.record_screens(true);
  // "-" at "¿ CONTINUAR ?": nothing written, nothing marked.
  c.type(" ").keys({key::kEnter}).type("-");
  review::INTDIREC(c.ctx, "P ");
  EXPECT_TRUE(c.seen("AVISO ADM  PÁG. 2  SIN ADMINISTRADORES"));
  EXPECT_TRUE(c.seen("AVISO CNAE PÁG. 1  SIN CÓDIGO DE ACTIVIDAD (CNAE)"));
  EXPECT_TRUE(c.seen("0 ERRORES, 3 AVISOS"));
  EXPECT_TRUE(c.seen("¿ CONTINUAR ?"));
  EXPECT_FALSE(c.seen("ERROR "));
  EXPECT_FALSE(fs::exists(c.file));
  EXPECT_EQ(c.status(), "+ + + ");
  EXPECT_EQ(c.term.pending(), 0u);

  // "+": the file is written, then the return is marked as not printed.
  c.type(" ").keys({key::kEnter}).type("+").type("-");
  review::INTDIREC(c.ctx, "P ");
  EXPECT_TRUE(fs::exists(c.file));
  EXPECT_EQ(c.status(), "- + + ");
  EXPECT_EQ(c.term.pending(), 0u);
}

TEST(CheckBeforeFiling, ACleanCompanyIsWrittenWithoutAWord) {
  Checked c;
  c.clean();
  c.term.record_screens(true);
  c.type(" ").type("+");
  try { review::INTDIREC(c.ctx, "P "); } catch (...) { printf("%s\n", c.term.screens().back().c_str()); }
  EXPECT_FALSE(c.seen("COMPROBAR DECLARACIÓN"));
  EXPECT_TRUE(fs::exists(c.file));
  EXPECT_EQ(c.status(), "+ + + ");
  EXPECT_EQ(c.term.pending(), 0u);
}

TEST(CheckView, TheReviewShowsTheFindingsOrSaysThereAreNone) {
  Checked c;
  c.mend();
  // "C " from the review menu: the findings, a key, then "-" leaves the menu.
  c.type("C ").keys({key::kEnter}).type("-");
  c.term.record_screens(true);
  review::VISUASOC(c.ctx);
  EXPECT_TRUE(c.seen("[C ] Comprobar Declaración"));
  EXPECT_TRUE(c.seen("AVISO DOM  DOMICILIO FISCAL INCOMPLETO (VÍA O MUNICIPIO EN BLANCO)"));
  EXPECT_TRUE(c.seen("0 ERRORES, 3 AVISOS"));
  EXPECT_EQ(c.term.pending(), 0u);

  Checked clean;
  clean.clean();
  clean.type("C ").keys({key::kEnter}).type("-");
  clean.term.record_screens(true);
  review::VISUASOC(clean.ctx);
  EXPECT_TRUE(clean.seen("SIN ERRORES NI AVISOS: LA DECLARACIÓN PUEDE PRESENTARSE"));
  EXPECT_FALSE(clean.seen("AVISO "));
  EXPECT_EQ(clean.term.pending(), 0u);
}

// Printed into the review text file (Windows code page) and opened in the viewer.
TEST(CheckView, TheFindingsIntoTheTextFile) {
  Checked c;
  c.mend();
  c.ctx.folder = c.folder.dir.string();
  c.ctx.mem["MMEMIMPWIN"] = std::string("+");
  ::setenv("DORVANE_VISOR", "true", 1);
  c.type("+").type("C ").type("-");
  review::VISUASOC(c.ctx);
  ::unsetenv("DORVANE_VISOR");
  std::ifstream in(c.folder.dir / "VISSOCIE.TXT", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(file.find("COMPROBAR DECLARACI\xD3N"), std::string::npos) << file;
  EXPECT_NE(file.find("AVISO ADM  P\xC1G. 2  SIN ADMINISTRADORES"), std::string::npos) << file;
  EXPECT_NE(file.find("0 ERRORES, 3 AVISOS"), std::string::npos) << file;
  EXPECT_EQ(c.term.pending(), 0u);
}

// Many findings run over several screens: a key between them, End leaves.
TEST(CheckView, LongListsGoScreenByScreen) {
  Checked c;
  std::vector<output::ret::Finding> many;
  for (int i = 1; i <= 25; ++i)
    many.push_back({"NIFL", output::ret::Severity::Error, "2 ", "", "NIF NO VALIDO EN SOCIOS: " + std::to_string(i)});
  // Rows 3 to 21: the title and the first 18; a key; then the rest from row 3.
  c.keys({key::kEnter, key::kEnter});
  c.term.record_screens(true);
  review::Lines lines;
  review::show_findings(c.ctx, lines, many);
  EXPECT_TRUE(c.seen("SOCIOS: 18 "));
  EXPECT_TRUE(c.seen("SOCIOS: 25 "));
  for (const std::string& screen : c.term.screens())
    EXPECT_FALSE(screen.find("SOCIOS: 1 ") != std::string::npos && screen.find("SOCIOS: 19 ") != std::string::npos);
  EXPECT_TRUE(c.seen("25 ERRORES, 0 AVISOS"));
  EXPECT_EQ(c.term.pending(), 0u);
  c.keys({key::kEnd});
  review::Lines ended;
  review::show_findings(c.ctx, ended, many);
  EXPECT_TRUE(ended.ended);
  EXPECT_EQ(c.term.pending(), 0u);
}

}  // namespace
