// The table engine on a data table of 100,000 records: the company number, the section
// code and 70 amounts, opened shared as the workstations open it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <random>
#include <string>

#include "store/xbase/locking.h"
#include "store/xbase/table.h"

namespace {

constexpr int kRecords = 100000;

std::string key_of(int i) {
  static const char* codes[] = {"B ", "PE", "EC", "M1", "M2", "A1", "A2", "D1", "D7", "L1", "L5", "CO", "TR", "T2"};
  int company = 1 + (i * 7919) % 998;
  std::string c = std::to_string(company);
  return std::string(3 - c.size(), ' ') + c + codes[(i / 998) % 14];
}

// Builds the folder once per run: DATOS.DBF with its records and an index.
const std::string& folder() {
  static std::string dir = [] {
    char name[] = "/tmp/xbase_bench_XXXXXX";
    std::string d = ::mkdtemp(name);
    std::vector<xbase::FieldDef> fields{{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}};
    for (int i = 1; i <= 70; ++i) fields.push_back({"V" + std::to_string(i), 'N', 12, 2});
    std::string path = d + "/DATOS.DBF";
    (void)xbase::Table::create(path, fields);
    {
      std::string body;
      std::string amount = "     1234.56";
      for (int i = 0; i < kRecords; ++i) {
        body += ' ';
        body += key_of(i);
        for (int f = 0; f < 70; ++f) body += amount;
      }
      std::string head;
      {
        std::ifstream in(path, std::ios::binary);
        head.assign(std::istreambuf_iterator<char>(in), {});
      }
      head.pop_back();  // the end mark goes after the records
      std::ofstream(path, std::ios::binary | std::ios::trunc) << head << body << '\x1A';
    }
    // Exclusive opening puts the record count into the header.
    { auto t = xbase::Table::open(path, xbase::Share::Exclusive); }
    auto t = xbase::Table::open(path);
    (void)(*t)->create_index(d + "/DATOS.NDX", "str(EMPRESA,3)+APARTADO");
    std::atexit([] { std::filesystem::remove_all(dir); });
    return d;
  }();
  return dir;
}

void BM_CreateIndex(benchmark::State& state) {
  auto t = xbase::Table::open(folder() + "/DATOS.DBF");
  for (auto _ : state) {
    if (!(*t)->create_index(folder() + "/WORK.NDX", "str(EMPRESA,3)+APARTADO")) state.SkipWithError("create");
    (*t)->close_indexes();
  }
}
BENCHMARK(BM_CreateIndex)->Unit(benchmark::kMillisecond);

// Seeks of keys in random order, shared or in exclusive use.
void seeks(benchmark::State& state, xbase::Share share) {
  auto t = xbase::Table::open(folder() + "/DATOS.DBF", share);
  (void)(*t)->attach_index(folder() + "/DATOS.NDX");
  std::mt19937 rng(1);
  std::vector<std::string> keys;
  for (int i = 0; i < kRecords; ++i) keys.push_back(key_of(static_cast<int>(rng() % kRecords)));
  std::size_t i = 0;
  for (auto _ : state) {
    if (!(*t)->seek(keys[i++ % keys.size()]) || !(*t)->found()) state.SkipWithError("seek");
  }
}

void BM_Seek(benchmark::State& state) { seeks(state, xbase::Share::Shared); }
BENCHMARK(BM_Seek)->Unit(benchmark::kMicrosecond);

void BM_LockWriteUnlock(benchmark::State& state) {
  auto t = xbase::Table::open(folder() + "/DATOS.DBF");
  (void)(*t)->attach_index(folder() + "/DATOS.NDX");
  std::mt19937 rng(2);
  // Each cycle goes to a record and locks it, as the screens do before they change one.
  for (auto _ : state) {
    auto locked = (*t)->lock_at(1 + rng() % kRecords);
    if (!locked || !*locked || !(*t)->put(5, 99.5) || !(*t)->unlock())
      state.SkipWithError("write");
  }
}
BENCHMARK(BM_LockWriteUnlock)->Unit(benchmark::kMicrosecond)->Iterations(10000);

// The same without moving: the record is already current, as after the seek that found it.
// Record 4,321 crosses a page boundary of the file (2,337 + 4,320 * 846 leaves 3,425 bytes
// into its page), so its writes go through the journal; record 4,322 lies within one page.
void BM_LockWriteUnlockInPlace(benchmark::State& state) {
  auto t = xbase::Table::open(folder() + "/DATOS.DBF");
  (void)(*t)->attach_index(folder() + "/DATOS.NDX");
  (void)(*t)->go_to(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    if (!(*t)->lock_record() || !(*t)->put(5, 99.5) || !(*t)->unlock()) state.SkipWithError("write");
  }
}
BENCHMARK(BM_LockWriteUnlockInPlace)->Arg(4321)->Arg(4322)->Unit(benchmark::kMicrosecond)->Iterations(10000);

// Appends with the index kept, shared or in exclusive use.
void appends(benchmark::State& state, xbase::Share share) {
  auto t = xbase::Table::open(folder() + "/DATOS.DBF", share);
  (void)(*t)->attach_index(folder() + "/DATOS.NDX");
  int i = 0;
  for (auto _ : state) {
    std::string key = key_of(i++);
    if (!xbase::addrec(**t, 0) || !(*t)->put(1, std::stoi(key.substr(0, 3))) ||
        !(*t)->put(2, key.substr(3)) || !(*t)->unlock())
      state.SkipWithError("append");
  }
}

void BM_SharedAppend(benchmark::State& state) {
  appends(state, xbase::Share::Shared);
  // The index's pages after the run, the folder's appends of earlier runs included.
  state.counters["index_pages"] =
      static_cast<double>(std::filesystem::file_size(folder() + "/DATOS.NDX") / 1024 - 1);
}
BENCHMARK(BM_SharedAppend)->Unit(benchmark::kMicrosecond)->Iterations(10000);

void BM_ExclusiveAppend(benchmark::State& state) { appends(state, xbase::Share::Exclusive); }
BENCHMARK(BM_ExclusiveAppend)->Unit(benchmark::kMicrosecond)->Iterations(10000);

// Appends of whole records: the key and all 70 amounts put, as a transfer or a data screen
// writes them; shared with the index kept, and in exclusive use.
void whole_appends(benchmark::State& state, xbase::Share share) {
  auto t = xbase::Table::open(folder() + "/DATOS.DBF", share);
  (void)(*t)->attach_index(folder() + "/DATOS.NDX");
  int i = 0;
  for (auto _ : state) {
    std::string key = key_of(i++);
    bool ok = xbase::addrec(**t, 0) && (*t)->put(1, std::stoi(key.substr(0, 3))) && (*t)->put(2, key.substr(3));
    for (int f = 3; ok && f <= 72; ++f) ok = (*t)->put(f, 1000.0 + f + i * 0.01).ok();
    if (!ok || !(*t)->unlock()) state.SkipWithError("append");
  }
}
void BM_SharedAppendWholeRecord(benchmark::State& state) { whole_appends(state, xbase::Share::Shared); }
BENCHMARK(BM_SharedAppendWholeRecord)->Unit(benchmark::kMicrosecond)->Iterations(10000);
void BM_ExclusiveAppendWholeRecord(benchmark::State& state) { whole_appends(state, xbase::Share::Exclusive); }
BENCHMARK(BM_ExclusiveAppendWholeRecord)->Unit(benchmark::kMicrosecond)->Iterations(10000);

// Shared appends to the table without its index open.
void BM_SharedAppendWithoutIndex(benchmark::State& state) {
  auto t = xbase::Table::open(folder() + "/DATOS.DBF");
  int i = 0;
  for (auto _ : state) {
    std::string key = key_of(i++);
    if (!xbase::addrec(**t, 0) || !(*t)->put(1, std::stoi(key.substr(0, 3))) ||
        !(*t)->put(2, key.substr(3)) || !(*t)->unlock())
      state.SkipWithError("append");
  }
  // Afterwards, untimed: the index is rebuilt, so that the rows after this one find it whole.
  t->reset();
  auto alone = xbase::Table::open(folder() + "/DATOS.DBF", xbase::Share::Exclusive);
  if (!alone || !(*alone)->attach_index(folder() + "/DATOS.NDX") || !(*alone)->reindex()) std::abort();
}
BENCHMARK(BM_SharedAppendWithoutIndex)->Unit(benchmark::kMicrosecond)->Iterations(10000);

// A locked replace that changes the key: records 1, 2, ... get another section code (their
// entries move in the index), and are put back afterwards, untimed.
void BM_KeyChangingReplace(benchmark::State& state) {
  auto t = xbase::Table::open(folder() + "/DATOS.DBF");
  (void)(*t)->attach_index(folder() + "/DATOS.NDX");
  std::uint32_t r = 0;
  std::vector<std::string> was;
  for (auto _ : state) {
    ++r;
    if (auto locked = (*t)->lock_at(r); !locked || !*locked) state.SkipWithError("lock");
    was.push_back((*t)->get(2).text());
    if (!(*t)->put(2, std::string("ZZ")) || !(*t)->unlock()) state.SkipWithError("replace");
  }
  // After the timed loop: the records get their codes back.
  for (std::uint32_t k = 1; k <= r; ++k)
    if (!(*t)->go_to(k) || !(*t)->lock_record() || !(*t)->put(2, was[k - 1]) || !(*t)->unlock()) std::abort();
}
BENCHMARK(BM_KeyChangingReplace)->Unit(benchmark::kMicrosecond)->Iterations(10000);

void BM_ExclusiveSeek(benchmark::State& state) { seeks(state, xbase::Share::Exclusive); }
BENCHMARK(BM_ExclusiveSeek)->Unit(benchmark::kMicrosecond);

// A table of 100,000 records built by appends into an empty indexed table, shared or
// exclusive, closed at the end.
void build(benchmark::State& state, xbase::Share share) {
  const std::string path = folder() + "/BUILD.DBF", index = folder() + "/BUILD.NDX";
  std::vector<xbase::FieldDef> fields{{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}};
  for (int i = 1; i <= 70; ++i) fields.push_back({"V" + std::to_string(i), 'N', 12, 2});
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(index);
    (void)xbase::Table::create(path, fields, true);
    {
      auto t = xbase::Table::open(path);
      (void)(*t)->create_index(index, "str(EMPRESA,3)+APARTADO");
    }
    state.ResumeTiming();
    auto t = xbase::Table::open(path, share);
    (void)(*t)->attach_index(index);
    for (int i = 0; i < kRecords; ++i) {
      std::string key = key_of(i);
      if (!xbase::addrec(**t, 0) || !(*t)->put(1, std::stoi(key.substr(0, 3))) ||
          !(*t)->put(2, key.substr(3)) || !(*t)->put(3, 1234.56) || !(*t)->unlock()) {
        state.SkipWithError("append");
        break;
      }
    }
    t->reset();
  }
  state.counters["index_pages"] = static_cast<double>(std::filesystem::file_size(index) / 1024 - 1);
}
void BM_SharedBuild(benchmark::State& state) { build(state, xbase::Share::Shared); }
void BM_ExclusiveBuild(benchmark::State& state) { build(state, xbase::Share::Exclusive); }
BENCHMARK(BM_SharedBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExclusiveBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// The check of the index against its table: vouched for by the index's header, and in full.
void BM_CheckIndexVouched(benchmark::State& state) {
  auto t = xbase::Table::open(folder() + "/DATOS.DBF");
  (void)(*t)->attach_index(folder() + "/DATOS.NDX");
  for (auto _ : state)
    if (!(*t)->check_indexes()) state.SkipWithError("check");
}
BENCHMARK(BM_CheckIndexVouched)->Unit(benchmark::kMicrosecond);

void BM_CheckIndexFully(benchmark::State& state) {
  auto t = xbase::Table::open(folder() + "/DATOS.DBF");
  (void)(*t)->attach_index(folder() + "/DATOS.NDX");
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::fstream f(folder() + "/DATOS.NDX", std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(1008);
      f.write("\xFF\xFF\xFF\xFF", 4);  // no table has that many records
    }
    state.ResumeTiming();
    if (!(*t)->check_indexes()) state.SkipWithError("check");
  }
}
BENCHMARK(BM_CheckIndexFully)->Unit(benchmark::kMillisecond);

