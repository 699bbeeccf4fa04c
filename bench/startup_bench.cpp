// Start-up on a working folder of 998 full companies: the work from the start to the title
// screen's key prompt when the indexes exist, and the rebuilding of all four indexes.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "full_folder.h"
#include "shell/console/console.h"
#include "shell/console/memory_terminal.h"
#include "shell/context.h"
#include "shell/startup.h"
#include "store/tables.h"

namespace {

namespace fs = std::filesystem;
const std::string kFolder = "/tmp/dorvane-bench-full/DORV22";

void ensure_folder() {
  static bool made = false;
  if (made) return;
  if (!bench_data::make_full_folder(kFolder, DORVANE_DATA_DIR)) std::abort();
  made = true;
}

// Configuration read, tables opened with their indexes, title screen drawn.
void BM_StartUpToTitlePrompt(benchmark::State& state) {
  ensure_folder();
  console::MemoryTerminal term;
  console::Console con(term);
  {
    shell::Context ctx(con, kFolder);  // a first run builds the indexes
    ctx.drive_root = "/tmp/dorvane-bench-full";
    if (!shell::load_configuration(ctx) || !shell::open_tables(ctx)) std::abort();
  }
  for (auto _ : state) {
    shell::Context ctx(con, kFolder);
    ctx.drive_root = "/tmp/dorvane-bench-full";
    if (!shell::load_configuration(ctx) || !shell::open_tables(ctx)) std::abort();
    shell::TITULSOC(ctx);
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
    ctx.drive_root = "/tmp/dorvane-bench-full";
    if (!shell::load_configuration(ctx)) std::abort();
    state.ResumeTiming();
    if (!shell::open_tables(ctx)) std::abort();
    ctx.db.close_all();
  }
}
BENCHMARK(BM_RebuildAllFourIndexes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
