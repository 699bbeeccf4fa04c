#include "entry/groups.h"

#include <cstdlib>
#include <string>

#include "core/cp850.h"
#include "core/money.h"
#include "entry/balance.h"
#include "entry/entry.h"
#include "shell/kit.h"
#include "store/tables.h"

namespace entry {

using shell::Context;
using shell::F_GET;
using shell::Var;

namespace {

// Edit mask of the group and merger amounts; the split grid has its own.
constexpr std::string_view kGroupMask = "999,999,999.99";
constexpr std::string_view kSplitMask = "99999,999.99";
constexpr const char* kIdMask = "!!!!!!!!!";

// An amount as text records hold it: 12 characters, 2 decimals, right-aligned.
std::string amount_text(double x) { return money::str(money::cents(x), 12, 2); }
double text_amount(const std::string& record, std::size_t from) {
  return money::cents(std::atof(record.substr(from, 12).c_str()));
}

// The help line of row 23 when an amount field is entered, and an empty one elsewhere.
std::function<bool()> calculator_help(Context& ctx) {
  return [&ctx] { return shell::F_WHEN(ctx, 1, text::cp850("[+] Calculadora; [/] Conversor Euros")); };
}
std::function<bool()> no_help(Context& ctx) {
  return [&ctx] { return shell::F_WHEN(ctx, 0, ""); };
}

// Stores the two records of a CARAC section of the company.
void store_records(Context& ctx, std::string_view code, const std::vector<std::string>& lines) {
  store_text(ctx, code, [&](store::Sections& s) { return s.write_text(company(ctx), code, lines); });
}

// Runs a screen's cycle: true when it was only viewed or stored (`store` after an edit pass),
// false when it was left.
bool run_screen(Context& ctx, const std::function<void()>& groups, const std::function<void()>& store) {
  switch (page_cycle(ctx, groups)) {
    case PageEnd::Left: return false;
    case PageEnd::Viewed: return true;
    case PageEnd::Edited: break;
  }
  store();
  return true;
}

// ---- The tax group -------------------------------------------------------------------------

struct Group {
  std::string id[15];  // id[1] .. id[14]
  double amount[2] = {};
  double number = 0;
};

Group read_group(const std::vector<std::string>& records) {
  Group g;
  for (int k = 1; k <= 14; ++k) g.id[k] = records[k <= 7 ? 0 : 1].substr(9 * ((k - 1) % 7), 9);
  g.amount[0] = text_amount(records[0], 66);
  g.amount[1] = text_amount(records[1], 66);
  g.number = std::atoi(records[1].substr(63, 3).c_str());
  return g;
}

std::vector<std::string> group_records(const Group& g) {
  std::string r[2];
  for (int k = 1; k <= 14; ++k) r[k <= 7 ? 0 : 1] += text::pad(g.id[k], 9);
  r[0] += "   " + amount_text(g.amount[0]);
  r[1] += money::str(g.number, 3) + amount_text(g.amount[1]);
  return {r[0], r[1]};
}

// ---- The merger ----------------------------------------------------------------------------

struct Merger {
  std::string kind = " ";
  std::string id[2], name[2];
  value::Date date;
  double amount[3] = {};
};

Merger read_merger(const std::vector<std::string>& records) {
  Merger m;
  m.kind = records[0].substr(0, 1);
  for (int e = 0; e < 2; ++e) {
    m.id[e] = records[e].substr(1, 9);
    m.name[e] = records[e].substr(10, 45);
  }
  m.date = value::Date::parse_dmy(records[0].substr(55, 8)).value_or(value::Date{});
  m.amount[0] = text_amount(records[0], 63);
  m.amount[1] = text_amount(records[1], 55);
  m.amount[2] = text_amount(records[1], 67);
  return m;
}

std::vector<std::string> merger_records(const Merger& m) {
  std::string r[2];
  for (int e = 0; e < 2; ++e) r[e] = text::pad(m.kind, 1) + text::pad(m.id[e], 9) + text::pad(m.name[e], 45);
  r[0] += m.date.dmy() + amount_text(m.amount[0]);
  r[1] += amount_text(m.amount[1]) + amount_text(m.amount[2]);
  return {r[0], r[1]};
}

// The kind's name after it on row 6.
void paint_kind(Context& ctx, const std::string& kind) {
  ctx.con.clear(6, 50, 6, 78);
  if (kind == "A") ctx.con.say(6, 50, text::cp850("Fusión"));
  if (kind == "B") ctx.con.say(6, 50, text::cp850("Escisión"));
  if (kind == "C") ctx.con.say(6, 50, "Canje de valores");
}

// ---- The split of the foral part -----------------------------------------------------------

// Screen columns of the grid's four columns and of the foral totals.
constexpr int kSplitColumn[kAdministrations] = {14, 27, 40, 53};
constexpr int kTotalColumn = 66;
// The screen row of a grid row (row 9 is not shown).
int screen_row(int grid_row) { return grid_row == kSplitRows ? 17 : grid_row + 8; }

}  // namespace

bool F_SOCGRUPO(Context& ctx) {
  shell::F_TITULO(ctx, "GR");
  Group g = read_group(ctx.sections().read_text(company(ctx), "GR", 2));

  auto amount = [&](int row, int slot) {
    F_GET(ctx, row, 64, Var("MIMPGRUP" + std::to_string(slot + 1), g.amount[slot]), std::string(kGroupMask),
          calculator_help(ctx));
  };
  auto ids = [&](int first, int last, int row, int col) {
    for (int k = first; k <= last; ++k)
      F_GET(ctx, row + k - first, col, Var("MNIFGRUP" + std::to_string(k), g.id[k]), kIdMask, no_help(ctx));
  };
  // Five forms: amount 1, identifiers 1 to 5, identifiers 6 to 9, amount 2 and the number,
  // identifiers 10 to 14.
  auto groups = [&] {
    amount(6, 0);
    read_or_show(ctx);
    ids(1, 5, 8, 47);
    read_or_show(ctx);
    ids(6, 9, 8, 64);
    read_or_show(ctx);
    amount(15, 1);
    F_GET(ctx, 16, 60, Var("MNUMGRUP", g.number), "999", no_help(ctx));
    read_or_show(ctx);
    ids(10, 14, 17, 47);
    read_or_show(ctx);
  };
  return run_screen(ctx, groups, [&] { store_records(ctx, "GR", group_records(g)); });
}

bool F_SOCFUSIO(Context& ctx) {
  shell::F_TITULO(ctx, "FU");
  Merger m = read_merger(ctx.sections().read_text(company(ctx), "FU", 2));
  paint_kind(ctx, m.kind);

  auto groups = [&] {
    F_GET(ctx, 6, 48, Var("MTIPOFUS", m.kind), "!",
          [&ctx] { return shell::F_WHEN(ctx, 1, text::cp850("[A] Fusión /[B] Escesión /[C] Canje de valores")); },
          [&ctx, &m] {
            if (!shell::F_MENU(ctx, m.kind, "ABC")) return false;
            paint_kind(ctx, m.kind);
            return true;
          });
    read_or_show(ctx);
    for (int e = 0; e < 2; ++e) {
      const int row = e == 0 ? 9 : 12;
      F_GET(ctx, row, 8, Var("MNIFFUS" + std::to_string(e + 1), m.id[e]), kIdMask, no_help(ctx));
      F_GET(ctx, row, 26, Var("MNOMFUS" + std::to_string(e + 1), m.name[e]), std::string(45, '!'), no_help(ctx));
    }
    F_GET(ctx, 14, 48, Var("MFECHAFUS", m.date), "", no_help(ctx));
    read_or_show(ctx);
    for (int k = 0; k < 3; ++k)
      F_GET(ctx, 16 + k, 63, Var("MIMPFUS" + std::to_string(k + 1), m.amount[k]), std::string(kGroupMask),
            calculator_help(ctx));
    read_or_show(ctx);
  };
  return run_screen(ctx, groups, [&] { store_records(ctx, "FU", merger_records(m)); });
}

// ---- The split of the foral part -----------------------------------------------------------

ForalSplit start_split(const store::Values& tr, const store::Values& l5, const store::Values& l6) {
  auto value = [](const store::Values& v, int n) { return n <= static_cast<int>(v.size()) ? money::cents(v[n - 1]) : 0.0; };
  ForalSplit s;
  for (int c = 0; c < kAdministrations; ++c) {
    s.percent[c] = money::cents(value(tr, 9 + c) / 100);
    s.percent_sum += s.percent[c];
  }
  s.percent_sum = money::cents(s.percent_sum);
  const int from_l5[kSplitRows + 1] = {0, 4, 8, 9, 10, 12, 16, 17, 18, 24, 20};
  for (int r = 1; r <= kSplitRows; ++r) s.total[r] = value(l5, from_l5[r]);
  for (int c = 1; c < kAdministrations; ++c)
    for (int r : {2, 3, 4, 6, 7, 8, 9}) s.at(c, r) = value(l6, kSplitRows * (c - 1) + r);

  // Row 1: the shares of the first three administrations; the last one takes the rest, so
  // that the four add up to the foral part to the cent.
  if (s.percent_sum != 0)
    for (int c = 1; c < kAdministrations; ++c)
      s.at(c, 1) = money::cents(s.total[1] * s.percent[c - 1] / s.percent_sum);
  compute_split(s);
  return s;
}

void compute_split(ForalSplit& s) {
  auto subtotals = [&s](int c) {
    s.at(c, 5) = money::cents(s.at(c, 1) - s.at(c, 2) - s.at(c, 3) - s.at(c, 4));
    s.at(c, 10) = money::cents(s.at(c, 5) + s.at(c, 6) + s.at(c, 7) + s.at(c, 8) + s.at(c, 9));
  };
  for (int c = 1; c < kAdministrations; ++c) subtotals(c);
  for (int r = 1; r <= kSplitRows; ++r)
    if (r != 9) s.at(4, r) = money::cents(s.total[r] - s.at(1, r) - s.at(2, r) - s.at(3, r));
  subtotals(4);
}

bool F_LIQUI_6(Context& ctx, ForalSplit& s, int) {
  compute_split(s);
  for (int c = 1; c <= kAdministrations; ++c)
    for (int r : {1, 5, 10}) paint_computed(ctx, screen_row(r), kSplitColumn[c - 1], s.at(c, r), kSplitMask);
  for (int r = 1; r <= kSplitRows; ++r)
    if (r != 9) paint_computed(ctx, screen_row(r), kSplitColumn[3], s.at(4, r), kSplitMask);
  return true;
}

bool F_LIQCONJU(Context& ctx) {
  shell::F_TITULO(ctx, "L6");
  store::Sections sections = ctx.sections();
  ForalSplit s = start_split(sections.read_data(company(ctx), "TR", 1, 13)[0],
                             sections.read_data(company(ctx), "L5", 1, 31)[0],
                             sections.read_data(company(ctx), "L6", 1, kAdministrations * kSplitRows)[0]);
  // The percentages on row 8 and the foral totals in the last column.
  for (int c = 0; c < kAdministrations; ++c) paint_computed(ctx, 8, kSplitColumn[c], s.percent[c], kSplitMask);
  paint_computed(ctx, 8, kTotalColumn, s.percent_sum, kSplitMask);
  for (int r = 1; r <= kSplitRows; ++r)
    if (r != 9) paint_computed(ctx, screen_row(r), kTotalColumn, s.total[r], kSplitMask);
  F_LIQUI_6(ctx, s, 0);

  // Two forms: the subtracted rows, then the added ones, of the first three administrations.
  auto form = [&](int first_row) {
    for (int r = first_row; r < first_row + 3; ++r)
      for (int c = 1; c < kAdministrations; ++c) {
        const int row = screen_row(r);
        F_GET(ctx, row, kSplitColumn[c - 1],
              Var("ALIQUI6[" + std::to_string(kSplitRows * (c - 1) + r) + "]", s.at(c, r)), std::string(kSplitMask),
              {}, [&ctx, &s, row] { return F_LIQUI_6(ctx, s, row); });
      }
    read_or_show(ctx);
  };
  auto groups = [&] {
    form(2);
    form(6);
  };
  return run_screen(ctx, groups, [&] { store_data(ctx, "L6", {s.grid}); });
}

}  // namespace entry