// The limits this machine sets, for comparison: one page read from the page cache, and a
// sort of 100,000 five-byte keys.
void BM_LimitPageRead(benchmark::State& state) {
  int fd = ::open((folder() + "/DATOS.NDX").c_str(), O_RDONLY);
  char page[1024];
  for (auto _ : state) benchmark::DoNotOptimize(::pread(fd, page, sizeof page, 1024));
  ::close(fd);
}
BENCHMARK(BM_LimitPageRead)->Unit(benchmark::kMicrosecond);

// What a journal of record images would add to a record write: the image written to a file
// of the workstation's own before the record, and cleared after it (no sync: it is there
// for a workstation cut off, whose writes the system still finishes).
void BM_LimitRecordImageWrite(benchmark::State& state) {
  const std::string journal = folder() + "/PUESTO.JNL";
  int fd = ::open(journal.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  std::string image(8 + 846, 'x');
  const char clear[4] = {0, 0, 0, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(::pwrite(fd, image.data(), image.size(), 0));
    benchmark::DoNotOptimize(::pwrite(fd, clear, sizeof clear, 0));
  }
  ::close(fd);
  std::filesystem::remove(journal);
}
BENCHMARK(BM_LimitRecordImageWrite)->Unit(benchmark::kMicrosecond);

void BM_LimitSortKeys(benchmark::State& state) {
  std::vector<std::string> keys;
  for (int i = 0; i < kRecords; ++i) keys.push_back(key_of(i));
  for (auto _ : state) {
    std::vector<std::string> copy = keys;
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_LimitSortKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
