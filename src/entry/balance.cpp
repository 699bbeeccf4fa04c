#include "entry/balance.h"

#include <algorithm>
#include <array>
#include <string>

#include "shell/calculator.h"
#include "console/keys.h"
#include "core/cp850.h"
#include "shell/kit.h"
#include "shell/mask.h"
#include "core/money.h"

namespace entry {

namespace key = console::key;

// ---- Shared by the amount screens ----------------------------------------------------------

double slot_sum(const std::vector<double>& slots, int first, int last, int extra) {
  double sum = 0;
  auto add = [&](int slot) {
    if (slot >= 1 && slot <= static_cast<int>(slots.size())) sum += money::cents(slots[slot - 1]);
  };
  for (int s = first; s <= last; ++s) add(s);
  if (extra) add(extra);
  return money::cents(sum);
}

double row_value(const std::vector<double>& slots, const PageRow& row) {
  return slot_sum(slots, row.first, row.last, row.extra);
}

void paint_computed(shell::Context& ctx, int row, int col, double value, std::string_view mask) {
  ctx.colour(shell::kTitleColour);
  ctx.con.say(row, col, shell::mask::transform(value, mask));
  ctx.colour(shell::kNormalColour);
}

void read_or_show(shell::Context& ctx) {
  if (ctx.MPASA == "-") ctx.form.read(ctx);
  else ctx.form.clear();
}

namespace {

void unbind_data_keys(shell::Context& ctx) {
  for (int k : {int{key::kEscape}, int{'+'}, int{'/'}}) ctx.form.unbind(k);
}

}  // namespace

PageEnd page_cycle(shell::Context& ctx, const std::function<void()>& groups, bool edit_first) {
  static const std::string hint = text::cp850("[+] Calculadora; [/] Conversor Euros");
  ctx.MPASA = edit_first ? "-" : "+";
  bool edited = edit_first;
  // An edit pass tells its keys on the message line, whatever the screen before left there.
  if (edit_first) {
    shell::clear_message(ctx);
    ctx.con.say(23, 4, hint);
  }
  for (;;) {
    shell::bind_data_keys(ctx);
    ctx.MOPCION = " ";
    groups();
    // Escape inside a form: F_ESCAPE has ended the read, answered "-" and unbound the keys.
    if (ctx.MOPCION == "-") {
      unbind_data_keys(ctx);
      return PageEnd::Left;
    }
    // The prompt's answer is a character: "+" must reach it, not open the calculator. Escape
    // stays bound, so that it abandons the page at the prompt too.
    ctx.form.unbind('+');
    ctx.form.unbind('/');
    if (!shell::F_CORRECTO(ctx, " +-")) {
      unbind_data_keys(ctx);
      return PageEnd::Left;
    }
    if (ctx.MOPCION == "+") {
      shell::clear_message(ctx);
      ctx.con.say(23, 4, hint);
      ctx.MPASA = "-";
      edited = true;
      continue;
    }
    unbind_data_keys(ctx);
    return edited ? PageEnd::Edited : PageEnd::Viewed;
  }
}

void store_data(shell::Context& ctx, std::string_view code, const std::vector<store::Values>& records,
                double lock_seconds) {
  store_data(ctx, {DataSection{code, records}}, lock_seconds);
}

void store_data(shell::Context& ctx, const std::vector<DataSection>& sections,
                double lock_seconds) {
  std::string codes;
  for (const DataSection& d : sections) codes += (codes.empty() ? "" : " Y ") + std::string(d.code);
  const std::string what = (sections.size() > 1 ? "NO SE PUEDEN GRABAR LOS APARTADOS "
                                                : "NO SE PUEDE GRABAR EL APARTADO ") +
                           codes + " EN";
  // The records as they were, to be put back when a later section of the same attempt fails.
  std::vector<std::vector<store::Values>> before;
  if (sections.size() > 1)
    for (const DataSection& d : sections) {
      std::size_t values = 0;
      for (const store::Values& r : d.records) values = std::max(values, r.size());
      before.push_back(ctx.sections().read_data(company(ctx), d.code,
                                                static_cast<int>(d.records.size()),
                                                static_cast<int>(values)));
    }
  // The system's message names the file that failed.
  shell::retry_until_done(ctx, what, "SOCDATOS.DBF", [&] {
    store::Sections s = ctx.sections();
    s.limit_lock_waits(lock_seconds);
    for (std::size_t i = 0; i < sections.size(); ++i) {
      xbase::Status st = s.write_data(company(ctx), sections[i].code, sections[i].records);
      if (!st) {
        for (std::size_t k = 0; k < i; ++k)
          static_cast<void>(s.write_data(company(ctx), sections[k].code, before[k]));
        return st;
      }
    }
    for (const DataSection& d : sections)
      if (xbase::Status st = s.stored(register_record(ctx), d.code); !st) return st;
    return xbase::Status{};
  });
}

void store_text(shell::Context& ctx, std::string_view code,
                const std::function<xbase::Status(store::Sections&)>& write, const std::string& what) {
  const std::string message = what.empty() ? "NO SE PUEDE GRABAR EL APARTADO " + std::string(code) + " EN" : what;
  shell::retry_until_done(ctx, message, "SOCCARAC.DBF", [&] {
    store::Sections sections = ctx.sections();
    xbase::Status s = write(sections);
    return s ? sections.stored(register_record(ctx), code) : s;
  });
}

// ---- The balance sheet ---------------------------------------------------------------------

namespace {

constexpr PageRow field(int row, int slot) { return {row, slot, slot, 0, RowKind::Field}; }
constexpr PageRow shown(int row, int slot) { return {row, slot, slot, 0, RowKind::Shown}; }
constexpr PageRow sum(int row, int first, int last, int extra = 0) {
  return {row, first, last, extra, RowKind::Sum};
}

// The subtotal rows of the model and the rows of the slots, page by page. Rows 19 to 21 carry
// the totals of both sides and their difference on every page.
const std::vector<PageRow> kPages[kBalancePages] = {
    // Non-current assets: intangible, tangible, property, group investments, financial ones.
    {sum(6, 1, 10), sum(7, 1, 2), field(8, 1), field(9, 2), field(10, 3), field(11, 4),
     sum(12, 5, 6), field(13, 5), field(14, 6), sum(15, 7, 8), field(16, 7), field(17, 8)},
    // The rest of the non-current assets and the first current ones; row 9 is the line of
    // non-current assets held for sale, which has no slot.
    {sum(6, 1, 10), field(7, 9), field(8, 10), sum(10, 11, 21), field(11, 11), sum(12, 12, 15),
     sum(13, 12, 13), field(14, 12), field(15, 13), field(16, 14), field(17, 15)},
    // Current investments, accruals and cash.
    {sum(6, 11, 21), sum(7, 16, 17), field(8, 16), field(9, 17), sum(10, 18, 19), field(11, 18),
     field(12, 19), field(13, 20), field(14, 21)},
    // Equity: own funds, capital, share premium and reserves (slot 33 is a reserve line).
    {sum(6, 1, 13, 33), sum(7, 1, 11, 33), sum(8, 1, 2), field(9, 1), field(10, 2), field(11, 3),
     sum(12, 4, 6, 33), field(13, 4), field(14, 5), field(15, 6), field(16, 33)},
    // Equity: the rest of own funds, the result taken from the profit and loss, adjustments and
    // grants.
    {sum(6, 1, 13, 33), sum(7, 1, 11, 33), field(8, 7), field(9, 8), field(10, 9),
     shown(11, kResultSlot), field(12, 11), field(13, 12), field(14, 13)},
    // Non-current liabilities.
    {sum(6, 14, 22), field(7, 14), sum(8, 15, 17), field(9, 15), field(10, 16), field(11, 17),
     field(12, 18), field(13, 19), field(14, 20), field(15, 21), field(16, 22)},
    // Current liabilities.
    {sum(6, 23, 32), field(7, 23), sum(8, 24, 26), field(9, 24), field(10, 25), field(11, 26),
     field(12, 27), sum(13, 28, 30), field(14, 28), field(15, 29), field(16, 30), field(17, 31),
     field(18, 32)},
};

bool asset_page(int page) { return page <= 3; }

}  // namespace

const std::vector<PageRow>& balance_rows(int page) { return kPages[page - 1]; }

double total_assets(const std::vector<double>& acti) { return slot_sum(acti, 1, kAssetSlots); }

double total_liabilities(const std::vector<double>& pasi) { return slot_sum(pasi, 1, kLiabilitySlots); }

double result_of_year(const std::vector<double>& resu) {
  return slot_sum(resu, 1, static_cast<int>(resu.size()));
}

bool F_BALA1(shell::Context& ctx, int page, int column, const std::vector<double>& slots, double base) {
  const int col = kYearColumn[column - 1];
  for (const PageRow& r : balance_rows(page))
    if (r.kind != RowKind::Field) paint_computed(ctx, r.row, col, row_value(slots, r));
  const bool assets = asset_page(page);
  const double total = assets ? total_assets(slots) : total_liabilities(slots);
  paint_computed(ctx, 19, col, total);
  paint_computed(ctx, 21, col, money::cents(assets ? total + base : base - total));
  return true;
}

bool F_BALA(shell::Context& ctx, std::string_view key, int page, bool& modified) {
  store::WorkingSet& ws = ctx.ws;
  const bool assets = asset_page(page);
  // The result of the year always comes from the profit and loss, even before it is stored.
  if (page == 4) {
    ws.A_PASI1[kResultSlot - 1] = result_of_year(ws.A_RESU1);
    ws.A_PASI2[kResultSlot - 1] = result_of_year(ws.A_RESU2);
  }
  shell::F_TITULO(ctx, key);

  std::array<std::vector<double>*, 2> target = {assets ? &ws.A_ACTI1 : &ws.A_PASI1,
                                                assets ? &ws.A_ACTI2 : &ws.A_PASI2};
  std::array<std::vector<double>, 2> copy = {*target[0], *target[1]};
  std::array<double, 2> base{};
  const std::array<const std::vector<double>*, 2> other = {assets ? &ws.A_PASI1 : &ws.A_ACTI1,
                                                           assets ? &ws.A_PASI2 : &ws.A_ACTI2};
  for (int c = 0; c < 2; ++c) {
    const double other_total = assets ? total_liabilities(*other[c]) : total_assets(*other[c]);
    paint_computed(ctx, 20, kYearColumn[c], other_total);
    base[c] = assets ? -other_total : other_total;
    F_BALA1(ctx, page, c + 1, copy[c], base[c]);
  }

  const char* names[2][2] = {{"A_ACTI1", "A_ACTI2"}, {"A_PASI1", "A_PASI2"}};
  auto groups = [&] {
    for (const PageRow& r : balance_rows(page)) {
      if (r.kind != RowKind::Field) continue;
      for (int c = 0; c < 2; ++c) {
        std::string name = std::string(names[assets ? 0 : 1][c]) + "[" + std::to_string(r.first) + "]";
        shell::F_GET(ctx, r.row, kYearColumn[c], shell::Var(name, copy[c][r.first - 1]),
                     std::string(kAmountMask), {},
                     [&ctx, page, c, &copy, &base] { return F_BALA1(ctx, page, c + 1, copy[c], base[c]); });
      }
    }
    read_or_show(ctx);
  };

  switch (page_cycle(ctx, groups)) {
    case PageEnd::Left: return false;
    case PageEnd::Viewed: return true;
    case PageEnd::Edited: break;
  }
  *target[0] = copy[0];
  *target[1] = copy[1];
  modified = true;
  return true;
}

bool ENTRABAL(shell::Context& ctx) {
  bool modified = false;
  bool all = true;
  for (int page = 1; page <= kBalancePages && all; ++page)
    all = F_BALA(ctx, page == 1 ? "B " : "NO", page, modified);
  // Pages accepted before one that was left keep their figures: they are stored too.
  if (modified) {
    const store::WorkingSet& ws = ctx.ws;
    store_data(ctx, "B ", {ws.A_ACTI1, ws.A_PASI1, ws.A_ACTI2, ws.A_PASI2});
  }
  return all;
}

}  // namespace entry
