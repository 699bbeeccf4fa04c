#include "review/internet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "entry/accounts_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_accounts::Desk;

// The page table with every page built as one character, so that the whole file can be
// written whatever pages the program still lacks.
std::vector<output::ret::Page> one_character_pages() {
  std::vector<output::ret::Page> table = output::ret::pages();
  for (output::ret::Page& p : table) {
    p.body_length = 1;
    p.generate = [](const output::ret::Company&, output::ret::Sheets&, output::ret::FieldWriter& w) { w.raw("X"); };
  }
  return table;
}

struct Review : Desk {
  fs::path root = folder.dir / "root";
  fs::path file = root / "AEAT" / "200" / "20022007.SOC";
  Review() {
    ctx.drive_root = root.string();
    ctx.MPANTAMENU = con.save(0, 0, 24, 79);
    fs::create_directories(root);
  }
  std::string written() {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST(InternetFileScreen, AFaultOfTheProgramIsToldAndNothingIsWritten) {
  Review r;
  fs::create_directories(r.file.parent_path());
  r.term.record_screens(true);
  r.type(" ").keys({console::key::kEnter});
  review::INTDIREC(r.ctx, "P ", std::vector<output::ret::Page>(1, output::ret::pages().front()));
  bool told = false;
  for (const std::string& screen : r.term.screens())
    told = told || (screen.find("NO SE PUEDE PREPARAR EL FICHERO") != std::string::npos &&
                    screen.find("lista de páginas nombra una página desconocida") != std::string::npos);
  EXPECT_TRUE(told);
  EXPECT_FALSE(fs::exists(r.file));
  EXPECT_EQ(r.status(), "+ + + ") << "the return's state untouched, no question to mark it";
  EXPECT_EQ(r.term.pending(), 0u);
}

TEST(InternetFileScreen, AMissingFolderIsToldAndOfferedAgain) {
  Review r;
  const auto table = one_character_pages();
  // The folder is missing: which folder to create and where it is, "¿ REINTENTAR ?"; "+" tries
  // again and fails again; "-" gives up: no file, no question to mark the return, its state
  // untouched.
  r.term.record_screens(true);
  r.type(" ").type("+").type("-");
  review::INTDIREC(r.ctx, "P ", table);
  EXPECT_FALSE(fs::exists(r.file));
  EXPECT_EQ(r.status(), "+ + + ");
  EXPECT_EQ(r.term.pending(), 0u);
  int asked = 0;
  for (const std::string& screen : r.term.screens())
    if (screen.find("¿ REINTENTAR ?") != std::string::npos &&
        screen.find("NO EXISTE LA CARPETA \\AEAT\\200 EN LA RAÍZ DE LA UNIDAD:") != std::string::npos &&
        screen.find("Cree la carpeta AEAT y dentro de ella la carpeta 200") != std::string::npos)
      ++asked;
  EXPECT_EQ(asked, 2);

  // With the folder there, the file is written; then the return is marked as not printed.
  fs::create_directories(r.file.parent_path());
  r.type(" ").type("-");
  review::INTDIREC(r.ctx, "E ", table);
  const std::string file = r.written();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.substr(0, 17), "<T200020220A0000>");
  EXPECT_EQ(file.substr(file.size() - 18), "</T200020220A0000>");
  EXPECT_EQ(file.find_first_of("\r\n\x1A"), std::string::npos);
  EXPECT_NE(file.find("<T20010000> X"), std::string::npos) << "the list with the statement of changes in equity";
  EXPECT_EQ(r.status(), "- + + ");
}

}  // namespace

namespace {

using testing_accounts::Values;
using testing_accounts::record;

TEST(InternetFileScreen, TheCompanyIsLoadedFromItsStoredSections) {
  Desk d;
  // Another company's sections around it must not be taken.
  ASSERT_TRUE(d.ctx.sections().write_data(6, "L5", {record({{19, 6.00}})}));
  ASSERT_TRUE(d.ctx.sections().write_data(8, "L5", {record({{19, 8.00}})}));
  d.write("L5", {record({{19, 1234.567}, {20, -1.00}})});
  d.write("EC", {record({{1, 1}}), record({{1, 2}}), record({{1, 3}}), record({{1, 4}})});
  ASSERT_TRUE(d.ctx.sections().write_list(7, "I4", {"PRIMERO", "", "SEGUNDO", "LIBRE"}, true));
  ASSERT_TRUE(d.ctx.sections().write_text(7, "BA", {"9121000418450200051332"}));
  d.ctx.ws.A_ACTI1[0] = 50.00;
  const output::ret::Company c = output::ret::load_company(d.ctx.db, static_cast<std::uint32_t>(d.ctx.MREGISLIS), d.ctx.ws);
  EXPECT_EQ(c.number, 7);
  EXPECT_EQ(text::trim(c.field("NOMBRE")), "ALFA, S.L.");
  EXPECT_EQ(c.value("L5", 19), 1234.57) << "rounded to cents as read";
  EXPECT_EQ(c.value("L5", 20), -1.00);
  EXPECT_EQ(c.value("EC", 1, 4), 4);
  EXPECT_EQ(c.value("L1", 1), 0) << "a missing section reads zeros";
  ASSERT_EQ(c.records("I4").size(), 4u);
  EXPECT_EQ(c.text("I4", 1, 7, 3), "SEGUNDO");
  EXPECT_EQ(c.text("BA", 1, 2), "91");
  EXPECT_TRUE(c.has_text("BA"));
  EXPECT_FALSE(c.has_data("L1"));
  EXPECT_EQ(c.ws.A_ACTI1[0], 50.00);
}

}  // namespace
