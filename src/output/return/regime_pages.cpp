// The special regimes: tax group ("21"), Canary Islands reserve and cooperatives ("22"),
// mergers ("23"), transparency ("24", in sheets of ten members) and joint taxation ("26").

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp850.h"
#include "core/money.h"
#include "core/value.h"
#include "output/return/allocation.h"
#include "output/return/joint_split.h"
#include "output/return/record_text.h"
#include "output/return/tax_pages.h"

namespace output::ret {

namespace {

// Value n (1-based) of a record; 0 beyond it.
double at(const store::Values& v, int n) {
  return n >= 1 && static_cast<std::size_t>(n) <= v.size() ? v[static_cast<std::size_t>(n - 1)] : 0.0;
}

// The first record of a DATOS section; empty when the section is missing.
store::Values first_record(const Company& c, std::string_view code) {
  auto it = c.data.find(std::string(code));
  return it == c.data.end() || it->second.empty() ? store::Values() : it->second.front();
}

// An amount held as text in a CARAC record, in cents.
double text_amount(const Company& c, std::string_view code, int from, int to, int record) {
  return money::cents(numeric(c.text(code, from, to, record)));
}

// A date held as "dd-mm-yy", as the number yyyymmdd; 0 when empty or not a date.
double ymd_number(const std::string& dmy) {
  const std::optional<value::Date> d = value::Date::parse_dmy(dmy);
  if (!d || d->empty()) return 0;
  return d->year() * 10000.0 + d->month() * 100.0 + d->day();
}


constexpr std::size_t kMemberRows = 10;

}  // namespace

JointSplit F_GRUPO11(const store::Values& tr, const store::Values& l5, const store::Values& l6) {
  JointSplit g;
  auto slot = [&g](int k) -> double& { return g.slots[static_cast<std::size_t>(k - 1)]; };

  // The four foral percentages, stored times 100, and their sum.
  for (int i = 0; i < 4; ++i) slot(61 + i) = at(tr, 9 + i) / 100;
  slot(65) = slot(61) + slot(62) + slot(63) + slot(64);

  // The foral part, shared by percentage among the first three; the fourth takes the rest.
  slot(49) = at(l5, 4);
  if (slot(65) != 0)
    for (int i = 0; i < 3; ++i) slot(1 + 10 * i) = money::cents(slot(49) * slot(61 + i) / slot(65));

  // The foral totals of the grid rows 2-4, 5, 6-8, 9 and 10.
  slot(50) = at(l5, 8);
  slot(51) = at(l5, 9);
  slot(52) = at(l5, 10);
  slot(53) = at(l5, 12);
  slot(54) = at(l5, 16);
  slot(55) = at(l5, 17);
  slot(56) = at(l5, 18);
  slot(57) = at(l5, 24);
  slot(58) = at(l5, 20);

  // The amounts typed into the grid for the first three administrations: rows 2-4 and 6-9.
  for (int b : {1, 11, 21}) {
    for (int r = 2; r <= 4; ++r) slot(b + r - 1) = at(l6, b + r - 1);
    for (int r = 6; r <= 9; ++r) slot(b + r - 1) = at(l6, b + r - 1);
    // Row 5, the subtotal: row 1 less rows 2-4; row 10, the result: row 5 plus rows 6-9.
    slot(b + 4) = money::cents(slot(b) - slot(b + 1) - slot(b + 2) - slot(b + 3));
    slot(b + 9) = money::cents(slot(b + 4) + slot(b + 5) + slot(b + 6) + slot(b + 7) + slot(b + 8));
  }

  // The fourth administration: each row's foral total less the other three.
  for (int k = 1; k <= 10; ++k) slot(k + 30) = money::cents(slot(k + 48) - slot(k) - slot(k + 10) - slot(k + 20));
  return g;
}

// Page "21": the tax group, from the two records of "GR": fourteen identification numbers of
// nine characters, two amounts and a number.
void IMPSO21(const Company& c, Sheets&, FieldWriter& w) {
  if (c.ws.M_REGGRUPO != "+" || !c.has_text("GR")) {
    w.zero_amounts(1);
    for (int i = 0; i < 12; ++i) w.blanks(17);
    w.zeros(34);
    w.zeros(20);
    for (int i = 0; i < 5; ++i) w.blanks(9);
    w.zero_amounts(1);
    w.zeros(72);
    w.blanks(88);
    w.blanks(26);
    return;
  }
  // Identification number k (1-7) of record `record`: positions 9k - 8 to 9k.
  auto id = [&c](int k, int record) { return c.text("GR", 9 * k - 8, 9 * k, record); };
  w.amount(text_amount(c, "GR", 67, 78, 1));
  // The seven numbers of record 1 and the first five of record 2, each in 15 and 2 blanks.
  for (int k = 1; k <= 7; ++k) {
    w.text(id(k, 1), 15);
    w.blanks(2);
  }
  for (int k = 1; k <= 5; ++k) {
    w.text(id(k, 2), 15);
    w.blanks(2);
  }
  w.zeros(34);
  w.amount(text_amount(c, "GR", 67, 78, 2));
  w.number(numeric(c.text("GR", 64, 66, 2)), 3);
  // Numbers 3 to 7 of record 2, in 9 each.
  for (int k = 3; k <= 7; ++k) w.text(id(k, 2), 9);
  w.zero_amounts(1);
  w.zeros(72);
  w.blanks(88);
  w.blanks(26);
}

// Page "22": the Canary Islands reserve ("D6"), the cooperative's split of the result ("CO")
// and the negative gross tax of a cooperative offset in the year ("D5").
void IMPSO22(const Company& c, Sheets&, FieldWriter& w) {
  auto d6 = [&c](int k) { return c.value("D6", k); };
  // The reserve lines 15-19: endowed, two amounts taken from it, and what is left.
  w.zeros(68);
  for (int k = 15; k <= 19; ++k) {
    if (k != 19) w.amount(d6(k));
    w.amount(d6(k + 5));
    w.amount(d6(k + 10));
    w.zero_amounts(1);
    w.amount(d6(k) - d6(k + 5) - d6(k + 10));
  }
  w.amount(d6(19));
  w.zero_amounts(1);
  w.amount(d6(15));
  for (int k = 16; k <= 18; ++k) {
    w.amount(d6(k));
    w.amount(d6(k) - d6(k + 5) - d6(k + 10));
  }
  w.amount(d6(30));
  w.amount(d6(31));
  w.amount(d6(30) - d6(31));

  const bool cooperative = c.ws.M_REGTRIBU == "4";
  // The cooperative and extra-cooperative columns of "CO".
  if (cooperative) {
    auto co = [&c](int k) { return c.value("CO", k); };
    for (int k = 1; k <= 3; ++k) {
      w.amount(co(k));
      w.amount(co(k + 4));
    }
    w.amount(co(28));
    w.amount(co(29));
    w.amount(co(8));
    for (int k = 9; k <= 14; ++k) {
      w.amount(co(k));
      w.amount(co(k + 6));
    }
    w.amount(co(21));
    w.amount(co(22));
  } else {
    w.zero_amounts(23);
  }

  // The negative gross tax of earlier years (lines 1-20 of "D5") against what the
  // liquidation offset ("L1" value 12).
  if (cooperative && c.has_data("D5")) {
    w.zeros(153);
    std::vector<double> pending;
    for (int k = 1; k <= 20; ++k) pending.push_back(c.value("D5", k));
    Allocation total;
    for (const Allocation& a : allocate_in_order(pending, c.value("L1", 12))) {
      if (a.pending <= 0) {
        w.zeros(51);
        continue;
      }
      w.amount(a.pending);
      w.amount(a.applied);
      w.amount(a.remaining);
      total.pending += a.pending;
      total.applied += a.applied;
      total.remaining += a.remaining;
    }
    w.amount(total.pending);
    w.amount(total.applied);
    w.amount(total.remaining);
    const double gross = c.value("L1", 20);
    w.amount(gross < 0 ? -gross : 0);
    w.amount(gross < 0 ? -gross : 0);
  } else {
    for (int i = 0; i < 24; ++i) w.zeros(51);
    w.zeros(34);
  }
}

// Page "23": the merger, split or exchange of shares of "FU", then four empty operations.
void IMPSO23(const Company& c, Sheets&, FieldWriter& w) {
  if (c.ws.M_REGFUSIO == "+" && c.has_text("FU")) {
    w.text(c.text("FU", 1, 1, 1), 1);
    w.text(c.text("FU", 2, 10, 1), 9);
    w.text(c.text("FU", 11, 55, 1), 40);
    w.text(c.text("FU", 2, 10, 2), 9);
    w.text(c.text("FU", 11, 55, 2), 40);
    const double date = ymd_number(c.text("FU", 56, 63, 1));
    w.number(date, 8);
    w.number(date, 8);
    w.amount(text_amount(c, "FU", 64, 75, 1));
    w.amount(text_amount(c, "FU", 56, 67, 2));
    w.amount(text_amount(c, "FU", 68, 79, 2));
  } else {
    w.blanks(99);
    w.zeros(8);
    w.zeros(8);
    w.zeros(51);
  }
  for (int i = 0; i < 4; ++i) {
    w.blanks(99);
    w.zeros(8);
    w.zeros(8);
    w.zeros(51);
  }
}

// Page "24": a transparent entity, its base and the amounts imputed to its members, and the
// members of "T1", ten a sheet. The entity's figures go on the first sheet; further sheets
// carry only their members, with zeros in the entity's fields.
void IMPSO24(const Company& c, Sheets& sheets, FieldWriter& w) {
  const std::string& kind = c.ws.M_TIPOTRAN;
  // The base the members share: the taxable base, none when it is negative unless the entity
  // is of kind "3" or "4".
  double base = c.value("A6", 40);
  if (base < 0 && kind != "3" && kind != "4") base = 0;

  if (sheets.current == 1) {
    w.number(kind == "4" ? 0 : c.ws.M_RESITRAN * 10000, 7);
    w.amount(c.value("A1", 1));
    w.zero_amounts(1);
    w.amount(c.value("A6", 3) - c.value("A6", 4));
    w.amount(c.value("A6", 40) - c.value("A6", 9) + c.value("A6", 10));
    w.amount(c.value("A6", 40));
    if (base > 0 && kind != "4") {
      // Lines 5-8 of "T2": the amount (value k + 8) and its percentage (value k) in hundredths.
      for (int k = 5; k <= 8; ++k) {
        w.amount(c.value("T2", k + 8));
        w.number(c.value("T2", k) * 100, 5);
      }
      double l2 = 0;
      for (int k = 3; k <= 9; ++k) l2 += c.value("L2", k);
      w.amount(l2);
      w.amount(c.value("L4", 7));
      w.zero_amounts(1);
    } else {
      for (int i = 0; i < 4; ++i) w.zeros(22);
      w.zeros(51);
    }
    w.amount(c.value("L5", 2) + c.value("L5", 21));
    w.amount(c.value("T2", 17));
    w.amount(c.value("T2", 18));
  } else {
    w.zeros(7);
    w.zeros(85);
    for (int i = 0; i < 4; ++i) w.zeros(22);
    w.zeros(51);
    w.zeros(51);
  }

  const std::vector<std::string>& members = c.records("T1");
  const Window win = window(members.size(), sheets.current, kMemberRows);
  for (std::size_t i = win.first; i < win.last; ++i) {
    const std::string& r = members[i];
    const double percent = money::round_to(numeric(positions(r, 52, 59)), 4);
    w.text(numeric(positions(r, 40, 41)) > 0 ? zero_padded(positions(r, 1, 10), 9) : std::string(), 9);
    w.flag(positions(r, 62, 62) == "X");
    w.text(positions(r, 60, 60), 1);
    w.text(positions(r, 61, 61), 1);  // "R" resident or "X" not, as the shares are split
    w.text(positions(r, 11, 35), 34);
    w.text(positions(r, 40, 41), 2);
    w.amount(money::cents(base * percent / 100));
    w.number(percent * 10000, 7);
  }
  for (std::size_t i = win.last - win.first; i < kMemberRows; ++i) {
    w.blanks(9);
    w.raw("0");
    w.blanks(38);
    w.zeros(24);
  }
  if (win.more) sheets.count = std::max(sheets.count, sheets.current + 1);
}

// Page "26": joint taxation, the volume of operations of "TR" and the split of the foral part.
void IMPSO26(const Company& c, Sheets&, FieldWriter& w) {
  if (c.has_data("TR")) {
    w.amount(c.value("TR", 1));
    w.amount(c.value("TR", 2));
    for (int k = 4; k <= 8; ++k) w.amount(c.value("TR", k));
    // The percentages, stored times 100.
    for (int k = 9; k <= 13; ++k) w.number(c.value("TR", k), 5);
  } else {
    w.zero_amounts(7);
    for (int i = 0; i < 5; ++i) w.zeros(5);
  }

  const JointSplit g = F_GRUPO11(first_record(c, "TR"), first_record(c, "L5"), first_record(c, "L6"));
  // Row k: the four administrations and the foral total.
  auto row = [&](int k) {
    w.amount(g(k));
    w.amount(g(k + 10));
    w.amount(g(k + 20));
    w.amount(g(k + 30));
    w.amount(g(k + 48));
  };
  for (int k = 1; k <= 6; ++k) row(k);
  w.zeros(85);
  row(7);
  w.zeros(255);
  // Rows 5 to 7 together, then row 8 split into its positive part and its negative part, the
  // refunds agreed in earlier returns, written as a positive figure (the boxes have no sign).
  for (int b : {1, 11, 21, 31}) w.amount(g(b + 4) + g(b + 5) + g(b + 6));
  w.amount(g(53) + g(54) + g(55));
  const int row8[] = {8, 18, 28, 38, 56};
  for (int k : row8) w.amount(g(k) > 0 ? g(k) : 0);
  for (int k : row8) w.amount(g(k) < 0 ? -g(k) : 0);
  row(10);
  w.zeros(1020);
}

}  // namespace output::ret
