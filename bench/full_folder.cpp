#include "full_folder.h"

#include <cstdio>
#include <filesystem>

#include "store/tables.h"
#include "store/xbase/table.h"

namespace bench_data {
namespace fs = std::filesystem;

namespace {

bool check(const xbase::Status& s) {
  if (!s) std::fprintf(stderr, "%s\n", s.error().c_str());
  return s.ok();
}

std::unique_ptr<xbase::Table> fresh(const std::string& folder, const char* alias) {
  const store::TableDef& def = store::table(alias);
  const std::string path = folder + "/" + def.file + ".DBF";
  if (!check(xbase::Table::create(path, def.fields, true))) return nullptr;
  auto t = xbase::Table::open(path, xbase::Share::Exclusive);
  if (!t) { std::fprintf(stderr, "%s\n", t.error().c_str()); return nullptr; }
  return std::move(*t);
}

}  // namespace

bool make_full_folder(const std::string& folder, const std::string& data_dir) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(data_dir + "/SOCTEXTO.DBF", folder + "/SOCTEXTO.DBF");
  fs::copy_file(data_dir + "/SOCMEMOR.RES", folder + "/SOCMEMOR.MEM");

  auto empre = fresh(folder, "EMPRE");
  auto carac = fresh(folder, "CARAC");
  auto datos = fresh(folder, "DATOS");
  if (!empre || !carac || !datos) return false;
  const char* data_sections[] = {"B ", "PE", "EC", "M1", "M2", "M3", "M4", "M5", "M6", "A1", "A2",
                                 "A3", "A4", "A5", "A6", "D1", "D2", "D3", "D4", "D5", "D6", "D7",
                                 "D8", "L1", "L2", "L4", "L5", "L7", "CO", "TR", "T2", "L6",
                                 // Further records of the size of a section, so that the data
                                 // table reaches the 60 records a company of the busiest offices has.
                                 "Z0", "Z1", "Z2", "Z3", "Z4", "Z5", "Z6", "Z7"};
  const int data_records[] = {4, 2, 4, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 1};
  const char* text_sections[] = {"I3", "I2", "I4", "P1", "P2", "VI", "T1", "GR", "FU", "BA", "CE", "CJ", "IG", "ME"};
  const int text_records[] = {4, 3, 4, 2, 3, 2, 1, 2, 2, 1, 1, 1, 2, 2};
  for (int company = 1; company <= 998; ++company) {
    if (!empre->append_blank()) return false;
    char name[40];
    std::snprintf(name, sizeof name, "EMPRESA DE PRUEBA %03d, S.L.", company);
    if (!check(empre->put("NUMERO", value::Value(company))) ||
        !check(empre->put("NOMBRE", value::Value(name))) ||
        !check(empre->put("ESTADO", value::Value("  "))))
      return false;
    for (std::size_t s = 0; s < std::size(data_sections); ++s)
      for (int r = 0; r < data_records[s]; ++r) {
        if (!datos->append_blank()) return false;
        if (!check(datos->put(1, value::Value(company))) ||
            !check(datos->put(2, value::Value(data_sections[s]))))
          return false;
        for (int v = 1; v <= store::kDatosValues; ++v)
          if (!check(datos->put(v + 2, value::Value(company * 1000.0 + v + 0.25)))) return false;
      }
    for (std::size_t s = 0; s < std::size(text_sections); ++s)
      for (int r = 0; r < text_records[s]; ++r) {
        if (!carac->append_blank()) return false;
        if (!check(carac->put(1, value::Value(company))) ||
            !check(carac->put(2, value::Value(text_sections[s]))) ||
            !check(carac->put(3, value::Value(std::string(70, 'X')))))
          return false;
      }
  }
  return check(empre->commit()) && check(carac->commit()) && check(datos->commit());
}

}  // namespace bench_data
