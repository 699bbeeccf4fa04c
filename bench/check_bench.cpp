// The check of one company before filing: the small company (little more than its accounts)
// and the full one (every accounts slot, lists over a sheet, the statement of changes in
// equity), each checked whole, every rule of the table.

#include <benchmark/benchmark.h>

#include "output/return/checks.h"
#include "output/return/companies.h"

namespace {

void check(benchmark::State& state, const output::ret::Company& c) {
  output::ret::check_company(c);  // the first use works out the design's unsigned slots
  std::size_t findings = 0;
  for (auto _ : state) {
    auto found = output::ret::check_company(c);
    findings = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["findings"] = static_cast<double>(findings);
}

void BM_CheckSmallCompany(benchmark::State& state) { check(state, testing_return::small_company()); }
BENCHMARK(BM_CheckSmallCompany)->Unit(benchmark::kMicrosecond);

void BM_CheckFullCompany(benchmark::State& state) { check(state, testing_return::full_company()); }
BENCHMARK(BM_CheckFullCompany)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
