/*
 * Tests F_RENTA, the company prompt: a number picks a company from the EMPRE register, marks it "R
 * " in CARACTER, shows it on row 1 and loads its data, while '+', '-' and '.' end or redirect the
 * prompt. Station opens every table of a Folder, so two Stations on one Folder act as two
 * workstations sharing the same files and marks. Keys are queued before F_RENTA is called, and it
 * returns the key that ended the prompt. The Search fixture fills the register so that number
 * order and name order differ, which lets the list tests check paging and ordering.
 */
#include "shell/company_prompt.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "shell/screen_fixture.h"
#include "store/tables_fixture.h"

namespace {

using testing_screen::Screen;
using testing_tables::Folder;
using store::Values;
namespace key = console::key;

// Callback handed to addrec; it answers false whatever value it gets.
bool no_wait(double) { return false; }

struct Station : Screen {
  explicit Station(const Folder& f) {
    testing_tables::open_all(ctx.db, f);
    // Makes EMPRE the current table before any prompt runs; the result is discarded on purpose.
    static_cast<void>(ctx.db.select("EMPRE"));
    // This message is what the prompt line shows, which is why later screens are searched for "(+)
    // Alta".
    ctx.MMENSAJE = "(+) Alta ";
    ctx.MOPCION = "1";
  }
  // The record is unlocked only after all three fields are written. A failed ASSERT returns from
  // this helper alone, not from the test.
  void add(int number, const char* name, const char* mark = "  ") {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    ASSERT_TRUE(xbase::addrec(e, 0, no_wait));
    ASSERT_TRUE(e.put("NUMERO", value::Value(number)));
    ASSERT_TRUE(e.put("NOMBRE", value::Value(name)));
    ASSERT_TRUE(e.put("CARACTER", value::Value(mark)));
    ASSERT_TRUE(e.unlock());
  }
  // Seeks by number through the register index and returns the two-character mark: "  " free, "R "
  // reserved.
  std::string mark(int number) {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    EXPECT_TRUE(e.seek(static_cast<double>(number)));
    return e.get("CARACTER").text();
  }
};

TEST(Register, ChoosingACompanyReservesShowsAndLoadsIt) {
  Folder f;
  Station s(f);
  s.add(7, "ALFA, S.A.");
  s.add(12, "BETA, S.L.");
  Values b(21, 0.0);
  b[0] = 500;
  // Company 12 gets a first value of 500, so the load can be checked through A_ACTI1[0] below.
  ASSERT_TRUE(s.ctx.sections().write_data(12, "B ", {b, Values(33, 0.0), Values(21, 0.0), Values(33, 0.0)}));
  s.type("12").keys({key::kEnter});
  EXPECT_EQ(shell::F_RENTA(s.ctx), "1");
  EXPECT_EQ(s.mark(12), "R ");
  EXPECT_EQ(s.row(1), "    Empresa    :  12 BETA, S.L.");
  EXPECT_EQ(s.ctx.ws.A_ACTI1[0], 500);
  EXPECT_EQ(s.ctx.MMENSAJE, "");
  // Clearing the reservation puts the mark back to blanks.
  ASSERT_TRUE(shell::clear_reservation(s.ctx));
  EXPECT_EQ(s.mark(12), "  ");

  // The prompt offers the last company; "-" leaves and blanks the company line.
  s.term.record_screens(true);
  // Only '-' is typed: the prompt must offer 12, the last company, then leave and reset MNUMERO to
  // 0.
  s.type("-");
  EXPECT_EQ(shell::F_RENTA(s.ctx), "-");
  EXPECT_NE(s.term.screens().back().find(" 12  (.) Buscar"), std::string::npos) << s.term.screens().back();
  EXPECT_EQ(s.row(1), "");
  EXPECT_EQ(s.ctx.MNUMERO, 0);
}

TEST(Register, UnknownNumbersAndTheNewCompanyKey) {
  Folder f;
  Station s(f);
  s.add(7, "ALFA, S.A.");
  s.term.record_screens(true);
  // 8 is unknown, so the prompt tells "NO EXISTE" and waits again; '+' then ends it with MNUMERO
  // at 999.
  s.type("8").keys({key::kEnter}).type("+");
  EXPECT_EQ(shell::F_RENTA(s.ctx), "+");
  EXPECT_EQ(s.ctx.MNUMERO, 999);
  EXPECT_NE(s.term.screens().back().find("(+) Alta  ¡ NO EXISTE !"), std::string::npos);

  s.ctx.MMENSAJE = " ELIJA LA EMPRESA DE TRABAJO";
  // 9 is unknown and 0 is refused by the exit check. Each refusal rings, so at least four bells
  // are expected.
  s.type("9").keys({key::kEnter}).type("0").keys({key::kEnter}).type("-");
  EXPECT_EQ(shell::F_RENTA(s.ctx), "-");
  EXPECT_NE(s.term.screens().back().find(" ¡ NO EXISTE !"), std::string::npos);
  EXPECT_GE(s.term.bells(), 4) << "0 is refused by the exit check";
}

TEST(Register, ADamagedIndexIsToldNeverTakenForAMissingCompany) {
  Folder f;
  {
    Station first(f);
    first.add(7, "ALFA, S.A.");
  }
  // The register index's root page overwritten: a seek of 7 fails.
  {
    std::FILE* ndx = std::fopen(f.path("SOCEMPRE.NDX").c_str(), "r+b");
    ASSERT_NE(ndx, nullptr);
    // 1024 bytes of 0xFF are written from offset 1024 of the index file.
    std::fseek(ndx, 1024, SEEK_SET);
    const std::string junk(1024, '\xFF');
    std::fwrite(junk.data(), 1, junk.size(), ndx);
    std::fclose(ndx);
  }
  Station s(f);
  s.term.record_screens(true);
  // After the failed seek, the space answers the notice and '-' leaves. The queue must end empty
  // and no screen may say "NO EXISTE".
  s.type("7").keys({key::kEnter}).type(" ").type("-");
  EXPECT_EQ(shell::F_RENTA(s.ctx), "-");
  bool told = false;
  for (const std::string& screen : s.term.screens()) {
    EXPECT_EQ(screen.find("NO EXISTE"), std::string::npos);
    told = told || (screen.find("NO SE PUEDE LEER EL REGISTRO DE EMPRESAS") != std::string::npos &&
                    screen.find("Restaurar Indices") != std::string::npos);
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(s.term.pending(), 0u);
}

TEST(Register, AReservedCompanyIsRefusedUntilItsWorkstationLeaves) {
  Folder f;
  // Both Stations share one Folder, so a's reservation is visible to b.
  Station a(f), b(f);
  a.add(7, "ALFA, S.A.");
  a.type("7").keys({key::kEnter});
  ASSERT_EQ(shell::F_RENTA(a.ctx), "1");

  b.ctx.MMENSAJE = " ELIJA LA EMPRESA DE TRABAJO";
  b.term.record_screens(true);
  // The second Enter answers the explanation of the mark before '-' leaves.
  b.type("7").keys({key::kEnter, key::kEnter}).type("-");
  EXPECT_EQ(shell::F_RENTA(b.ctx), "-");
  EXPECT_NE(b.term.screens().back().find(" ¡ EMPRESA RESERVADA !"), std::string::npos);
  // The mark is told with the way to clear one that no workstation uses.
  bool told = false;
  for (const auto& screen : b.term.screens())
    told |= screen.find("¡ RESERVADA ! Si ningún puesto la usa: menú [3], [1] Restaurar Indices") != std::string::npos;
  EXPECT_TRUE(told);
  // The prompt written again after it, shorter, leaves nothing of it on the line.
  const std::string& last = b.term.screens().back();
  const std::string refused = "¡ EMPRESA RESERVADA !";
  const std::size_t at = last.find(refused);
  ASSERT_NE(at, std::string::npos);
  // The text from the end of the refusal to the end of its line must be only spaces.
  const std::string after = last.substr(at + refused.size(), last.find('\n', at) - at - refused.size());
  EXPECT_EQ(after.find_first_not_of(' '), std::string::npos) << after;

  // Once a clears its mark, b takes company 7 and writes its own "R ".
  ASSERT_TRUE(shell::clear_reservation(a.ctx));
  b.type("7").keys({key::kEnter});
  EXPECT_EQ(shell::F_RENTA(b.ctx), "1");
  EXPECT_EQ(b.mark(7), "R ");
}

TEST(Register, ALockedRecordOrAMarkLeftByACrashIsRefused) {
  Folder f;
  Station a(f), b(f);
  a.add(7, "ALFA, S.A.");
  // A mark with no live workstation behind it must be refused like a held record lock.
  a.add(8, "GAMMA", "R ");  // left by a workstation that stopped
  xbase::Table& held = *a.ctx.db.alias("EMPRE");
  ASSERT_TRUE(held.seek(7.0));
  // a holds the record lock on 7 while b tries it.
  ASSERT_TRUE(held.lock_record());
  b.term.record_screens(true);
  b.type("7").keys({key::kEnter}).type("8").keys({key::kEnter, key::kEnter}).type("-");
  EXPECT_EQ(shell::F_RENTA(b.ctx), "-");
  int refusals = 0;
  for (const auto& screen : b.term.screens())
    if (screen.find("(+) Alta  ¡ RESERVADA !") != std::string::npos) ++refusals;
  EXPECT_GE(refusals, 2);
  EXPECT_EQ(b.mark(7), "  ") << "nothing written to a company that was refused";
}

struct Search : ::testing::Test {
  Folder f;
  Station s{f};
  // Added from 10 down to 3: ABC UNO 10, ZETA 9, ABC DOS 8, ABD 7, ABC TRES 6, ABC CUATRO 5, ABC
  // CINCO 4, ABC SEIS 3.
  void SetUp() override {
    // Numbers in another order than the names, so that the list shows number order.
    const char* names[] = {"ABC UNO", "ZETA", "ABC DOS", "ABD", "ABC TRES", "ABC CUATRO", "ABC CINCO", "ABC SEIS"};
    int number = 10;
    for (const char* n : names) s.add(number--, n);
  }
  std::string list_row(int r) { return s.row(r).substr(0, 78); }
};

TEST_F(Search, ListsMatchesInNumberOrderFiveAPage) {
  s.term.record_screens(true);
  // The lower-case "abc" is expected to match the upper-case names. It does so six times (3, 4, 5,
  // 6, 8, 10), so the first page holds five and the second holds only 10.
  s.type(".").type("abc").keys({key::kEnter}).type(" ");  // search, then the second page
  s.type("5").keys({key::kEnter});                         // the list closes at the next answer
  EXPECT_EQ(shell::F_RENTA(s.ctx), "1");
  const auto& screens = s.term.screens();
  std::size_t first_page = 0;
  for (std::size_t i = 0; i < screens.size(); ++i)
    if (screens[i].find("¿ CONTINUAR ?") != std::string::npos) { first_page = i; break; }
  ASSERT_GT(first_page, 0u);

  const std::string& page = screens[first_page];
  for (const char* shown : {"   3  ABC SEIS", "   4  ABC CINCO", "   5  ABC CUATRO", "   6  ABC TRES", "   8  ABC DOS"})
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  EXPECT_EQ(page.find("ABD"), std::string::npos);
  EXPECT_LT(page.find("ABC SEIS"), page.find("ABC DOS"));
  // The second page, shown while the prompt asks again.
  const std::string& second = screens[first_page + 1];
  EXPECT_NE(second.find("  10  ABC UNO"), std::string::npos) << second;
  EXPECT_EQ(second.find("ABC SEIS"), std::string::npos);
  EXPECT_NE(second.find("LOCALIZACION DE EMPRESAS"), std::string::npos);
  EXPECT_NE(second.find("(+) Alta"), std::string::npos) << "the new-company hint stays";
  EXPECT_TRUE(s.ctx.A_VENTANA.empty()) << "the next answer closed the list";
  EXPECT_EQ(s.row(1), "    Empresa    :   5 ABC CUATRO");
}

TEST_F(Search, AnEmptyTextListsEveryCompanyAndMinusStopsTheList) {
  s.term.record_screens(true);
  // The first '-' stops the list and the second ends the prompt. The first page of all eight is
  // numbers 3 to 7.
  s.type(".").keys({key::kEnter}).type("-").type("-");
  EXPECT_EQ(shell::F_RENTA(s.ctx), "-");
  bool all_first_five = false;
  for (const auto& screen : s.term.screens())
    if (screen.find("   3  ABC SEIS") != std::string::npos && screen.find("   7  ABD") != std::string::npos)
      all_first_five = true;
  EXPECT_TRUE(all_first_five);
}

TEST_F(Search, ExactlyFiveMatchesThenABlankShowsNoMore) {
  s.add(20, "QUINTA 1");
  s.add(21, "QUINTA 2");
  s.add(22, "QUINTA 3");
  s.add(23, "QUINTA 4");
  s.add(24, "QUINTA 5");
  s.term.record_screens(true);
  // Five matches fill the first page exactly, so the space asking for more finds none.
  s.type(".").type("QUINTA").keys({key::kEnter}).type(" ").type("-");
  EXPECT_EQ(shell::F_RENTA(s.ctx), "-");
  const std::string& last = s.term.screens().back();
  EXPECT_NE(last.find("¡ NO HAY EMPRESAS !"), std::string::npos) << last;
  EXPECT_EQ(last.find("QUINTA 1"), std::string::npos);
}

TEST_F(Search, EscapeInTheSearchFieldClosesTheWindow) {
  s.term.record_screens(true);
  s.type(".").keys({key::kEscape}).type("-");
  EXPECT_EQ(shell::F_RENTA(s.ctx), "-");
  EXPECT_EQ(s.term.screens().back().find("LOCALIZACION"), std::string::npos);
  EXPECT_TRUE(s.ctx.A_VENTANA.empty());
}

TEST_F(Search, ARecordWithoutANumberIsNoCompany) {
  // An append cut off before its first write leaves a blank register record: the search by an
  // empty text lists the eight companies and never a company 0.
  xbase::Table& e = *s.ctx.db.alias("EMPRE");
  ASSERT_TRUE(xbase::addrec(e, 0, no_wait));
  ASSERT_TRUE(e.unlock());
  s.term.record_screens(true);
  // The space moves to the second page, where a blank record would show after companies 8 to 10.
  s.type(".").keys({key::kEnter}).type(" ").type("-");
  EXPECT_EQ(shell::F_RENTA(s.ctx), "-");
  for (const auto& screen : s.term.screens()) EXPECT_EQ(screen.find("║    0  "), std::string::npos) << screen;
}

}  // namespace
