#include <string>

#include "core/money.h"
#include "entry/balance.h"
#include "entry/entry.h"
#include "shell/kit.h"
#include "shell/mask.h"
#include "store/tables.h"
#include "tax/screens/screens.h"

namespace tax::screens {

namespace {

// Screen columns of the increases, the decreases and the results.
constexpr int kIncrease = 36, kDecrease = 49, kResult = 66;
// The distribution line of the result allocated to the legal reserve.
constexpr int kReserveLine = 4;

bool cooperative(const shell::Context& ctx) { return ctx.ws.M_REGTRIBU == "4"; }

void paint(shell::Context& ctx, int row, int col, double value) {
  entry::paint_computed(ctx, row, col, value, kAmountMask);
}

// An entered value the computation may have rewritten, shown again as its field shows it.
void repaint_field(shell::Context& ctx, int row, int col, double value, std::string_view mask = kAmountMask) {
  ctx.colour(shell::kNormalColour);
  ctx.con.say(row, col, shell::mask::transform(value, mask));
}

// The carried amounts on row 5: the increases and decreases of the pages before, and the
// result this page starts from.
void paint_carried(shell::Context& ctx, const Running& run, double start) {
  paint(ctx, 5, kIncrease, run.M_DIFER1);
  paint(ctx, 5, kDecrease, run.M_DIFER2);
  paint(ctx, 5, kResult, start);
}

Slots load(shell::Context& ctx, const std::string& code) {
  return ctx.sections().read_data(entry::company(ctx), code, 1, store::kDatosValues)[0];
}

}  // namespace

bool F_AJUST1(shell::Context& ctx, int page, Running& run) {
  const std::string code = "A" + std::to_string(page);
  draw_block(ctx, "AJ", page - 1);
  Slots s = load(ctx, code);
  if (page == 1) {
    s[0] = money::cents(ctx.ws.A_DIST1[0]);  // the result of the year
    paint(ctx, 5, kResult, s[0]);
  } else {
    s[0] = run.M_DIFER3;
    paint_carried(ctx, run, s[0]);
  }

  auto totals = [&ctx, page, &s, &run] {
    F_AJUST_1(page, s);
    if (page == 1) paint(ctx, 8, kResult, result_before_tax(s));
    paint(ctx, 21, kIncrease, money::cents(run.M_DIFER1 + s[37]));
    paint(ctx, 21, kDecrease, money::cents(run.M_DIFER2 + s[38]));
    paint(ctx, 21, kResult, s[39]);
    return true;
  };
  totals();

  auto groups = [&] {
    for (const AdjustLine& l : adjust_lines(page)) {
      if (l.increase)
        shell::F_GET(ctx, l.row, kIncrease, shell::Var("AAJUST[" + std::to_string(l.line) + "]", s[l.line - 1]),
                     std::string(kAmountMask), {}, sign_check(ctx, code, l.line, s[l.line - 1], totals));
      if (l.decrease)
        shell::F_GET(ctx, l.row, kDecrease,
                     shell::Var("AAJUST[" + std::to_string(l.line + 20) + "]", s[l.line + 19]),
                     std::string(kAmountMask), {}, sign_check(ctx, code, l.line + 20, s[l.line + 19], totals));
    }
    entry::read_or_show(ctx);
  };
  if (entry::page_cycle(ctx, groups) == entry::PageEnd::Left) return false;
  // Every acceptance stores the page: its result is what the next page starts from.
  totals();
  if (!store_page(ctx, code, s)) return false;
  carry(run, page, s, cooperative(ctx));
  return true;
}

namespace {

// Every value page "A6" computes, where the page shows it.
void paint_final(shell::Context& ctx, const Running& run, const Slots& s, const FinalStages& st) {
  auto slot = [&s](int n) { return s[n - 1]; };
  paint(ctx, 7, kResult, slot(28));
  if (cooperative(ctx)) {
    repaint_field(ctx, 8, kDecrease, slot(19));
    paint(ctx, 8, kResult, slot(27));
  }
  paint(ctx, 9, kIncrease, money::cents(run.M_DIFER1 + slot(38)));
  paint(ctx, 9, kDecrease, money::cents(run.M_DIFER2 + slot(39)));
  paint(ctx, 10, kResult, st.limited);
  paint(ctx, 11, kResult, slot(4));
  paint(ctx, 12, kResult, slot(30));
  paint(ctx, 13, kResult, slot(42));
  if (!cooperative(ctx)) {
    paint(ctx, 15, kDecrease, slot(17));
    paint(ctx, 15, kResult, slot(25));
    repaint_field(ctx, 16, kDecrease, slot(17));
    const int pairs[4] = {7, 31, 43, 47};
    for (int i = 0; i < 4; ++i) {
      repaint_field(ctx, 17 + i, kIncrease, slot(pairs[i]));
      repaint_field(ctx, 17 + i, kDecrease, slot(pairs[i] + 1));
      paint(ctx, 17 + i, kResult, st.pairs_reduce ? slot(pairs[i] + 3) : slot(pairs[i] + 2));
    }
  }
  paint(ctx, 16, kResult, st.offset);
  paint(ctx, 21, kResult, slot(kBaseSlot));  // the taxable base, as it is stored
}

}  // namespace

bool F_AJUST2(shell::Context& ctx, const Running& run) {
  draw_block(ctx, "AJ", 5);
  Slots s = load(ctx, "A6");
  const bool coop = cooperative(ctx);
  const double available = coop ? 0 : load(ctx, "D5")[28];
  FinalTerms terms{.cooperative = coop, .days = period_days(ctx)};
  terms.band = company_band(ctx.ws);
  // A cooperative's allocation to its compulsory reserve fund is its line of the legal
  // reserve in the distribution of the result.
  if (coop) terms.reserve_allocation = money::cents(ctx.ws.A_DIST1[kReserveLine - 1]);
  prepare_final(s, run, available, terms);
  paint_carried(ctx, run, s[0]);

  auto compute = [&ctx, &run, &s, terms](char code) {
    FinalStages stages;
    const bool ok = F_AJUST_2(s, code, terms, &stages);
    paint_final(ctx, run, s, stages);
    if (!ok) ctx.warn();
    return ok;
  };
  compute('0');

  struct FinalField {
    int slot, row, col;
    char code;
    bool ordinary, cooperative;  // offered outside regime "4", under it
    std::string_view mask = kAmountMask;
  };
  static const FinalField fields[] = {
      {15, 6, kIncrease, '1', true, true},  {16, 6, kDecrease, '2', true, true},
      {18, 7, kIncrease, '1', true, true},  {20, 7, kDecrease, '3', true, true},
      {19, 8, kDecrease, '4', false, true}, {3, 11, kDecrease, '5', true, true},
      {29, 12, kDecrease, '5', true, true}, {41, 13, kDecrease, '5', true, true},
      {5, 14, kIncrease, '6', true, true},  {6, 15, 44, '6', true, false, kOffsetPercentMask},
      {17, 16, kDecrease, '7', true, false}, {7, 17, kIncrease, '8', true, false},
      {8, 17, kDecrease, '8', true, false}, {31, 18, kIncrease, '8', true, false},
      {32, 18, kDecrease, '8', true, false}, {43, 19, kIncrease, '8', true, false},
      {44, 19, kDecrease, '8', true, false}, {47, 20, kIncrease, '8', true, false},
      {48, 20, kDecrease, '8', true, false},
  };
  auto groups = [&] {
    for (const FinalField& f : fields) {
      if (!(coop ? f.cooperative : f.ordinary)) continue;
      double& slot = s[f.slot - 1];
      std::function<bool()> valid = sign_check(ctx, "A6", f.slot, slot, [&compute, code = f.code] { return compute(code); });
      if (f.slot == 6)  // a percentage of the base: 0 to 100
        valid = [&ctx, &slot, &compute] {
          if (slot < 0 || slot > 100) {
            ctx.warn();
            return false;
          }
          return compute('6');
        };
      shell::F_GET(ctx, f.row, f.col, shell::Var("AAJUST[" + std::to_string(f.slot) + "]", slot),
                   std::string(f.mask), {}, valid);
    }
    entry::read_or_show(ctx);
  };
  if (entry::page_cycle(ctx, groups) == entry::PageEnd::Left) return false;
  if (!store_page(ctx, "A6", s)) return false;

  // Cooperatives: the adjustments of the year go to the cooperative's page, slots 23 to 27
  // (values 23 to 27 of its record): the increases; the decreases with the three reductions
  // capped at 10 % of the base (slots 4, 30 and 42, all subtracted from the base); the
  // cooperative reduction; the leveling reserve; the capitalisation reserve.
  if (coop) {
    Slots co = load(ctx, "CO");
    co[23 - 1] = money::cents(run.M_DIFER1 + run.M_POSISOC);
    co[24 - 1] = money::cents(run.M_DIFER2 + run.M_NEGISOC + s[4 - 1] + s[30 - 1] + s[42 - 1]);
    co[25 - 1] = s[27 - 1];
    co[26 - 1] = money::cents(s[15 - 1] - s[16 - 1]);
    co[27 - 1] = money::cents(s[18 - 1] - s[28 - 1]);
    entry::store_data(ctx, "CO", {co}, kLockSeconds);
  }
  return true;
}

bool F_SOCAJUST(shell::Context& ctx) {
  Running run;
  for (int page = 1; page <= 5; ++page)
    if (!F_AJUST1(ctx, page, run)) return false;
  return F_AJUST2(ctx, run);
}

}  // namespace tax::screens
