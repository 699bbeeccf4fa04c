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

TEST(DepositStep, TheThreeFilesWrittenTheAccountsMarkedTheCompanyStillReserved) {
  DepositDesk d;
  fs::create_directories(d.deposit.parent_path());
  std::ofstream(d.deposit) << "<Esquema/>";
  // Continue; then "-": the accounts marked as not printed.
  d.type(" ").type("-");
  review::accounts::DEPOSDIG(d.ctx, '2');
  EXPECT_EQ(d.term.pending(), 0u);
  // The XML of the stored company is the one built from the company in memory.
  const std::string xml = read_file(d.deposit);
  EXPECT_EQ(xml, read_file(golden("DEPOSITO.XML")));
  EXPECT_FALSE(fs::exists(d.deposit.string() + ".tmp"));
  const std::pair<fs::path, const char*> texts[] = {{d.notes, "MEM22007.TXT"}, {d.certificate, "CER22007.TXT"}};
  for (const auto& [path, name] : texts) {
    ASSERT_TRUE(fs::exists(path)) << name;
    const std::string bytes = read_file(path);
    if (std::getenv("DORVANE_WRITE_GOLDEN")) {
      std::ofstream(golden(name), std::ios::binary) << bytes;
      continue;
    }
    EXPECT_EQ(bytes, read_file(golden(name))) << name;
  }
  // ESTADO kept, CUENTA and MEMORIA "- "; the reservation left for the declaration menu.
  EXPECT_EQ(d.status(), "+ - - ");
  EXPECT_EQ(d.reservation(), "R ");
  EXPECT_EQ(d.ctx.MOPCION, "-");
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
  DepositDesk d;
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
