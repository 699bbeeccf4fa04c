// A working folder of 998 full companies: start-up to the title screen's key prompt when the
// indexes exist, the rebuilding of all four indexes, choosing and loading a company, and
// opening the liquidation pages of a company, showing each page view of the review and writing
// the review text file of every page, and the listing of every company.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "full_folder.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/memory_terminal.h"
#include "shell/context.h"
#include "shell/fixed_texts.h"
#include "app/startup.h"
#include "store/tables.h"
#include "store/working_set.h"
#include "review/accounts/deposit.h"
#include "output/return/internet_file.h"
#include "review/review.h"
#include "utilities/transfer.h"
#include "tax/liquidation.h"
#include "tax/screens/screens.h"
#include "utilities/listings.h"

namespace {

namespace fs = std::filesystem;
// Under /tmp/dorvane-bench-full, or the drive root DORVANE_BENCH_ROOT names.
const std::string kRoot = std::getenv("DORVANE_BENCH_ROOT") ? std::getenv("DORVANE_BENCH_ROOT")
                                                            : "/tmp/dorvane-bench-full";
const std::string kFolder = kRoot + "/DORV22";

// Made once and kept between runs (a marker says it is complete).
void ensure_folder() {
  static bool made = false;
  if (made || fs::exists(kFolder + "/.complete")) return;
  if (!bench_data::make_full_folder(kFolder, DORVANE_DATA_DIR)) std::abort();
  std::ofstream(kFolder + "/.complete") << "998\n";
  made = true;
}

// A workstation on the folder with its configuration read and its tables open.
struct Workstation {
  console::MemoryTerminal term;
  console::Console con{term};
  shell::Context ctx{con, kFolder};
  Workstation() {
    ensure_folder();
    ctx.drive_root = kRoot;
    if (!app::load_configuration(ctx) || !app::open_tables(ctx)) std::abort();
  }
};

// A workstation with the fixed texts of the folder and company 500 open, its working set
// loaded, as the declaration menu leaves it.
struct Desk : Workstation {
  shell::TableTexts texts{ctx.db};
  Desk() {
    ctx.texts = &texts;
    ctx.MNUMERO = 500;
    xbase::Table& empre = *ctx.db.alias("EMPRE");
    if (!empre.seek(500.0) || !empre.found()) std::abort();
    ctx.MREGISLIS = empre.recno();
    store::Sections sections = ctx.sections();
    store::F_DATOSINI(sections, ctx.db, ctx.ws, 500);
  }
};

// Configuration read, tables opened with their indexes, title screen drawn.
void BM_StartUpToTitlePrompt(benchmark::State& state) {
  ensure_folder();
  console::MemoryTerminal term;
  console::Console con(term);
  {
    shell::Context ctx(con, kFolder);  // a first run builds the indexes
    ctx.drive_root = kRoot;
    if (!app::load_configuration(ctx) || !app::open_tables(ctx)) std::abort();
  }
  for (auto _ : state) {
    shell::Context ctx(con, kFolder);
    ctx.drive_root = kRoot;
    if (!app::load_configuration(ctx) || !app::open_tables(ctx)) std::abort();
    app::TITULSOC(ctx);
    ctx.db.close_all();
  }
}
BENCHMARK(BM_StartUpToTitlePrompt)->Unit(benchmark::kMillisecond);

void BM_RebuildAllFourIndexes(benchmark::State& state) {
  ensure_folder();
  console::MemoryTerminal term;
  console::Console con(term);
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& def : store::tables()) fs::remove(kFolder + "/" + def.file + ".NDX");
    shell::Context ctx(con, kFolder);
    ctx.drive_root = kRoot;
    if (!app::load_configuration(ctx)) std::abort();
    state.ResumeTiming();
    if (!app::open_tables(ctx)) std::abort();
    ctx.db.close_all();
  }
}
BENCHMARK(BM_RebuildAllFourIndexes)->Unit(benchmark::kMillisecond);

