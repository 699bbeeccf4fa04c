// The work of the whole office at once on the folder of 998 full companies: every return
// checked, and the internet files of all of them written (each company finished, with a valid
// tax number, a period, a balance sheet that balances and a result that agrees), against the
// floor of reading the three tables once.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "full_folder.h"
#include "app/startup.h"
#include "console/console.h"
#include "console/memory_terminal.h"
#include "shell/context.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/xbase/table.h"
#include "utilities/batch.h"

namespace {

namespace fs = std::filesystem;
const std::string kRoot = std::getenv("DORVANE_BENCH_ROOT") ? std::getenv("DORVANE_BENCH_ROOT")
                                                            : "/tmp/dorvane-bench-batch";
const std::string kFolder = kRoot + "/DORV22";

store::Values slots(std::initializer_list<std::pair<int, double>> set) {
  store::Values v(store::kDatosValues, 0.0);
  for (auto [k, x] : set) v[static_cast<std::size_t>(k - 1)] = x;
  return v;
}

std::string text_line(std::initializer_list<std::pair<int, const char*>> pieces) {
  std::string r(store::kTextoWidth, ' ');
  for (const auto& [at, t] : pieces) r.replace(static_cast<std::size_t>(at - 1), std::string(t).size(), t);
  return r;
}

// The full folder, each company then made a return that passes the check: its register
// finished with a tax number, period and address; its balance sheet, profit and loss and
// liquidation pages rewritten in place (assets 50,000.00 = capital 3,000.00 + result
// 47,000.00, the year before 40,000.00 = 3,000.00 + 37,000.00, 1,234.56 to pay in cash), the
// other sections of figures kept, at zero, and the lists as the fixture fills them.
void make_folder() {
  if (fs::exists(kFolder + "/.complete")) return;
  if (!bench_data::make_full_folder(kFolder, DORVANE_DATA_DIR)) std::abort();
  fs::create_directories(kRoot + "/AEAT/200");
  console::MemoryTerminal term;
  console::Console con(term);
  shell::Context ctx(con, kFolder);
  ctx.drive_root = kRoot;
  if (!app::load_configuration(ctx) || !app::open_tables(ctx)) std::abort();
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  store::Sections s = ctx.sections();
  for (int n = 1; n <= 998; ++n) {
    if (!empre.seek(static_cast<double>(n)) || !empre.found() || !empre.lock_record()) std::abort();
    const std::pair<const char*, value::Value> fields[] = {
        {"NIF", value::Value("B12345674")},        {"PERIODO", value::Value("0")},
        {"PERINI", value::Value(value::Date::from_ymd(2022, 1, 1))},
        {"PERFIN", value::Value(value::Date::from_ymd(2022, 12, 31))},
        {"CNAE", value::Value("4663")},            {"NOMBRVIA", value::Value("MAYOR")},
        {"MUNIC", value::Value("MADRID")},         {"ESTADO", value::Value("- ")}};
    for (const auto& [name, v] : fields)
      if (!empre.put(name, v)) std::abort();
    if (!empre.unlock()) std::abort();
    // The other sections of figures keep their records, at zero.
    const std::pair<const char*, int> zeroed[] = {
        {"EC", 4}, {"M1", 2}, {"M2", 2}, {"M3", 2}, {"M4", 2}, {"M5", 2}, {"M6", 2}, {"A1", 1}, {"A2", 1},
        {"A3", 1}, {"A4", 1}, {"A5", 1}, {"D1", 1}, {"D2", 1}, {"D3", 1}, {"D4", 1}, {"D6", 1}, {"D7", 1},
        {"D8", 1}, {"L7", 1}, {"CO", 1}, {"TR", 1}, {"T2", 1}, {"L6", 1}};
    for (const auto& [code, records] : zeroed)
      if (!s.write_data(n, code, std::vector<store::Values>(static_cast<std::size_t>(records), slots({}))))
        std::abort();
    const bool ok =
        s.write_data(n, "B ", {slots({{1, 50000}}), slots({{1, 3000}, {10, 47000}}), slots({{1, 40000}}),
                               slots({{1, 3000}, {3, 37000}})}) &&
        s.write_data(n, "PE", {slots({{1, 47000}, {55, 47000}, {64, 47000}}), slots({{1, 30000}})}) &&
        s.write_data(n, "A6", {slots({{1, 47000}, {6, 70}, {40, 47000}})}) && s.write_data(n, "D5", {slots({})}) &&
        s.write_data(n, "L1", {slots({{1, 47000}, {7, 25}, {8, 11750}, {10, 11750}})}) &&
        s.write_data(n, "L2", {slots({{1, 11750}, {40, 11750}})}) &&
        s.write_data(n, "L4", {slots({{1, 11750}, {25, 11750}})}) &&
        s.write_data(n, "L5", {slots({{1, 11750}, {3, 11750}, {5, 10515.44}, {11, 1234.56}, {19, 1234.56}})}) &&
        s.write_list(n, "I3", {text_line({{1, "0"}})}, true) &&
        s.write_list(n, "I4", {text_line({{1, "12345678Z"}, {11, "PEREZ GOMEZ, ANA"}, {46, "F1++"}}), text_line({})}, true) &&
        s.write_list(n, "P1", {text_line({{1, "12345678Z"}, {11, "PEREZ GOMEZ, ANA"}, {46, "28"}, {58, "100.00"}})}, true) &&
        s.write_list(n, "P2", {text_line({{1, "12345678Z"}, {11, "PEREZ GOMEZ, ANA"}, {40, "28"}, {52, "100.00"}})}, true) &&
        s.write_list(n, "BA", {text_line({{36, "+"}})}, true);
    if (!ok) std::abort();
  }
  if (!s.commit()) std::abort();
  std::ofstream(kFolder + "/.complete") << "998\n";
}

struct Workstation {
  console::MemoryTerminal term;
  console::Console con{term};
  shell::Context ctx{con, kFolder};
  Workstation() {
    make_folder();
    ctx.drive_root = kRoot;
    ctx.MFECHA = value::Date::from_ymd(2023, 7, 10);
    if (!app::load_configuration(ctx) || !app::open_tables(ctx)) std::abort();
  }
};

void run(benchmark::State& state, char work) {
  Workstation w;
  utilities::BatchRequest r;
  r.work = work;
  r.with_warnings = true;
  utilities::BatchReport report;
  for (auto _ : state) report = utilities::run_batch(w.ctx, r, [](int, int, int) { return true; });
  int written = 0, errors = 0, warnings = 0;
  for (const utilities::BatchEntry& e : report.entries) {
    written += e.written;
    errors += output::ret::has_errors(e.findings);
    warnings += !e.findings.empty() && !output::ret::has_errors(e.findings);
  }
  state.counters["companies"] = static_cast<double>(report.entries.size());
  state.counters["written"] = written;
  state.counters["with_errors"] = errors;
  state.counters["warnings_only"] = warnings;
  // What became of the first company: why it was left out, or its first finding.
  if (!report.entries.empty()) {
    const utilities::BatchEntry& first = report.entries.front();
    state.SetLabel(!first.skipped.empty() ? first.skipped
                   : first.findings.empty() ? std::string("-")
                                            : first.findings.front().line());
  }
}

// Every company read (register, working set, every section) and checked.
void BM_BatchCheckOfTheOffice(benchmark::State& state) { run(state, '1'); }
BENCHMARK(BM_BatchCheckOfTheOffice)->Unit(benchmark::kMillisecond);

// The same, each company reserved, its internet file built, checked field by field against
// the agency's design, written whole and synced, and the company given back. The files are
// written on threads of their own: the CPU time is the whole process's.
void BM_BatchInternetFilesOfTheOffice(benchmark::State& state) { run(state, '2'); }
BENCHMARK(BM_BatchInternetFilesOfTheOffice)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The floor: the three tables read once from the first byte to the last.
void BM_ReadTheTablesOnce(benchmark::State& state) {
  make_folder();
  std::vector<char> buffer(1 << 20);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const char* name : {"SOCEMPRE.DBF", "SOCCARAC.DBF", "SOCDATOS.DBF"}) {
      std::FILE* in = std::fopen((kFolder + "/" + name).c_str(), "rb");
      if (!in) std::abort();
      for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) bytes += n;
      std::fclose(in);
    }
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ReadTheTablesOnce)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
