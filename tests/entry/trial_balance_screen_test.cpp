#include "entry/trial_balance_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "accounts_fixture.h"
#include "entry/trial_balance_fixture.h"

namespace {

using entry::IMPORBAL;
using testing_accounts::Desk;
namespace fs = std::filesystem;
namespace key = console::key;

// A desk whose drive root holds an IMPORTAR folder with the hand-worked trial balance.
struct ImportDesk : Desk {
  fs::path root = folder.dir / "root";
  fs::path import = root / "IMPORTAR";
  ImportDesk() {
    fs::create_directories(import);
    ctx.drive_root = root.string();
    ctx.MPANTAMENU = con.save(0, 0, 24, 79);
    put("BALANCE.CSV", testing_trial::file_utf8({';', ',', '.', false}));
    put("NOTAS.TXT", "nothing to import here\n");
  }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(import / name, std::ios::binary) << bytes;
  }
  bool screen_has(const std::string& utf8) const {
    return con.text().find(utf8) != std::string::npos;
  }
};

TEST(TrialBalanceScreen, ChoosingPreviewingAndStoringWritesBothSectionsAsTheScreensDo) {
  ImportDesk d;
  // Figures already stored: the previous year's are kept, the current year's are replaced.
  d.write("B ", {testing_accounts::record({{1, 999}}), testing_accounts::record({}),
                 testing_accounts::record({{21, 7}}), testing_accounts::record({{1, 7}})});
  d.ctx.ws.A_ACTI1[0] = 999;
  d.ctx.ws.A_ACTI2[20] = 7;
  d.ctx.ws.A_PASI2[0] = 7;
  d.ctx.ws.A_DIST1[3] = 1000;  // an application of the result already typed
  // The first file of the list, no second file, the preview paged down once, then stored.
  d.keys({key::kEnter}).type("-").keys({key::kPageDown});
  d.keys({key::kEnter}).type("+").keys({key::kEnter});
  IMPORBAL(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_TRUE(d.screen_has("BALANCE Y PÉRDIDAS Y GANANCIAS IMPORTADOS"));

  const auto b = d.records("B ");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_DOUBLE_EQ(b[0][0], 0);          // the 999.00 typed before is replaced
  EXPECT_DOUBLE_EQ(b[0][20], 41234.56);  // cash
  EXPECT_DOUBLE_EQ(b[0][12], 16300);     // customers
  EXPECT_DOUBLE_EQ(b[1][1], -15000);     // uncalled capital, negative
  EXPECT_DOUBLE_EQ(b[1][9], 41199.56);   // the result of the year
  EXPECT_DOUBLE_EQ(b[1][25], 2200);      // the credit 551 subaccount
  EXPECT_DOUBLE_EQ(b[2][20], 7);         // the previous year as it was
  EXPECT_DOUBLE_EQ(b[3][0], 7);
  const auto pe = d.records("PE");
  ASSERT_EQ(pe.size(), 2u);
  EXPECT_DOUBLE_EQ(pe[0][0], 298000);
  EXPECT_DOUBLE_EQ(pe[0][20], -15600.44);
  EXPECT_DOUBLE_EQ(pe[0][54], 41199.56);  // distribution slot 1: the result
  EXPECT_DOUBLE_EQ(pe[0][57], 1000);      // the application kept
  EXPECT_DOUBLE_EQ(pe[0][65], 40199.56);  // the remainder: 41,199.56 - 1,000.00
  EXPECT_EQ(d.status(), "      ");        // the status codes reset as a save does
  EXPECT_DOUBLE_EQ(d.ctx.ws.A_ACTI1[20], 41234.56);
}

TEST(TrialBalanceScreen, ASecondFileFillsThePreviousYear) {
  ImportDesk d;
  // 2021: cash 800.00 against capital 1,000.00 and a loss of 200.00.
  d.put("B2021.CSV",
        "5720001;Banco;800,00;0,00\n1000001;Capital;0,00;1.000,00\n6280001;Suministros;200,00;0,"
        "00\n");
  // The list is in name order: the second file is 2022's, the first 2021's.
  d.keys({key::kDown, key::kEnter}).type("+").keys({key::kEnter});
  d.keys({key::kEnter}).type("+").keys({key::kEnter});
  IMPORBAL(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u);
  const auto b = d.records("B ");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_DOUBLE_EQ(b[0][20], 41234.56);
  EXPECT_DOUBLE_EQ(b[2][20], 800);
  EXPECT_DOUBLE_EQ(b[3][0], 1000);
  EXPECT_DOUBLE_EQ(b[3][9], -200);
  const auto pe = d.records("PE");
  ASSERT_EQ(pe.size(), 2u);
  EXPECT_DOUBLE_EQ(pe[1][20], -200);
  EXPECT_DOUBLE_EQ(pe[1][54], -200);
}

TEST(TrialBalanceScreen, NothingIsStoredWhenTheAnswerIsNoOrTheFileIsRefused) {
  {
    ImportDesk d;
    d.keys({key::kEnter}).type("-").keys({key::kEnter}).type("-");
    IMPORBAL(d.ctx);
    EXPECT_FALSE(d.stored("B "));
    EXPECT_FALSE(d.stored("PE"));
    EXPECT_EQ(d.status(), "+ + + ");
    EXPECT_DOUBLE_EQ(d.ctx.ws.A_ACTI1[20], 0);
  }
  {
    // A trial balance that does not square: the preview tells why and nothing is asked.
    ImportDesk d;
    d.put("BALANCE.CSV", "5720001;Banco;1.000,00;0,00\n1000001;Capital;0,00;900,00\n");
    d.keys({key::kEnter}).type("-").keys({key::kEnter});
    d.keys({key::kEnter});
    IMPORBAL(d.ctx);
    EXPECT_TRUE(d.screen_has("NO SE PUEDE IMPORTAR"));
    EXPECT_FALSE(d.stored("B "));
    EXPECT_EQ(d.term.pending(), 0u);
  }
}

TEST(TrialBalanceScreen, ATypedNameMayNotLeaveTheImportFolder) {
  ImportDesk d;
  std::ofstream(d.root / "SECRETO.TXT") << "5720001;Banco;1,00;0,00\n";
  fs::create_symlink(d.root / "SECRETO.TXT", d.import / "ENLACE.TXT");
  fs::create_symlink(d.import / "BALANCE.CSV", d.import / "DENTRO.CSV");
  const std::string folder = d.import.string();
  std::string why;
  for (const char* name :
       {"../SECRETO.TXT", "..", "/etc/passwd", "ENLACE.TXT", "sub/BALANCE.CSV"}) {
    EXPECT_FALSE(entry::import_path(folder, name, &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
  EXPECT_EQ(why, "EL NOMBRE SALE DE LA CARPETA IMPORTAR");
  EXPECT_FALSE(entry::import_path(folder, "FALTA.CSV"));
  EXPECT_TRUE(entry::import_path(folder, "DENTRO.CSV"));
  EXPECT_TRUE(entry::import_path(folder, " BALANCE.CSV "));
  // The list leaves out the link that points out, and the office's map.
  d.put("CUENTAS.TXT", "4300 A13\n");
  EXPECT_EQ(entry::import_files(folder),
            (std::vector<std::string>{"BALANCE.CSV", "DENTRO.CSV", "NOTAS.TXT"}));

  // On the screen: "N", a name that leaves the folder (refused with its reason), then Escape.
  d.type("N../SECRETO.TXT").keys({key::kEnter, key::kEnter, key::kEscape});
  IMPORBAL(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_FALSE(d.stored("B "));
}

}  // namespace
