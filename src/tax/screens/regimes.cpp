// The special regimes' screens: a cooperative's split of its result ("CO"), the amounts a
// transparent entity imputes to its members ("T2", then the members list "T1"), and the
// volume of operations under joint taxation ("TR"). The arithmetic is tax/regimes.h.

#include <string>

#include "core/money.h"
#include "entry/balance.h"
#include "entry/entry.h"
#include "entry/identification.h"
#include "entry/list_editor.h"
#include "shell/kit.h"
#include "store/tables.h"
#include "tax/regimes.h"
#include "tax/screens/screens.h"

namespace tax::screens {

namespace {

constexpr std::string_view kShareMask = "999.99";

Slots load(shell::Context& ctx, std::string_view code) {
  return ctx.sections().read_data(entry::company(ctx), code, 1, store::kDatosValues)[0];
}

// An amount field of slot `slot` of `s`, checked (and its page repainted) by `valid`. The
// section an array is stored in: "ACOOPE" in "CO", "ATRANS" in "T2", "ACONJU" in "TR"; an
// amount of it that reaches a box without a sign is refused negative.
void amount_field(shell::Context& ctx, const char* array, Slots& s, int slot, int row, int col,
                  std::function<bool()> valid = {}, std::string_view mask = kAmountMask) {
  const std::string_view a(array);
  const std::string_view code = a == "ACOOPE" ? "CO" : a == "ATRANS" ? "T2" : "TR";
  if (mask == kAmountMask) valid = sign_check(ctx, code, slot, s[slot - 1], std::move(valid));
  shell::F_GET(ctx, row, col, shell::Var(std::string(array) + "[" + std::to_string(slot) + "]", s[slot - 1]),
               std::string(mask), {}, std::move(valid));
}

// Whether the open company's return is unfinished (status codes blank).
bool unfinished(shell::Context& ctx) {
  entry::go_to_register(ctx);
  return ctx.db.alias("EMPRE")->get("ESTADO").text() == "  ";
}

// ---- CO -----------------------------------------------------------------------------------

void paint_cooperative(shell::Context& ctx, const Slots& co, CoopStep step) {
  auto at = [&co](int n) { return co[n - 1]; };
  auto paint = [&ctx](int row, int col, double v) { entry::paint_computed(ctx, row, col, v, kAmountMask); };
  if (step != CoopStep::Adjustment) {
    paint(10, 66, at(8));
    paint(11, 53, at(9));
    paint(11, 66, at(15));
  }
  if (step == CoopStep::Opening) paint(15, 53, at(13));
  for (int k : {10, 11, 12, 14}) paint(k + 2, 66, at(k + 6));
  paint(17, 53, at(21));
  paint(17, 66, at(22));
}

}  // namespace

bool F_SOCCOOPE(shell::Context& ctx) {
  draw_block(ctx, "CO", 0);
  Slots co = load(ctx, "CO");
  co.resize(kCoopSlots);
  const double result = money::cents(ctx.ws.A_DIST1[0]);
  const bool must_store = cooperative_must_store(co, result, unfinished(ctx));
  open_cooperative(co);
  F_COOPE(co, result, CoopStep::Opening);
  paint_cooperative(ctx, co, CoopStep::Opening);

  auto step = [&](CoopStep kind, int slot) {
    return [&ctx, &co, result, kind, slot] {
      F_COOPE(co, result, kind, slot);
      paint_cooperative(ctx, co, kind);
      return true;
    };
  };
  auto groups = [&] {
    // The income lines, both columns, then the further amount subtracted of each.
    for (int k = 1; k <= 3; ++k) {
      amount_field(ctx, "ACOOPE", co, k, k + 5, 53, step(CoopStep::Results, k));
      amount_field(ctx, "ACOOPE", co, k + 4, k + 5, 66, step(CoopStep::Results, k + 4));
    }
    amount_field(ctx, "ACOOPE", co, 28, 9, 53, step(CoopStep::Results, 28));
    amount_field(ctx, "ACOOPE", co, 29, 9, 66, step(CoopStep::Results, 29));
    entry::read_or_show(ctx);
    // The cooperative part of each adjustment line.
    for (int k = 10; k <= 14; ++k) amount_field(ctx, "ACOOPE", co, k, k + 2, 53, step(CoopStep::Adjustment, k));
    entry::read_or_show(ctx);
  };
  const entry::PageEnd end = entry::page_cycle(ctx, groups);
  if (end == entry::PageEnd::Left) return false;
  if (end == entry::PageEnd::Viewed && !must_store) return true;
  return store_page(ctx, "CO", co);
}

bool F_SOCTRANS(shell::Context& ctx) {
  store::WorkingSet& ws = ctx.ws;
  ws.M_BASETRAN = members_base(load(ctx, "A6")[kBaseSlot - 1], ws.M_TIPOTRAN);

  draw_block(ctx, "TF", 0);
  Slots t2 = load(ctx, "T2");
  t2.resize(kTransSlots);
  auto percentage = [&ctx, &t2](int k) {
    return [&ctx, &t2, k] {
      if (valid_percentage(t2[k - 1])) return true;
      ctx.warn();
      return false;
    };
  };
  auto groups = [&] {
    for (int first : {1, 5}) {
      const int top = first == 1 ? 7 : 13;
      for (int k = first; k < first + 4; ++k) {
        amount_field(ctx, "ATRANS", t2, k + 8, top + k - first, 26);
        amount_field(ctx, "ATRANS", t2, k, top + k - first, 56, percentage(k), kShareMask);
      }
      entry::read_or_show(ctx);
    }
    amount_field(ctx, "ATRANS", t2, 17, 20, 66);
    amount_field(ctx, "ATRANS", t2, 18, 21, 66);
    entry::read_or_show(ctx);
  };
  switch (entry::page_cycle(ctx, groups)) {
    case entry::PageEnd::Left: return true;
    case entry::PageEnd::Viewed: break;  // nothing changed: nothing stored
    case entry::PageEnd::Edited:
      if (!store_page(ctx, "T2", t2)) return true;
      break;
  }
  // The members, whose shares of the base are computed from M_BASETRAN.
  with_deleted_visible(ctx, [&ctx] {
    seek_block(ctx, "TF", 1);
    entry::F_ENTRA(ctx, "T1", "NO");
  });
  return true;
}

namespace {

void paint_joint(shell::Context& ctx, const Slots& tr) {
  auto at = [&tr](int n) { return tr[n - 1]; };
  entry::paint_computed(ctx, 8, 49, at(3), kAmountMask);
  for (int k = 4; k <= 7; ++k) entry::paint_computed(ctx, k + 6, 63, at(k + 5), kShareMask);
  entry::paint_computed(ctx, 14, 49, at(8), kAmountMask);
  entry::paint_computed(ctx, 14, 63, at(13), kShareMask);
}

}  // namespace

bool F_SOCCONJU(shell::Context& ctx) {
  draw_block(ctx, "TR", 0);
  Slots tr = joint_from_record(load(ctx, "TR"));
  F_CONJU(tr, 0);
  paint_joint(ctx, tr);
  auto after = [&ctx, &tr](int slot) {
    return [&ctx, &tr, slot] {
      F_CONJU(tr, slot);
      paint_joint(ctx, tr);
      return true;
    };
  };
  auto groups = [&] {
    amount_field(ctx, "ACONJU", tr, 1, 6, 49, after(1));
    amount_field(ctx, "ACONJU", tr, 2, 7, 49, after(2));
    entry::read_or_show(ctx);
    for (int k = 4; k <= 7; ++k) amount_field(ctx, "ACONJU", tr, k, k + 6, 49, after(k));
    entry::read_or_show(ctx);
  };
  if (entry::page_cycle(ctx, groups) == entry::PageEnd::Edited) store_page(ctx, "TR", joint_record(tr));
  return true;
}

}  // namespace tax::screens
