#include "store/working_set.h"

#include <cstdlib>

#include "core/money.h"
#include "store/sections.h"

namespace store {
namespace {

// Sum of values from..to (1-based, inclusive) of a record.
double sum(const Values& v, int from, int to) {
  double s = 0;
  for (int k = from; k <= to; ++k) s += v[k - 1];
  return s;
}

bool any(const Values& v, int from, int to) {
  for (int k = from; k <= to; ++k)
    if (v[k - 1] != 0) return true;
  return false;
}

void copy_into(std::vector<double>& slots, const Values& v, int first_value) {
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = v[first_value - 1 + i];
}

}  // namespace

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
  for (auto& f : ws.M_REGDEDU) f = " ";
  ws.M_REGDEDUB = ws.M_REGCONJU = ws.M_REGFUSIO = ws.M_REGGRUPO = ws.M_RESERCAN = " ";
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

  // Page-presence flags.
  auto set = [&](int k) { ws.M_REGDEDU[k - 1] = "+"; };
  bool found;
  Values d1 = section("D1", 34, found);
  bool has_d1 = found;
  if (has_d1) {
    if (any(d1, 2, 8)) set(3);
    if (any(d1, 9, 34)) { set(5); set(7); }
  }
  Values d2 = section("D2", 70, found);
  bool has_d2 = found;
  if (has_d2) {
    if (any(d2, 1, 15)) { set(5); set(7); }
    if (any(d2, 16, 50)) { set(6); set(7); }
    if (d2[50] != 0) set(7);
    if (any(d2, 54, 61)) set(9);
  }
  bool has_a6;
  Values a6 = section("A6", 50, has_a6);
  {
    double first = 0, second = 0;
    bool f;
    Values a1 = section("A1", 40, f);
    if (f)
      for (int k = 3; k <= 14; ++k) { first += a1[k - 1]; second += a1[k + 19]; }
    Values a2 = section("A2", 40, f);
    if (f)
      for (int k = 2; k <= 16; ++k) {
        if (k != 8) first += a2[k - 1];
        if (k != 9 && k != 10 && k != 12 && k != 14 && k != 15) second += a2[k + 19];
      }
    Values a3 = section("A3", 40, f);
    if (f)
      for (int k = 2; k <= 16; ++k) {
        if (k != 9 && k != 10) first += a3[k - 1];
        second += a3[k + 19];
      }
    Values a4 = section("A4", 40, f);
    if (f)
      for (int k = 2; k <= 16; ++k) {
        first += a4[k - 1];
        if (k != 3) second += a4[k + 19];
        if (k == 9 && has_a6) { first += a6[17]; second += a6[27]; }
      }
    Values a5 = section("A5", 40, f);
    if (f)
      for (int k = 2; k <= 10; ++k) {
        if (k != 2) first += a5[k - 1];
        second += a5[k + 19];
        if (k == 4 && has_a6) { second += a6[26] + a6[15]; first += a6[14]; }
      }
    if (money::cents(first + second) != 0) set(9);
  }
  Values d3 = section("D3", 32, found);
  bool has_d3 = found;
  if (has_d3) {
    if (any(d3, 1, 13)) set(8);
    if (any(d3, 14, 27)) set(3);
  }
  Values d4 = section("D4", 24, found);
  bool has_d4 = found;
  if (has_d4 && any(d4, 1, 22)) set(4);
  section("D5", 30, found);
  if (found && ws.M_REGTRIBU != "4") set(1);
  if (a6[39] < 0) set(1);
  Values d6 = section("D6", 40, found);
  if (found && any(d6, 15, 31)) ws.M_RESERCAN = "+";
  Values d7 = section("D7", 60, found);
  bool has_d7 = found;
  if (has_d7) set(2);
  Values d8 = section("D8", 43, found);
  bool has_d8 = found;
  if (has_d8) {
    for (int k = 1; k <= 8; ++k)
      if (money::cents(d8[k - 1] + d8[k + 13]) != 0) set(2);
    for (int k = 9; k <= 12; ++k)
      if (money::cents(d8[k - 1] + d8[k + 13]) != 0) set(3);
    if (d8[12] != 0 || d8[13] != 0) set(3);
  }
  if (has_a6) {
    if (money::cents(a6[6] + a6[30] + a6[42] + a6[46]) != 0 ||
        money::cents(a6[7] + a6[31] + a6[43] + a6[47]) != 0)
      ws.M_REGDEDUB = "+";
    if (money::cents(a6[2] + a6[28] + a6[40]) != 0) set(8);
  }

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

  // Credits summary, built only when a credit page applies.
  std::fill(ws.A_DEDUC.begin(), ws.A_DEDUC.end(), 0.0);
  bool credits = false;
  for (int k = 2; k <= 9; ++k) credits = credits || ws.M_REGDEDU[k - 1] == "+";
  if (credits) {
    auto& d = ws.A_DEDUC;
    if (has_d1) { d[0] = d1[0]; d[1] = money::cents(sum(d1, 2, 8)); d[2] = money::cents(sum(d1, 9, 34)); }
    if (has_d2) { d[4] = money::cents(sum(d2, 63, 70)); d[5] = money::cents(sum(d2, 1, 51)); d[6] = d2[52]; }
    if (has_d3) { d[7] = money::cents(sum(d3, 1, 12)); d[23] = money::cents(sum(d3, 14, 27)); }
    if (has_d4) {
      d[9] = d4[23];
      for (int k = 1; k <= 7; ++k) d[9 + k] = d4[k - 1];
      d[17] = money::cents(sum(d4, 8, 22));
    }
    if (has_d7) { d[27] = money::cents(sum(d7, 12, 18)); d[31] = money::cents(sum(d7, 45, 48)); d[32] = d7[43]; }
    if (has_d8) { d[28] = money::cents(sum(d8, 15, 22)); d[29] = money::cents(sum(d8, 23, 26)); d[30] = money::cents(sum(d8, 13, 14)); }
  }

  static_cast<void>(db.select("EMPRE"));  // open since start-up
  return true;
}

}  // namespace store
