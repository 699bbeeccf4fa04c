#pragma once
// A workstation whose company 7 is the hostile company of the accounts tests, stored in the
// tables (register fields, sections, working set) with the presenter in the configuration, a
// drive root for the registry's deposit folders, and the viewer replaced by "true".

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "entry/accounts_fixture.h"
#include "output/accounts/hostile_company.h"

namespace testing_accounts_output {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The hostile company mended so that its accounts pass the check before the deposit: its own
// tax number and its administrators' with their right check characters (B2800000: odd places
// 2, 0, 0, 0 doubled 4, 0, 0, 0, even places 8, 0, 0: 12, check 8; X1111111: 1111111 leaves 4
// divided by 23, G; B9999999: 4 x 9 + 3 x 9 = 63, check 7), the first administrator signing
// the accounts, and figures that agree: the profit and loss gives 12,000.00 - 3,000.00 -
// 500.25 - 6,000.00 - 800.00 + 10.00 + 5.00 - 20.00 - 400.00 = 1,294.75, the result of the
// balance sheet and the distribution's base, applied 100.00 + 20.00 + 1,174.75; equity and
// liabilities 3,000.00 - 500.00 + 100.00 + 200.00 + 50.00 + 1,294.75 + 1,000.00 + 300.00 +
// 4,640.16 = 10,084.91 = the assets; 2021: tangible 4,000.00 = capital 3,000.00 + reserves
// 1,000.00.
inline output::ret::Company clean_deposit_company() {
  output::ret::Company c = hostile_company();
  c.fields["NIF"] = "B28000008";
  std::vector<std::string>& i4 = c.texts["I4"];
  i4[0].replace(50, 1, "+");
  i4[2].replace(0, 9, "X1111111G");
  i4[4].replace(0, 9, "B99999997");
  store::WorkingSet& ws = c.ws;
  ws.A_PASI1[9] = 1294.75;
  ws.A_PASI1[27] = 4640.16;
  ws.A_DIST1 = std::vector<double>(ws.A_DIST1.size(), 0.0);
  ws.A_DIST1[0] = 1294.75;
  ws.A_DIST1[3] = 100.00;
  ws.A_DIST1[4] = 20.00;
  ws.A_DIST1[6] = 1174.75;
  ws.A_PASI2[3] = 1000.00;
  return c;
}

struct DepositDesk : testing_accounts::Desk {
  fs::path root = folder.dir / "root";
  fs::path deposit = root / "D2_2022" / "007" / "DEPOSITO.XML";
  fs::path notes = folder.dir / "MEMORIAS" / "MEM22007.TXT";
  fs::path certificate = folder.dir / "CERTIFIC" / "CER22007.TXT";

  // Without `accounts_texts` the company has no management report and no certificate; with
  // `clean` it is the hostile company mended to pass the check before the deposit.
  explicit DepositDesk(bool accounts_texts = true, bool clean = false) {
    ctx.folder = folder.dir.string();
    ctx.drive_root = root.string();
    ctx.MPANTAMENU = con.save(0, 0, 24, 79);
    fs::create_directories(root);
    ::setenv("DORVANE_VISOR", "true", 1);
    output::ret::Company c = clean ? clean_deposit_company() : hostile_company();
    if (!accounts_texts)
      for (const char* code : {"IG", "CJ", "CE"}) c.texts.erase(code);
    xbase::Table& e = *ctx.db.alias("EMPRE");
    EXPECT_TRUE(e.go_to(static_cast<std::uint32_t>(ctx.MREGISLIS)));
    EXPECT_TRUE(e.lock_record());
    for (const auto& [name, v] : c.fields) EXPECT_TRUE(e.put(name, value::Value(v)));
    EXPECT_TRUE(e.put("PERINI", value::Value(c.perini)));
    EXPECT_TRUE(e.put("PERFIN", value::Value(c.perfin)));
    EXPECT_TRUE(e.unlock());
    ctx.MNOMBRE = text::pad(c.fields.at("NOMBRE"), 35);
    for (const auto& [code, records] : c.data) write(code.c_str(), records);
    for (const auto& [code, records] : c.texts) EXPECT_TRUE(ctx.sections().write_list(kCompany, code, records, true));
    ctx.ws = c.ws;
    const output::accounts::Presenter p = hostile_presenter();
    const std::pair<const char*, std::string> presenter[] = {
        {"MMEMPRENOM", p.name},     {"MMEMPRENIF", p.nif},          {"MMEMPREDIR", p.street},
        {"MMEMPRENUM", p.number},   {"MMEMPRECOD", p.postcode},     {"MMEMPREMUN", p.municipality},
        {"MMEMPRETEL", p.phone},    {"MMEMPRECOR", p.email}};
    for (const auto& [name, v] : presenter) ctx.mem[name] = v;
  }
  ~DepositDesk() { ::unsetenv("DORVANE_VISOR"); }

  // The register's reservation mark of the company.
  std::string reservation() {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    EXPECT_TRUE(e.go_to(static_cast<std::uint32_t>(ctx.MREGISLIS)));
    return e.get("CARACTER").text();
  }
  // Whether a screen shown held `text` (UTF-8).
  bool shown(const std::string& text) {
    for (const std::string& s : term.screens())
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace testing_accounts_output
