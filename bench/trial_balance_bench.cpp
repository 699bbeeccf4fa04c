// The import of a trial balance: a file of 5,000 accounts (subaccounts of 8 digits spread over
// the whole chart, debit, credit and balance in the Spanish style, ";"-separated, names in the
// Windows code page) read, placed on the model's lines, checked and turned into the preview's
// lines; one account in fifty has its balance on the unusual side.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include "entry/trial_balance.h"

namespace {

std::string amount(std::int64_t cents) {
  const bool negative = cents < 0;
  const std::int64_t a = negative ? -cents : cents;
  std::string whole = std::to_string(a / 100), grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += '.';
    grouped += whole[i];
  }
  const int f = static_cast<int>(a % 100);
  return (negative ? "-" : "") + grouped + "," + (f < 10 ? "0" : "") + std::to_string(f);
}

std::string trial_balance(int lines) {
  const auto& chart = entry::trial::chart();
  std::string out = "Cuenta;T\xEDtulo;Debe;Haber;Saldo\r\n";
  std::uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::int64_t>((seed >> 33) % 10000000);
  };
  std::int64_t debits = 0, credits = 0;
  for (int i = 0; i < lines - 1; ++i) {
    const entry::trial::ChartRow& row = chart[static_cast<std::size_t>(i) % chart.size()];
    std::string code = row.prefix;
    const std::string n = std::to_string(i);
    code += std::string(8 - code.size() - std::min<std::size_t>(n.size(), 8 - code.size()), '0') +
            n.substr(n.size() - std::min<std::size_t>(n.size(), 8 - code.size()));
    // Balances on the account's usual side, but for one account in fifty.
    std::int64_t d = next(), c = next();
    const bool credit_side =
        row.side == entry::trial::Side::Credit || row.side == entry::trial::Side::OnlyCredit;
    if ((credit_side ? d > c : c > d) != (i % 50 == 0)) std::swap(d, c);
    debits += d;
    credits += c;
    out += code + ";Cuenta n\xBA " + n +
           " de la compa\xF1\xED"
           "a;" +
           amount(d) + ";" + amount(c) + ";" + amount(d - c) + "\r\n";
  }
  // Partidas pendientes de aplicación squares it.
  const std::int64_t d = credits > debits ? credits - debits : 0,
                     c = debits > credits ? debits - credits : 0;
  out +=
      "55599999;Partidas pendientes;" + amount(d) + ";" + amount(c) + ";" + amount(d - c) + "\r\n";
  return out;
}

void BM_ImportTrialBalance(benchmark::State& state) {
  // The file as the screen hands it over, read from the disk once.
  const entry::trial::Source source{"BALANCE.CSV", trial_balance(static_cast<int>(state.range(0)))};
  const std::string& bytes = source.bytes;
  const store::WorkingSet ws;
  std::size_t lines = 0, accounts = 0;
  for (auto _ : state) {
    const auto im = entry::trial::prepare_import(source, std::nullopt, "4300 A13\n1130 P5\n");
    const auto preview = entry::trial::preview_lines(im, ws);
    lines = preview.size();
    accounts = im.files[0].accounts.size();
    benchmark::DoNotOptimize(preview.data());
  }
  state.counters["accounts"] = static_cast<double>(accounts);
  state.counters["preview_lines"] = static_cast<double>(lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ImportTrialBalance)->Arg(60)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReadTrialBalance(benchmark::State& state) {
  const std::string bytes = trial_balance(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto tb = entry::trial::read_trial_balance(bytes);
    benchmark::DoNotOptimize(tb.accounts.data());
  }
}
BENCHMARK(BM_ReadTrialBalance)->Arg(5000)->Unit(benchmark::kMillisecond);

// The stages after the reading, each alone: the accounts placed on the lines, and the preview.
void BM_PlaceAccounts(benchmark::State& state) {
  const std::string bytes = trial_balance(static_cast<int>(state.range(0)));
  const auto tb = entry::trial::read_trial_balance(bytes);
  const auto office = entry::trial::read_office_map("4300 A13\n1130 P5\n");
  for (auto _ : state) {
    auto y = entry::trial::place_accounts(tb.accounts, 0, office);
    benchmark::DoNotOptimize(y.placed.data());
  }
}
BENCHMARK(BM_PlaceAccounts)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PreviewLines(benchmark::State& state) {
  const std::string bytes = trial_balance(static_cast<int>(state.range(0)));
  const auto im =
      entry::trial::prepare_import({"BALANCE.CSV", bytes}, std::nullopt, "4300 A13\n1130 P5\n");
  const store::WorkingSet ws;
  for (auto _ : state) {
    const auto preview = entry::trial::preview_lines(im, ws);
    benchmark::DoNotOptimize(preview.data());
  }
}
BENCHMARK(BM_PreviewLines)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
