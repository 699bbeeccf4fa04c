// The deposit step: the deposit made by the registry's program is required, the XML replaces
// its file, the notes and the certificate go into their text files, and the accounts are
// marked while the company stays reserved. The files of the hostile company are compared
// byte for byte with tests/output/accounts/golden (see the README there).

#include "review/accounts/accounts.h"
#include "review/accounts/deposit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "review/accounts/deposit_fixture.h"
#include "store/xbase/files.h"
#include "console/keys.h"
#include "output/accounts/xml.h"

namespace {

using testing_accounts_output::DepositDesk;
using testing_accounts_output::read_file;
namespace fs = std::filesystem;

fs::path golden(const std::string& name) {
  const char* root = std::getenv("DORVANE_SOURCE");
  const fs::path dir = root ? fs::path(root) : fs::path(__FILE__).parent_path() / ".." / ".." / "..";
  return dir / "tests" / "output" / "accounts" / "golden" / name;
}

TEST(DepositStep, WithoutTheRegistrysDepositNothingIsWrittenNorMarked) {
  DepositDesk d;
  d.term.record_screens(true);
  // Continue; the message waits for a key.
  d.type(" ").type("x");
  review::accounts::DEPOSDIG(d.ctx, '1');
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_TRUE(d.shown(" 1.9.S.- DEPOSITO DIGITAL: SOPORTE "));
  EXPECT_TRUE(d.shown("¡ ATENCION ! Se pasará a la carpeta \\D2_2022\\007"));
  EXPECT_TRUE(d.shown("MEM22007.TXT y podrá ser adjuntada como Documento"));
  EXPECT_TRUE(d.shown("ESTADO DE IMPRESION : IMPRESA  "));
  EXPECT_TRUE(d.shown("¡ NO ESTA CREADO EL DEPOSITO EN LA CARPETA \\D2_2022 !"));
  EXPECT_FALSE(d.shown("¿ MARCAR COMO IMPRESA"));
  EXPECT_FALSE(fs::exists(d.deposit.parent_path()));
  EXPECT_FALSE(fs::exists(d.notes));
  EXPECT_FALSE(fs::exists(d.certificate));
  EXPECT_EQ(d.status(), "+ + + ");
}

TEST(DepositStep, TheFilesOfTheStoredCompanyAreTheGoldenOnes) {
  DepositDesk d;
  // The XML of the stored company is the one built from the company in memory.
  const review::accounts::DepositFiles files = review::accounts::deposit_files(d.ctx, '2');
  EXPECT_EQ(files.xml, read_file(golden("DEPOSITO.XML")));
  const std::pair<const std::string*, const char*> texts[] = {{&files.notes, "MEM22007.TXT"},
                                                              {&files.certificate, "CER22007.TXT"}};
  for (const auto& [bytes, name] : texts) {
    if (std::getenv("DORVANE_WRITE_GOLDEN")) {
      std::ofstream(golden(name), std::ios::binary) << *bytes;
      continue;
    }
    EXPECT_EQ(*bytes, read_file(golden(name))) << name;
  }
}

TEST(DepositStep, TheThreeFilesWrittenTheAccountsMarkedTheCompanyStillReserved) {
  DepositDesk d(true, true);
  fs::create_directories(d.deposit.parent_path());
  std::ofstream(d.deposit) << "<Esquema/>";
  const review::accounts::DepositFiles files = review::accounts::deposit_files(d.ctx, '2');
  EXPECT_EQ(files.xml, output::accounts::CUEN_XML(testing_accounts_output::clean_deposit_company(),
                                                  testing_accounts_output::hostile_presenter()));
  d.term.record_screens(true);
  // Continue; then "-": the accounts marked as not printed.
  d.type(" ").type("-");
  review::accounts::DEPOSDIG(d.ctx, '2');
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_FALSE(d.shown("COMPROBANDO"));
  EXPECT_EQ(read_file(d.deposit), files.xml);
  EXPECT_FALSE(fs::exists(d.deposit.string() + ".tmp"));
  EXPECT_EQ(read_file(d.notes), files.notes);
  EXPECT_EQ(read_file(d.certificate), files.certificate);
  // ESTADO kept, CUENTA and MEMORIA "- "; the reservation left for the declaration menu.
  EXPECT_EQ(d.status(), "+ - - ");
  EXPECT_EQ(d.reservation(), "R ");
  EXPECT_EQ(d.ctx.MOPCION, "-");
}

// The hostile company's accounts do not balance, among other errors: the list is shown and
// nothing is written nor marked.
TEST(DepositStep, AccountsWithErrorsAreShownAndNothingIsWrittenNorMarked) {
  DepositDesk d;
  fs::create_directories(d.deposit.parent_path());
  std::ofstream(d.deposit) << "<Esquema/>";
  d.term.record_screens(true);
  // Continue; End closes the list; a key after the message.
  d.type(" ").keys({console::key::kEnd, console::key::kEnter});
  review::accounts::DEPOSDIG(d.ctx, '1');
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_TRUE(d.shown("COMPROBAR DECLARACIÓN"));
  EXPECT_TRUE(d.shown("ERROR NIF  PÁG. 1  NIF DE LA ENTIDAD NO VÁLIDO: B28000001"));
  EXPECT_TRUE(d.shown("¡ DECLARACIÓN CON ERRORES: NO SE GRABA EL DEPÓSITO !"));
  EXPECT_FALSE(d.shown("¿ MARCAR COMO IMPRESA"));
  EXPECT_EQ(read_file(d.deposit), "<Esquema/>");
  EXPECT_FALSE(fs::exists(d.notes));
  EXPECT_FALSE(fs::exists(d.certificate));
  EXPECT_EQ(d.status(), "+ + + ");
}

// Warnings only: the list, then "¿ CONTINUAR ?"; "-" writes nothing, "+" writes the files.
TEST(DepositStep, WarningsAreTheUsersToAccept) {
  for (const bool go_on : {false, true}) {
    DepositDesk d(false, true);
    fs::create_directories(d.deposit.parent_path());
    std::ofstream(d.deposit) << "<Cabecera>\r\n<CIF>B28000008</CIF>";
    d.term.record_screens(true);
    // Continue; End closes the list; the answer; then whether to mark, when it is asked.
    d.type(" ").keys({console::key::kEnd}).type(go_on ? "+" : "-");
    if (go_on) d.type("-");
    review::accounts::DEPOSDIG(d.ctx, '1');
    EXPECT_EQ(d.term.pending(), 0u) << go_on;
    // Without the management report and the certificate (the desk's company without them).
    EXPECT_TRUE(d.shown("AVISO INF  SIN INFORME DE GESTIÓN")) << go_on;
    EXPECT_TRUE(d.shown("AVISO CER  SIN CERTIFICACIÓN DE LA JUNTA (MODELO EN BLANCO)")) << go_on;
    EXPECT_TRUE(d.shown("0 ERRORES, 2 AVISOS")) << go_on;
    EXPECT_EQ(d.shown("¿ MARCAR COMO IMPRESA"), go_on);
    EXPECT_EQ(fs::exists(d.notes), go_on);
    EXPECT_EQ(read_file(d.deposit) != "<Cabecera>\r\n<CIF>B28000008</CIF>", go_on);
    EXPECT_EQ(d.status(), go_on ? "+ - - " : "+ + + ");
  }
}

TEST(DepositStep, NotContinuingWritesNothingButStillAsksToMark) {
  DepositDesk d;
  fs::create_directories(d.deposit.parent_path());
  std::ofstream(d.deposit) << "<Esquema/>";
  d.type("-").type("-");
  review::accounts::DEPOSDIG(d.ctx, '1');
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_EQ(read_file(d.deposit), "<Esquema/>");
  EXPECT_FALSE(fs::exists(d.notes));
  EXPECT_EQ(d.status(), "+ - - ");
  EXPECT_EQ(d.reservation(), "R ");
}

TEST(DepositStep, AFileThatCannotBeWrittenIsToldByItsPathAndNothingIsMarked) {
  DepositDesk d(true, true);
  fs::create_directories(d.deposit.parent_path());
  std::ofstream(d.deposit) << "<Esquema/>";
  // Every temporary name the writer could take next is taken by a folder: the XML cannot be
  // written. A first temporary file shows where the writer's count of names stands.
  std::string probe;
  const int fd = xbase::create_temporary(d.deposit.string(), probe);
  ASSERT_GE(fd, 0);
  ::close(fd);
  fs::remove(probe);
  const std::string stem = d.deposit.string() + "." + std::to_string(::getpid()) + ".";
  ASSERT_EQ(probe.rfind(stem, 0), 0u) << probe;
  const int next = std::stoi(probe.substr(stem.size())) + 1;
  for (int n = next; n < next + 200; ++n) fs::create_directories(stem + std::to_string(n) + ".tmp");
  d.term.record_screens(true);
  // Continue; the failure offers a retry: "-" gives up.
  d.type(" ").type("-");
  review::accounts::DEPOSDIG(d.ctx, '1');
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_TRUE(d.shown("NO SE PUEDE GRABAR EL FICHERO"));
  EXPECT_TRUE(d.shown("DEPOSITO.XML"));
  EXPECT_EQ(read_file(d.deposit), "<Esquema/>");
  EXPECT_FALSE(d.shown("¿ MARCAR COMO IMPRESA"));
  EXPECT_EQ(d.status(), "+ + + ");
}

}  // namespace
