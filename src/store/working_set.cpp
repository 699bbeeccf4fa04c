#include "store/working_set.h"

#include <cstdlib>

#include "core/money.h"
#include "store/sections.h"
#include "store/tables.h"

namespace store {
namespace {

bool any(const Values& v, int from, int to) {
  for (int k = from; k <= to; ++k)
    if (v[k - 1] != 0) return true;
  return false;
}

// An amount still pending on a credit page: a negative one is nothing.
double pending(double x) { return x > 0 ? x : 0; }

// Sum of the pending amounts of values from..to, rounded to cents.
double pending_sum(const TaxPages::Page& p, int from, int to) {
  double s = 0;
  for (int k = from; k <= to; ++k) s += pending(p[k]);
  return money::cents(s);
}

bool any(const TaxPages::Page& p, int from, int to) { return p.found && any(p.v, from, to); }

void copy_into(std::vector<double>& slots, const Values& v, int first_value) {
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = v[first_value - 1 + i];
}

}  // namespace

TaxPages read_tax_pages(Sections& sec, int n) {
  TaxPages p;
  struct Named {
    const char* code;
    TaxPages::Page* page;
  };
  for (Named x : {Named{"D1", &p.D1}, {"D2", &p.D2}, {"D3", &p.D3}, {"D4", &p.D4}, {"D5", &p.D5},
                  {"D6", &p.D6}, {"D7", &p.D7}, {"D8", &p.D8}, {"A1", &p.A1}, {"A2", &p.A2},
                  {"A3", &p.A3}, {"A4", &p.A4}, {"A5", &p.A5}, {"A6", &p.A6}})
    x.page->v = sec.read_data(n, x.code, 1, kDatosValues, &x.page->found)[0];
  return p;
}

void derive_tax_flags(const TaxPages& p, WorkingSet& ws) {
  for (auto& f : ws.M_REGDEDU) f = " ";
  ws.M_REGDEDUB = ws.M_RESERCAN = " ";
  auto set = [&](int k) { ws.M_REGDEDU[k - 1] = "+"; };

  // Credits of the first and second groups, and the credits with an amount that raises them.
  if (any(p.D1, 2, 8)) set(3);
  if (any(p.D1, 9, 34)) { set(5); set(7); }
  if (any(p.D2, 1, 15)) { set(5); set(7); }
  if (any(p.D2, 16, 50)) { set(6); set(7); }
  if (any(p.D2, 51, 51)) set(7);
  if (any(p.D2, 54, 61)) set(9);

  // Adjustment totals: the increases and the decreases the outputs print, page by page.
  {
    const TaxPages::Page& a6 = p.A6;
    double first = 0, second = 0;
    if (p.A1.found)
      for (int k = 3; k <= 14; ++k) { first += p.A1[k]; second += p.A1[k + 20]; }
    if (p.A2.found)
      for (int k = 2; k <= 16; ++k) {
        if (k != 8) first += p.A2[k];
        if (k != 9 && k != 10 && k != 12 && k != 14 && k != 15) second += p.A2[k + 20];
      }
    if (p.A3.found)
      for (int k = 2; k <= 16; ++k) {
        if (k != 9 && k != 10) first += p.A3[k];
        second += p.A3[k + 20];
      }
    if (p.A4.found)
      for (int k = 2; k <= 16; ++k) {
        first += p.A4[k];
        if (k != 3) second += p.A4[k + 20];
        if (k == 9 && a6.found) { first += a6[18]; second += a6[28]; }
      }
    if (p.A5.found)
      for (int k = 2; k <= 10; ++k) {
        if (k != 2) first += p.A5[k];
        second += p.A5[k + 20];
        if (k == 4 && a6.found) { second += a6[27] + a6[16]; first += a6[15]; }
      }
    if (money::cents(first + second) != 0) set(9);
  }

  if (any(p.D3, 1, 13)) set(8);
  if (any(p.D3, 14, 27)) set(3);
  if (any(p.D4, 1, 22)) set(4);
  if (p.D5.found && ws.M_REGTRIBU != "4") set(1);
  if (p.A6[40] < 0) set(1);
  if (any(p.D6, 15, 31)) ws.M_RESERCAN = "+";
  if (p.D7.found) set(2);
  if (p.D8.found) {
    for (int k = 1; k <= 8; ++k)
      if (money::cents(p.D8[k] + p.D8[k + 14]) != 0) set(2);
    for (int k = 9; k <= 12; ++k)
      if (money::cents(p.D8[k] + p.D8[k + 14]) != 0) set(3);
    if (p.D8[13] != 0 || p.D8[14] != 0) set(3);
  }
  if (p.A6.found) {
    const TaxPages::Page& a6 = p.A6;
    // The additions and reductions of the last rows, and the three reductions capped at 10 %
    // of the base, are printed on page "2B".
    if (money::cents(a6[7] + a6[31] + a6[43] + a6[47]) != 0 ||
        money::cents(a6[8] + a6[32] + a6[44] + a6[48]) != 0 || a6[3] != 0 || a6[29] != 0 || a6[41] != 0)
      ws.M_REGDEDUB = "+";
    if (money::cents(a6[3] + a6[29] + a6[41]) != 0) set(8);
  }

  // Credits summary, built only when a credit page applies.
  std::fill(ws.A_DEDUC.begin(), ws.A_DEDUC.end(), 0.0);
  bool credits = false;
  for (int k = 2; k <= 9; ++k) credits = credits || ws.M_REGDEDU[k - 1] == "+";
  if (!credits) return;
  auto& d = ws.A_DEDUC;
  if (p.D1.found) { d[0] = pending(p.D1[1]); d[1] = pending_sum(p.D1, 2, 8); d[2] = pending_sum(p.D1, 9, 34); }
  if (p.D2.found) { d[4] = pending_sum(p.D2, 63, 70); d[5] = pending_sum(p.D2, 1, 51); d[6] = pending(p.D2[53]); }
  if (p.D3.found) { d[7] = pending_sum(p.D3, 1, 12); d[23] = pending_sum(p.D3, 14, 27); }
  if (p.D4.found) {
    // Slots 11 to 17 one credit each (50 % each), slot 18 the group of the rest.
    d[9] = pending(p.D4[24]);
    for (int k = 1; k <= 7; ++k) d[9 + k] = pending(p.D4[k]);
    d[17] = pending_sum(p.D4, 8, 22);
  }
  if (p.D7.found) { d[27] = pending_sum(p.D7, 12, 18); d[31] = pending_sum(p.D7, 45, 48); d[32] = pending(p.D7[44]); }
  if (p.D8.found) { d[28] = pending_sum(p.D8, 15, 22); d[29] = pending_sum(p.D8, 23, 26); d[30] = pending_sum(p.D8, 13, 14); }
}

void refresh_tax_flags(Sections& sec, WorkingSet& ws, int company) {
  derive_tax_flags(read_tax_pages(sec, company), ws);
}

bool F_DATOSINI(Sections& sec, xbase::Workspace& db, WorkingSet& ws, int n) {
  // The optional sections: values of one record, and whether it exists.
  auto section = [&](const char* code, int values, bool& found) {
    return sec.read_data(n, code, 1, values, &found)[0];
  };

  // Balance sheet and profit and loss.
  auto b = sec.read_data(n, "B ", 4, 33);
  copy_into(ws.A_ACTI1, b[0], 1);
  copy_into(ws.A_PASI1, b[1], 1);
  copy_into(ws.A_ACTI2, b[2], 1);
  copy_into(ws.A_PASI2, b[3], 1);
  auto pe = sec.read_data(n, "PE", 2, 67);
  copy_into(ws.A_RESU1, pe[0], 1);
  copy_into(ws.A_DIST1, pe[0], 55);
  copy_into(ws.A_RESU2, pe[1], 1);
  copy_into(ws.A_DIST2, pe[1], 55);

  bool has_a2;
  ws.M_BASETRAN = section("A2", 29, has_a2)[28];

  // Regime.
  ws.M_REGTRIBU = "0";
  ws.M_REGCONJU = ws.M_REGFUSIO = ws.M_REGGRUPO = " ";
  ws.M_TIPOCOOP = 0;
  ws.M_TIPOTRAN = " ";
  ws.M_REDUDIME = "0";
  if (sec.exists("CARAC", n, "I3")) {
    const std::string i3 = sec.read_text(n, "I3", 1)[0];
    auto at = [&](int position) { return std::string(1, i3[position - 1]); };
    ws.M_REGTRIBU = at(1);
    ws.M_REGGRUPO = at(2);
    ws.M_REGCONJU = at(3);
    ws.M_TIPOCOOP = std::atoi(i3.substr(42, 2).c_str());
    ws.M_TIPOTRAN = at(45);
    ws.M_REGFUSIO = at(46);
    if (at(7) == "+" || at(47) == "+") ws.M_REDUDIME = "0";
    else if (at(53) == "2") ws.M_REDUDIME = "5";
    else if (at(53) == "1") ws.M_REDUDIME = "4";
    else if (at(4) == "+") ws.M_REDUDIME = "1";
    else ws.M_REDUDIME = "0";
  }

  refresh_tax_flags(sec, ws, n);

  // Transparency shares.
  ws.M_RESITRAN = ws.M_NORETRAN = 0;
  ws.M_NOIDTRAN = 100;
  if (ws.M_REGTRIBU == "3") {
    for (const std::string& line : sec.read_list(n, "T1")) {
      double share = money::round_to(std::atof(line.substr(51, 8).c_str()), 4);
      if (line[60] == 'R') ws.M_RESITRAN += share;
      if (line[60] == 'X') ws.M_NORETRAN += share;
    }
    ws.M_RESITRAN = money::round_to(ws.M_RESITRAN, 4);
    ws.M_NORETRAN = money::round_to(ws.M_NORETRAN, 4);
    ws.M_NOIDTRAN = money::round_to(100 - ws.M_RESITRAN - ws.M_NORETRAN, 4);
  }

  static_cast<void>(db.select("EMPRE"));  // open since start-up
  return true;
}

}  // namespace store
