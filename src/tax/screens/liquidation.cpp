// The liquidation screens: five pages that carry an amount from one to the next, each stored
// on acceptance (changed or not), with the arithmetic of tax/liquidation.h. The screen shows,
// at row 5, the amount the page starts from; every derived value is repainted after each field.

#include <functional>
#include <string>

#include "core/cp850.h"
#include "core/money.h"
#include "entry/balance.h"
#include "entry/entry.h"
#include "entry/groups.h"
#include "entry/list_editor.h"
#include "shell/kit.h"
#include "shell/mask.h"
#include "store/tables.h"
#include "tax/liquidation.h"
#include "tax/screens/screens.h"

namespace tax::screens {

namespace {

constexpr std::string_view kRateMask = "99.9";
constexpr std::string_view kShareMask = "999.99";

void paint(shell::Context& ctx, int row, int col, double value) {
  entry::paint_computed(ctx, row, col, value, kAmountMask);
}

Slots load(shell::Context& ctx, std::string_view code, int size, bool* found = nullptr) {
  return ctx.sections().read_data(entry::company(ctx), code, 1, size, found)[0];
}

LiquidationTerms terms_of(const shell::Context& ctx) {
  const store::WorkingSet& ws = ctx.ws;
  LiquidationTerms t;
  t.regime = ws.M_REGTRIBU;
  t.transparency = ws.M_TIPOTRAN;
  t.reduced = ws.M_REDUDIME;
  t.cooperative_rate = ws.M_TIPOCOOP;
  t.residents = ws.M_RESITRAN;
  t.non_residents = ws.M_NORETRAN;
  t.unidentified = ws.M_NOIDTRAN;
  t.joint = ws.M_REGCONJU == "+";
  t.days = period_days(ctx);
  return t;
}

// An edit field of a page: its slot, where it stands, and its mask.
struct SlotField {
  int slot, row, col;
  std::string_view mask = kAmountMask;
};

// The fields of page 1: the part of the base at 1 %, the rate, the cooperative's corrections
// and offset (regime "4" only), the amount added to the tax.
std::vector<SlotField> fields_L1(bool cooperative) {
  std::vector<SlotField> f = {{13, 11, 49}, {7, 12, 59, kRateMask}};
  if (cooperative)
    f.insert(f.end(), {{14, 14, 36}, {15, 14, 49}, {16, 15, 36}, {17, 15, 49}, {9, 16, 49}, {18, 17, 36}, {19, 17, 49}});
  f.push_back({21, 19, 63});
  return f;
}

std::vector<SlotField> fields_L2() {
  std::vector<SlotField> f;
  for (int k = 3; k <= 17; ++k) f.push_back({k, k + 3, 48});
  return f;
}

// Page 4 shows its credits in the order of the return, which is not the order of the slots.
std::vector<SlotField> fields_L4() {
  return {{2, 6, 48}, {5, 7, 48}, {3, 8, 48}, {7, 9, 48}, {4, 10, 48}, {8, 11, 48}, {9, 12, 48}, {6, 13, 48}};
}

std::vector<SlotField> fields_L7() {
  std::vector<SlotField> f;
  for (int k = 3; k <= 10; ++k) {
    f.push_back({k, k + 4, 48});
    f.push_back({k + 10, k + 4, 66});
  }
  return f;
}

// The foral counterparts of page 5 only under joint taxation.
std::vector<SlotField> fields_L5(bool joint) {
  std::vector<SlotField> f;
  for (int k = 5; k <= 7; ++k) {
    f.push_back({k, k + 3, 48});
    if (joint) f.push_back({k + 3, k + 3, 66});
  }
  for (int k = 13; k <= 15; ++k) {
    f.push_back({k, k - 1, 48});
    if (joint) f.push_back({k + 3, k - 1, 66});
  }
  return f;
}

// The derived values of each page, where the page shows them.
void paint_L1(shell::Context& ctx, const Slots& s, const LiquidationTerms& t) {
  auto at = [&s](int n) { return s[n - 1]; };
  if (t.regime == "4") {
    paint(ctx, 6, 48, at(2));
    paint(ctx, 7, 48, at(3));
    paint(ctx, 16, 66, at(12));
  }
  if (t.regime == "3")
    for (int k = 4; k <= 6; ++k) paint(ctx, k + 4, 48, at(k));
  paint(ctx, 13, 63, at(8));
  paint(ctx, 18, 63, at(20));
  paint(ctx, 20, 63, at(10));
}

void paint_L2(shell::Context& ctx, const Slots& s) {
  for (int k = 3; k <= 17; ++k) paint(ctx, k + 3, 66, s[k + 20 - 1]);
  paint(ctx, 21, 63, s[40 - 1]);
}

void paint_L4(shell::Context& ctx, const Slots& s) {
  const int applied[][2] = {{7, 15}, {8, 13}, {9, 17}, {10, 14}, {11, 18}, {13, 16}};
  for (const auto& a : applied) paint(ctx, a[0], 66, s[a[1] - 1]);
  paint(ctx, 14, 63, s[25 - 1]);
}

void paint_L7(shell::Context& ctx, const Slots& s, const LiquidationTerms& t) {
  paint(ctx, 15, 66, s[21 - 1]);
  paint(ctx, 16, 66, s[22 - 1]);
  paint(ctx, 18, 48, s[23 - 1]);
  if (t.joint) paint(ctx, 18, 66, s[24 - 1]);
}

void paint_L5(shell::Context& ctx, const Slots& s, const LiquidationTerms& t) {
  const int shown[][3] = {{7, 3, 4}, {11, 11, 12}, {15, 19, 20}};
  for (const auto& r : shown) {
    paint(ctx, r[0], 48, s[r[1] - 1]);
    if (t.joint) paint(ctx, r[0], 66, s[r[2] - 1]);
  }
}

// Pages 7 and 5 under joint taxation: the State's share, and the percentages of "TR" on row 21.
void prepare_joint(shell::Context& ctx, LiquidationTerms& t) {
  bool found = false;
  const Slots tr = t.joint ? load(ctx, "TR", 13, &found) : Slots(13);
  t.state_share = state_share(t.joint, found, tr);
  if (!t.joint || !found) return;
  const int columns[] = {42, 52, 62, 72};
  entry::paint_computed(ctx, 21, 32, money::cents(tr[13 - 1] / 100), kShareMask);
  for (int i = 0; i < 4; ++i) entry::paint_computed(ctx, 21, columns[i], money::cents(tr[9 + i - 1] / 100), kShareMask);
}

// Page 2: the double-taxation pages keep what this return applied of their totals.
void store_applied_double_taxation(shell::Context& ctx, const Slots& l2) {
  struct Into {
    const char* code;
    int from[3], to[3];
  };
  for (const Into& p : {Into{"D7", {29, 30, 31}, {39, 55, 56}}, Into{"D8", {32, 33, 34}, {39, 40, 41}}}) {
    bool found = false;
    Slots page = load(ctx, p.code, store::kDatosValues, &found);
    if (!found) continue;
    for (int i = 0; i < 3; ++i) page[p.to[i] - 1] = l2[p.from[i] - 1];
    entry::store_data(ctx, p.code, {page}, kLockSeconds);
  }
}

// Page 4: what was applied, served to the lines of the credit pages that exist.
void distribute_applied_credits(shell::Context& ctx, const Slots& l4) {
  const char* codes[] = {"D1", "D2", "D3", "D4"};
  Slots pages[4];
  bool found[4] = {};
  for (int i = 0; i < 4; ++i) pages[i] = load(ctx, codes[i], store::kDatosValues, &found[i]);
  auto existing = [&](int i) { return found[i] ? &pages[i] : nullptr; };
  F_CALCUDED(l4, ctx.ws.A_DEDUC, {existing(0), existing(1), existing(2), existing(3)});
  for (int i = 0; i < 4; ++i)
    if (found[i]) entry::store_data(ctx, codes[i], {pages[i]}, kLockSeconds);
}

}  // namespace

bool F_LIQUI(shell::Context& ctx, char page, int size, double& M_LIQARRAS) {
  static const std::string pages = "12475";
  const std::string code = std::string("L") + page;
  draw_block(ctx, "L ", static_cast<int>(pages.find(page)));
  bool found = false;
  Slots s = load(ctx, code, size, &found);
  const double stored_base = s[0];
  s[0] = money::cents(M_LIQARRAS);
  paint(ctx, 5, 63, s[0]);

  LiquidationTerms t = terms_of(ctx);
  Caps caps;
  std::vector<SlotField> fields;
  // Recomputes the page after the field of slot `left` (0: the page opens) and repaints it;
  // false keeps the cursor in the field.
  std::function<bool(int)> compute;
  switch (page) {
    case '1': {
      const Slots co = load(ctx, "CO", 22);
      L1Sources src{co[21 - 1], co[22 - 1], load(ctx, "D5", 30)[30 - 1], found && stored_base > 0};
      prepare_L1(s, t, src);
      fields = fields_L1(t.regime == "4");
      compute = [&](int left) {
        if (left == 7 && s[7 - 1] < 0) {
          ctx.warn();
          return false;
        }
        const bool ok = F_LIQUI_1(s, t, left);
        paint_L1(ctx, s, t);
        return ok;
      };
      break;
    }
    case '2':
      caps = prepare_L2(s, ctx.ws.A_DEDUC);
      fields = fields_L2();
      compute = [&](int left) {
        const bool ok = F_LIQUI_2(s, t, caps, left);
        if (!ok) ctx.warn();
        paint_L2(ctx, s);
        return ok;
      };
      break;
    case '4':
      caps = prepare_L4(s, ctx.ws.A_DEDUC, t);
      fields = fields_L4();
      compute = [&](int left) {
        const bool ok = F_LIQUI_4(s, caps, left);
        if (!ok) ctx.warn();
        paint_L4(ctx, s);
        return ok;
      };
      break;
    case '7':
      prepare_joint(ctx, t);
      fields = fields_L7();
      compute = [&](int) {
        F_LIQUI_7(s, t);
        paint_L7(ctx, s, t);
        return true;
      };
      break;
    default:
      prepare_joint(ctx, t);
      fields = fields_L5(t.joint);
      compute = [&](int) {
        F_LIQUI_5(s, t);
        paint_L5(ctx, s, t);
        return true;
      };
      break;
  }
  compute(0);

  auto groups = [&] {
    for (const SlotField& f : fields)
      shell::F_GET(ctx, f.row, f.col, shell::Var("ALIQUI[" + std::to_string(f.slot) + "]", s[f.slot - 1]),
                   std::string(f.mask), {},
                   sign_check(ctx, code, f.slot, s[f.slot - 1], [&compute, slot = f.slot] { return compute(slot); }));
    entry::read_or_show(ctx);
  };
  if (entry::page_cycle(ctx, groups) == entry::PageEnd::Left) return false;

  // Every acceptance stores the page: the next one starts from what it carries.
  entry::store_data(ctx, code, {s}, kLockSeconds);
  if (page == '2') store_applied_double_taxation(ctx, s);
  if (page == '4') distribute_applied_credits(ctx, s);
  switch (page) {
    case '1': M_LIQARRAS = carried_L1(s); break;
    case '2': M_LIQARRAS = carried_L2(s); break;
    case '4': M_LIQARRAS = carried_L4(s); break;
    case '7': M_LIQARRAS = carried_L7(s); break;
    default: break;
  }
  return true;
}

bool F_SOCLIQUI(shell::Context& ctx) {
  store::WorkingSet& ws = ctx.ws;
  if (balance_difference(ws.A_ACTI1, ws.A_PASI1) != 0) {
    shell::tell(ctx, text::cp850("¡ BALANCE EJERCICIO ACTUAL CON DESCUADRE ! ... "));
    return true;
  }
  if (balance_difference(ws.A_ACTI2, ws.A_PASI2) != 0) {
    shell::tell(ctx, text::cp850("¡ BALANCE EJERCICIO ANTERIOR CON DESCUADRE ! ... "));
    return true;
  }
  // The return is not liquidated until the last page is accepted.
  shell::retry_until_done(ctx, "NO SE PUEDE GRABAR LA EMPRESA EN", "SOCEMPRE.DBF", [&ctx] {
    store::Sections sections = ctx.sections();
    sections.limit_lock_waits(kLockSeconds);
    xbase::Status s = sections.set_status(entry::register_record(ctx), {"  ", nullptr, nullptr});
    return s ? sections.commit() : s;
  });

  const double base = money::cents(load(ctx, "A6", kBaseSlot)[kBaseSlot - 1]);
  if (ws.M_REGTRIBU == "3") {
    // The members' shares of the base are stored with the list, changed or not.
    ws.M_BASETRAN = base < 0 && ws.M_TIPOTRAN != "3" && ws.M_TIPOTRAN != "4" ? 0 : base;
    bool accepted = false;
    with_deleted_visible(ctx, [&] {
      seek_block(ctx, "TF", 1);
      accepted = entry::F_ENTRA(ctx, "T1", "NO", true);
    });
    if (!accepted) return true;
  }
  // A cooperative's split of the result is stored again before page 1 reads its bases.
  if (ws.M_REGTRIBU == "4" && !F_SOCCOOPE(ctx)) return true;

  ctx.MMENSAJE.clear();
  double M_LIQARRAS = base;
  const std::pair<char, int> pages[] = {{'1', kL1Slots}, {'2', kL2Slots}, {'4', kL4Slots}, {'7', kL7Slots}, {'5', kL5Slots}};
  for (auto [page, size] : pages)
    if (!F_LIQUI(ctx, page, size, M_LIQARRAS)) return true;
  if (ws.M_REGCONJU == "+") entry::F_LIQCONJU(ctx);
  return true;
}

}  // namespace tax::screens
