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

struct DepositDesk : testing_accounts::Desk {
  fs::path root = folder.dir / "root";
  fs::path deposit = root / "D2_2022" / "007" / "DEPOSITO.XML";
  fs::path notes = folder.dir / "MEMORIAS" / "MEM22007.TXT";
  fs::path certificate = folder.dir / "CERTIFIC" / "CER22007.TXT";

  // Without `accounts_texts` the company has no management report and no certificate.
  explicit DepositDesk(bool accounts_texts = true) {
    ctx.folder = folder.dir.string();
    ctx.drive_root = root.string();
    ctx.MPANTAMENU = con.save(0, 0, 24, 79);
    fs::create_directories(root);
    ::setenv("DORVANE_VISOR", "true", 1);
    output::ret::Company c = hostile_company();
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
