// The review menu of the annual accounts: the pages offered by the sections the company has,
// all of them on paper into the review text file, and the way to the deposit.

#include "review/accounts/accounts.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "review/accounts/deposit_fixture.h"

namespace {

using testing_accounts_output::DepositDesk;
using testing_accounts_output::read_file;
namespace fs = std::filesystem;

// The menu's row of a page, as drawn: the mark at column 16, the text from 17.
std::string item(DepositDesk& d, int row) { return d.at(row, 16, 34); }

TEST(AccountsMenu, TheReportAndTheCertificateOnlyWhenTheyExist) {
  DepositDesk d(false);
  // "I" and "C" refused (the warning each), then "-".
  d.type("I").type("C").type("-");
  int before = d.term.bells();
  review::accounts::VISUACUE(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_GE(d.term.bells() - before, 2 + 1) << "two refusals and the prompt's own signal";
  EXPECT_EQ(item(d, 6), "»[1] Balance                      ");
  EXPECT_EQ(item(d, 10), " [I] Informe de Gestión           ");
  EXPECT_EQ(item(d, 11), " [C] Certificación de Junta       ");
  EXPECT_EQ(item(d, 12), "»[R] Relación de Administradores  ");
  EXPECT_EQ(item(d, 16), " [S] Depósito Digital: Soporte    ");

  // With both sections the two are marked.
  ASSERT_TRUE(d.ctx.sections().write_list(DepositDesk::kCompany, "IG", {"INFORME"}, true));
  ASSERT_TRUE(d.ctx.sections().write_list(DepositDesk::kCompany, "CJ", {"5MADRID"}, true));
  d.type("-");
  review::accounts::VISUACUE(d.ctx);
  EXPECT_EQ(item(d, 10), "»[I] Informe de Gestión           ");
  EXPECT_EQ(item(d, 11), "»[C] Certificación de Junta       ");
}

TEST(AccountsMenu, AllPagesOnPaperIntoTheTextFile) {
  DepositDesk d;
  d.ctx.mem["MMEMIMPWIN"] = std::string("+");
  d.term.record_screens(true);
  // Printer mode, "0", the presentation "1", then "-": pages 1, 2, 3, M, I, C and R.
  d.type("+").type("0").type("1").type("-");
  review::accounts::VISUACUE(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_TRUE(d.shown(" 1.9.- CUENTAS VISUALIZAR POR IMPRESORA "));
  EXPECT_TRUE(d.shown("PRESENTACION  [ ]  [1] Soporte Digital / [2] Telemática"));
  const std::string file = read_file(d.folder.dir / "VISSOCIE.TXT");
  std::size_t pages = 0;
  // The name goes into the file in the Windows code page: only its start is looked for.
  const std::string heading = "Empresa :   7 PE";
  for (std::size_t at = file.find(heading); at != std::string::npos; at = file.find(heading, at + 1)) ++pages;
  EXPECT_EQ(pages, 7u);
  EXPECT_NE(file.find("TOTAL ACTIVO (A + B)"), std::string::npos);
  EXPECT_NE(file.find("D) RESULTADO DEL EJERCICIO (C + 20)"), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 79), std::string(79, '-'));
}

TEST(AccountsMenu, AllPagesWithoutReportAndCertificate) {
  DepositDesk d(false);
  d.ctx.mem["MMEMIMPWIN"] = std::string("+");
  d.type("+").type("0").type("1").type("-");
  review::accounts::VISUACUE(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u);
  // Pages 1, 2, 3, M and R.
  const std::string file = read_file(d.folder.dir / "VISSOCIE.TXT");
  std::size_t pages = 0;
  for (std::size_t at = file.find("Empresa :   7 PE"); at != std::string::npos; at = file.find("Empresa :   7 PE", at + 1))
    ++pages;
  EXPECT_EQ(pages, 5u);
}

TEST(AccountsMenu, TheDepositReturnsStraightToTheDeclarationMenu) {
  DepositDesk d;
  d.term.record_screens(true);
  // "T": the telematic deposit; not continued, marked as printed; no "-" for the menu.
  d.type("T").type("-").type("+");
  review::accounts::VISUACUE(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_TRUE(d.shown(" 1.9.T.- DEPOSITO DIGITAL: TELEMATICO "));
  EXPECT_EQ(d.status(), "+ + + ");
  EXPECT_EQ(d.reservation(), "R ");
}

}  // namespace