// Choosing a company: the prompt's seek in the register, then the working set loaded from its
// sections (as F_RENTA does, without the reservation's write).
void BM_SeekAndLoadCompany(benchmark::State& state) {
  ensure_folder();
  Workstation w;
  shell::Context& ctx = w.ctx;
  store::Sections sections = ctx.sections();
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  int company = 1;
  for (auto _ : state) {
    company = company * 7 % 997 + 1;
    if (!empre.seek(static_cast<double>(company)) || !empre.found()) std::abort();
    store::F_DATOSINI(sections, ctx.db, ctx.ws, company);
  }
  benchmark::DoNotOptimize(ctx.ws.A_ACTI1.data());
}
BENCHMARK(BM_SeekAndLoadCompany)->Unit(benchmark::kMicrosecond);

// The check of every index against its table at start-up: cheap while each index's header
// vouches for its last update, a full comparison of every entry with its record otherwise
// (the header's record made stale before each run, as after an update by another program).
void check_all(benchmark::State& state, bool full) {
  ensure_folder();
  Workstation w;
  shell::Context& ctx = w.ctx;
  for (auto _ : state) {
    if (full) {
      state.PauseTiming();
      for (const auto& def : store::tables()) {
        std::fstream f(kFolder + "/" + def.file + ".NDX", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(1008);
        f.write("\xFF\xFF\xFF\xFF", 4);  // no table has that many records
      }
      state.ResumeTiming();
    }
    for (const auto& def : store::tables())
      if (!ctx.db.alias(def.alias)->check_indexes()) std::abort();
  }
}
void BM_CheckIndexesAtStartUp(benchmark::State& state) { check_all(state, false); }
void BM_CheckIndexesFully(benchmark::State& state) { check_all(state, true); }
BENCHMARK(BM_CheckIndexesAtStartUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckIndexesFully)->Unit(benchmark::kMillisecond);

// Each of the five liquidation pages opened on a company and left at its first prompt: the
// page's texts drawn, its record and the sections it reads sought and loaded, its preparation
// and computation, every figure painted.
void BM_OpenLiquidationPage(benchmark::State& state) {
  Desk d;
  shell::Context& ctx = d.ctx;
  const char page = "12475"[state.range(0)];
  const int size[] = {tax::kL1Slots, tax::kL2Slots, tax::kL4Slots, tax::kL7Slots, tax::kL5Slots};
  for (auto _ : state) {
    double carried = 1234567.89;
    d.term.key(console::key::kEscape);
    if (tax::screens::F_LIQUI(ctx, page, size[state.range(0)], carried)) std::abort();
  }
}
BENCHMARK(BM_OpenLiquidationPage)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A page view on the screen up to its first pause (End there), from the company's stored
// sections: reading them, laying the values over the page's texts, drawing.
void BM_ShowPageView(benchmark::State& state) {
  Desk d;
  shell::Context& ctx = d.ctx;
  static const char* codes[] = {"1 ", "2 ", "3 ", "7 ", "10", "12", "15", "16", "17"};
  const std::string code = codes[state.range(0)];
  const review::View& view = review::views().at(code);
  for (auto _ : state) {
    d.term.key(console::key::kEnd);
    review::Lines lines;
    lines.MLIN = 2;
    view(ctx, lines);
    // A view with nothing to show leaves the key for the next one.
    while (d.term.pending() > 0) static_cast<void>(d.term.read_key(0));
  }
  state.SetLabel(code);
}
BENCHMARK(BM_ShowPageView)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// Every page the review offers the company, into the text file (built in memory, written
// whole), without opening the viewer.
void BM_WriteReviewTextFile(benchmark::State& state) {
  Desk d;
  shell::Context& ctx = d.ctx;
  ctx.MPANTAMENU = d.con.save(0, 0, 24, 79);
  ctx.mem["MMEMIMPWIN"] = std::string("+");
  ::setenv("DORVANE_VISOR", "true", 1);
  for (auto _ : state) {
    d.term.type("+").type("00").type("-");
    review::VISUASOC(ctx);
  }
  ::unsetenv("DORVANE_VISOR");
}
BENCHMARK(BM_WriteReviewTextFile)->Unit(benchmark::kMillisecond);

// The digital deposit of company 500: its company read from the tables, the accounts XML, the
// notes and the certificate built, and the three files written whole.
void BM_WriteDepositFiles(benchmark::State& state) {
  Desk d;
  const std::string dir = kRoot + "/D2_2022/500";
  fs::create_directories(dir);
  fs::create_directories(kFolder + "/MEMORIAS");
  fs::create_directories(kFolder + "/CERTIFIC");
  for (auto _ : state) {
    const review::accounts::DepositFiles f = review::accounts::deposit_files(d.ctx, '1');
    if (!output::ret::write_whole(dir + "/DEPOSITO.XML", f.xml) ||
        !output::ret::write_whole(review::accounts::notes_path(d.ctx, 500), f.notes) ||
        !output::ret::write_whole(review::accounts::certificate_path(d.ctx, 500), f.certificate))
      std::abort();
  }
}
BENCHMARK(BM_WriteDepositFiles)->Unit(benchmark::kMillisecond);

// The transfer of the full folder, taken as the previous edition, into a working folder of
// its own: the three tables streamed, rolled and written, their indexes built, the files
// swapped in. The peak resident size of the process is reported alongside.
void BM_TransferFullOffice(benchmark::State& state) {
  ensure_folder();
  const fs::path work = fs::path(kRoot) / "TRANSFER";
  fs::remove_all(work);
  fs::create_directories(work);
  for (const auto& e : fs::directory_iterator(kFolder))
    if (e.is_regular_file()) fs::copy_file(e.path(), work / e.path().filename());
  console::MemoryTerminal term;
  console::Console con(term);
  shell::Context ctx(con, work.string());
  ctx.drive_root = kRoot;
  if (!app::load_configuration(ctx) || !app::open_tables(ctx)) std::abort();
  for (auto _ : state)
    if (!utilities::transfer(ctx, "DORV22").status) std::abort();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_TransferFullOffice)->Unit(benchmark::kMillisecond);

// The floor of the transfer: the previous edition's three tables read and written once, each
// copy synced to the disk.
void BM_CopyPreviousTablesOnce(benchmark::State& state) {
  ensure_folder();
  const fs::path copy = fs::path(kRoot) / "COPY";
  fs::create_directories(copy);
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    for (const char* name : {"SOCEMPRE.DBF", "SOCCARAC.DBF", "SOCDATOS.DBF"}) {
      std::FILE* in = std::fopen((fs::path(kFolder) / name).c_str(), "rb");
      std::FILE* out = std::fopen((copy / name).c_str(), "wb");
      if (!in || !out) std::abort();
      for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
        if (std::fwrite(buffer.data(), 1, n, out) != n) std::abort();
      if (std::fflush(out) != 0 || ::fsync(fileno(out)) != 0) std::abort();
      std::fclose(in);
      std::fclose(out);
    }
  }
  fs::remove_all(copy);
}
BENCHMARK(BM_CopyPreviousTablesOnce)->Unit(benchmark::kMillisecond);

// The full listing (option 4) of the 998 companies from the range's prompt on: the register
// read in number order, the listing built, LISSOCIE.TXT written whole and handed to a viewer
// that ends at once.
void BM_ListingOfAllCompanies(benchmark::State& state) {
  Workstation w;
  shell::Context& ctx = w.ctx;
  ctx.mem["MMEMIMPWIN"] = std::string("+");
  ::setenv("DORVANE_VISOR", "true", 1);
  for (auto _ : state) {
    w.term.type("\r\r ");  // the whole range, confirmed
    ctx.MOPCION = "4";
    utilities::ENTRALIS(ctx);
  }
  ::unsetenv("DORVANE_VISOR");
  std::vector<utilities::RegisterRow> rows;
  if (!utilities::register_rows(ctx, rows)) std::abort();
  const utilities::Listing l = utilities::make_listing(rows, {});
  state.SetLabel(std::to_string(l.listed) + " companies");
}
BENCHMARK(BM_ListingOfAllCompanies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
