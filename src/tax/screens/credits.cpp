#include "tax/screens/screens.h"

#include <algorithm>
#include <string>

#include "core/cp850.h"
#include "core/money.h"
#include "entry/balance.h"
#include "entry/entry.h"
#include "output/return/design.h"
#include "shell/kit.h"
#include "shell/mask.h"
#include "store/tables.h"

namespace tax::screens {

void seek_block(shell::Context& ctx, std::string_view key, int index) {
  if (!ctx.texts) return;
  // A screen block is 19 lines: step to the last line of the block before the one wanted.
  ctx.texts->seek(key);
  for (int i = 0; i < 19 * index - 1; ++i) ctx.texts->skip();
}

void draw_block(shell::Context& ctx, std::string_view key, int index) {
  if (index == 0 || !ctx.texts) {
    shell::F_TITULO(ctx, key);
    return;
  }
  seek_block(ctx, key, index);
  shell::F_TITULO(ctx, "NO");
}

int period_days(const shell::Context& ctx) {
  const bool period = !ctx.MPERINI.empty() && !ctx.MPERFIN.empty() && ctx.MPERFIN >= ctx.MPERINI;
  return period ? ctx.MPERFIN - ctx.MPERINI + 1 : 365;
}

void with_deleted_visible(shell::Context& ctx, const std::function<void()>& run) {
  xbase::Table& carac = *ctx.db.alias("CARAC");
  const bool hidden = carac.hide_deleted();
  carac.set_hide_deleted(false);
  run();
  carac.set_hide_deleted(hidden);
}

void refresh_flags(shell::Context& ctx) {
  store::Sections sections = ctx.sections();
  store::refresh_tax_flags(sections, ctx.ws, entry::company(ctx));
}

bool store_page(shell::Context& ctx, std::string_view code, const Slots& slots) {
  entry::store_data(ctx, code, {slots}, kLockSeconds);
  refresh_flags(ctx);
  return true;
}

bool negative_allowed(std::string_view code, int n) { return !output::ret::unsigned_slot(code, n); }

std::function<bool()> sign_check(shell::Context& ctx, std::string_view code, int n, const double& amount,
                                 std::function<bool()> then) {
  return [&ctx, code = std::string(code), n, &amount, then = std::move(then)] {
    if (amount < 0 && !negative_allowed(code, n)) {
      ctx.warn();
      shell::clear_message(ctx);
      ctx.con.say(23, 4, text::cp850("¡ ESTA CASILLA NO ADMITE IMPORTES NEGATIVOS !"));
      return false;
    }
    return then ? then() : true;
  };
}

namespace {

bool cooperative(const shell::Context& ctx) { return ctx.ws.M_REGTRIBU == "4"; }

void paint_totals(shell::Context& ctx, const CreditScreen& screen, Slots& s) {
  F_DEDUC_totals(screen, s, cooperative(ctx));
  for (const CreditShownValue& v : screen.shown)
    entry::paint_computed(ctx, v.row, v.col, shown_value(v, s, ctx.ws.A_DEDUC), kAmountMask);
}

}  // namespace

bool F_DEDUC(shell::Context& ctx, const CreditScreen& screen) {
  draw_block(ctx, "D ", screen.block);
  // The whole record: the applied amounts the liquidation keeps beyond the page's own slots
  // are stored back as they were read.
  Slots s = ctx.sections().read_data(entry::company(ctx), screen.section, 1, store::kDatosValues)[0];
  paint_totals(ctx, screen, s);

  int passes = 0;
  for (const CreditField& f : screen.fields) passes = std::max(passes, f.pass + 1);
  auto groups = [&] {
    for (int pass = 0; pass < passes; ++pass) {
      for (const CreditField& f : screen.fields) {
        if (f.pass != pass) continue;
        const std::string name = "ADEDUC[" + std::to_string(f.slot) + "]";
        double& slot = s[f.slot - 1];
        std::function<bool()> valid;
        if (f.percent)
          valid = [&ctx, &slot] {
            if (slot >= 0 && slot <= 100) return true;
            ctx.warn();
            return false;
          };
        else
          valid = sign_check(ctx, screen.section, f.slot, slot, [&ctx, &screen, &s] {
            paint_totals(ctx, screen, s);
            return true;
          });
        shell::F_GET(ctx, f.row, f.col, shell::Var(name, slot),
                     std::string(f.percent ? kPercentMask : kAmountMask), {}, valid);
      }
      entry::read_or_show(ctx);
    }
  };

  switch (entry::page_cycle(ctx, groups)) {
    case entry::PageEnd::Left: return false;
    case entry::PageEnd::Viewed: return true;  // nothing changed: nothing stored
    case entry::PageEnd::Edited: break;
  }
  paint_totals(ctx, screen, s);
  return store_page(ctx, screen.section, s);
}

bool F_SOCDEDUC(shell::Context& ctx) {
  for (const CreditScreen& screen : credit_screens(cooperative(ctx)))
    if (!F_DEDUC(ctx, screen)) break;
  return true;
}

}  // namespace tax::screens
