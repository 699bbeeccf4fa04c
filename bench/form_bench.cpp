// The form engine's cost per key: a form of amount fields typed through the in-memory console,
// as a person types a balance sheet page (digits, a point, decimals, Enter).

#include <benchmark/benchmark.h>

#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/memory_terminal.h"
#include "shell/context.h"
#include "shell/kit.h"

namespace {

void BM_TypeAmountForm(benchmark::State& state) {
  const int fields = 17;
  console::MemoryTerminal term;
  console::Console con(term);
  shell::Context ctx(con);
  ctx.mem["MMEMAVISO"] = std::string("\a");
  ctx.mem["MMEMCOLOR"] = std::string("+");
  ctx.form.confirm = true;
  std::vector<double> amounts(fields);
  std::int64_t keys = 0;
  for (auto _ : state) {
    for (int i = 0; i < fields; ++i) {
      shell::F_GET(ctx, 5 + i, 40, shell::Var("A_ACTI1", amounts[i]), "99,999,999.99",
                   [&] { return shell::F_WHEN(ctx, 1, "Importe del ejercicio"); });
      term.type("-1234567.89").key(console::key::kEnter);
      keys += 12;
    }
    ctx.form.read(ctx);
  }
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(keys),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(amounts.data());
}
BENCHMARK(BM_TypeAmountForm);

}  // namespace

BENCHMARK_MAIN();
