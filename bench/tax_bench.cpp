// What a store of an adjustment or credit page recomputes: the final adjustment page from its
// typed amounts (every cap, the offset, the pairs), and the page-presence flags with the
// credits summary from the stored pages. Both are plain functions of the slots.

#include <benchmark/benchmark.h>

#include <vector>

#include "store/working_set.h"
#include "tax/adjustments.h"

namespace {

// A final page with every part in use: a base above the offset minimum, a limited decrease,
// the three capped reductions, an offset limited to 70 %, and the four pairs.
tax::Slots busy_final_page() {
  tax::Slots s(70, 0.0);
  auto set = [&s](int k, double x) { s[k - 1] = x; };
  set(1, 2500000.00);
  set(15, 12000.00);
  set(16, 3000.00);
  set(18, 4000.00);
  set(20, 50000.00);
  set(3, 100000.00);
  set(29, 90000.00);
  set(41, 80000.00);
  set(5, 1000000.00);
  set(6, 70);
  set(21, 3000000.00);
  for (int k : {7, 8, 31, 32, 43, 44, 47, 48}) set(k, 15000.00);
  return s;
}

void BM_FinalAdjustmentPage(benchmark::State& state) {
  const tax::Slots typed = busy_final_page();
  for (auto _ : state) {
    tax::Slots s = typed;
    benchmark::DoNotOptimize(tax::F_AJUST_2(s, '0', {false, 365}));
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_FinalAdjustmentPage);

void BM_FlagsAndCreditsSummary(benchmark::State& state) {
  store::TaxPages pages;
  int n = 0;
  for (store::TaxPages::Page* p : {&pages.D1, &pages.D2, &pages.D3, &pages.D4, &pages.D5, &pages.D6, &pages.D7,
                                   &pages.D8, &pages.A1, &pages.A2, &pages.A3, &pages.A4, &pages.A5, &pages.A6}) {
    p->found = true;
    p->v.assign(70, 0.0);
    for (int k = 0; k < 70; ++k) p->v[k] = (k * 37 + n) % 11 == 0 ? 123.45 * (k + 1) : 0;
    ++n;
  }
  store::WorkingSet ws;
  for (auto _ : state) {
    store::derive_tax_flags(pages, ws);
    benchmark::DoNotOptimize(ws.A_DEDUC.data());
  }
}
BENCHMARK(BM_FlagsAndCreditsSummary);

// Both, as one store of the final page costs them.
void BM_StoreOfTheFinalPage(benchmark::State& state) {
  const tax::Slots typed = busy_final_page();
  store::TaxPages pages;
  for (store::TaxPages::Page* p : {&pages.D1, &pages.D2, &pages.D3, &pages.D4, &pages.D5, &pages.D6, &pages.D7,
                                   &pages.D8, &pages.A1, &pages.A2, &pages.A3, &pages.A4, &pages.A5, &pages.A6})
    p->v.assign(70, 0.0);
  pages.A6.found = true;
  store::WorkingSet ws;
  for (auto _ : state) {
    pages.A6.v = typed;
    tax::F_AJUST_2(pages.A6.v, '0', {false, 365});
    store::derive_tax_flags(pages, ws);
    benchmark::DoNotOptimize(ws.A_DEDUC.data());
  }
}
BENCHMARK(BM_StoreOfTheFinalPage);

}  // namespace

BENCHMARK_MAIN();
