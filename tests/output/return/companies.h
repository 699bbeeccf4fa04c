#pragma once
// Two companies for the tests of the internet file, built by hand: a small one, with little
// more than its identification, a balance sheet and a result; and a full one, with every slot
// of the accounts pages and the statement of changes in equity filled, accented names with ñ
// and ç, more persons, shareholders and holdings than one sheet of page "2 " holds, and the
// characteristics flags set. Every figure is chosen so that a box can be told from its
// neighbours: slot k of an array holds a value built from k.

#include <initializer_list>
#include <string>
#include <utility>

#include "core/cp850.h"
#include "output/return/internet_file.h"
#include "store/tables.h"

namespace testing_return {

using output::ret::Company;

// Register fields and text records hold code page 850, as the tables do.
// A text record of CARAC with `pieces` placed at their 1-based positions (UTF-8 in, code page
// 850 out), blanks elsewhere, as wide as the table's text field.
inline std::string line(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string r(store::kTextoWidth, ' ');
  for (const auto& [at, utf8] : pieces) {
    const std::string cp = text::cp850(utf8);
    r.replace(static_cast<std::size_t>(at - 1), cp.size(), cp);
  }
  return r;
}

// A DATOS record with the given values (1-based).
inline store::Values values(std::initializer_list<std::pair<int, double>> set) {
  store::Values v(store::kDatosValues, 0.0);
  for (auto [k, x] : set) v[k - 1] = x;
  return v;
}

// Company 7: general regime, the year 2022, assets 50,000.00 (slot 1) against capital
// 3,000.00 and the result 47,000.00; turnover 47,000.00; one administrator who signs the
// return and the certificate; one shareholder; no holdings; 1,234.56 to pay, by direct debit.
inline Company small_company() {
  Company c;
  c.number = 7;
  c.fields = {{"NIF", "B12345678"}, {"NOMBRE", "ALFA, S.L."}, {"PERIODO", "0"}, {"CNAE", "4663"},
              {"TELEFONO", "912345678"}};
  c.perini = value::Date::from_ymd(2022, 1, 1);
  c.perfin = value::Date::from_ymd(2022, 12, 31);
  c.today = value::Date::from_ymd(2023, 6, 30);
  c.ws.M_REGTRIBU = "0";
  c.ws.A_ACTI1[0] = 50000.00;
  c.ws.A_PASI1[0] = 3000.00;
  c.ws.A_PASI1[9] = 47000.00;
  c.ws.A_RESU1[0] = 47000.00;
  c.ws.A_DIST1[0] = 47000.00;
  c.ws.A_DIST1[9] = 47000.00;
  c.texts["I3"] = {line({{1, "0"}})};
  // Administrator: tax number, name, physical person, role 1, signs the return and the
  // meeting certificate; appointed 15-03-21 before the notary "GARCIA LOPEZ".
  c.texts["I4"] = {line({{1, "12345678Z"}, {11, "PEREZ GOMEZ, ANA"}, {46, "F"}, {47, "1"}, {48, "+"}, {49, "+"}}),
                   line({{1, "15-03-21"}, {11, "GARCIA LOPEZ"}})};
  // Shareholder: tax number, name, code "28", nominal 3,000.00, 100 %.
  c.texts["P1"] = {line({{1, "12345678Z"}, {11, "PEREZ GOMEZ, ANA"}, {46, "28"}, {48, "   3000.00"}, {58, "100.00"}})};
  c.data["L5"] = {values({{19, 1234.56}})};
  c.texts["BA"] = {line({{1, "9121000418450200051332"}})};
  c.page_list = std::string(output::ret::kPageList);
  c.logical_path = "\\AEAT\\200\\20022007.SOC";
  return c;
}

// Company 123: regime "3" (sub-type "5"), joint taxation and a group; a loss on "L1"; a refund
// of 250.75 renounced; a complementary return; every accounts slot filled.
inline Company full_company() {
  Company c;
  c.number = 123;
  c.fields = {{"NIF", "A87654321"},
              {"NOMBRE", text::cp850("PEÑA Y GARÇÓN CONSTRUCCIONES DEL NORTE Y DEL SUR, SOCIEDAD ANÓNIMA")},
              {"PERIODO", "0"}, {"CNAE", "4121"}, {"TELEFONO", "944123456"}};
  c.perini = value::Date::from_ymd(2022, 7, 1);
  c.perfin = value::Date::from_ymd(2023, 6, 30);
  c.today = value::Date::from_ymd(2023, 12, 1);
  store::WorkingSet& ws = c.ws;
  ws.M_REGTRIBU = "3";
  ws.M_TIPOTRAN = "5";
  ws.M_REGGRUPO = "+";
  ws.M_REGCONJU = "+";
  // Slot k: k thousands and k cents; every fifth one negative.
  auto fill = [](std::vector<double>& a) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      const double k = static_cast<double>(i + 1);
      a[i] = (i + 1) % 5 == 0 ? -(k * 1000 + k / 100) : k * 1000 + k / 100;
    }
  };
  fill(ws.A_ACTI1);
  fill(ws.A_PASI1);
  fill(ws.A_RESU1);
  fill(ws.A_DIST1);
  fill(ws.A_ACTI2);
  fill(ws.A_PASI2);
  fill(ws.A_RESU2);
  fill(ws.A_DIST2);
  // The statement of changes in equity: four records; value n of record r is r x 100 + n
  // and n hundredths.
  for (int r = 1; r <= 4; ++r) {
    store::Values v(store::kDatosValues, 0.0);
    for (int n = 1; n <= (r % 2 ? 60 : 50); ++n) v[n - 1] = r * 100 + n + n / 100.0;
    c.data["EC"].push_back(v);
  }
  // Characteristics: regime "3", group "+", joint "+", flags at the positions the first page
  // reads, staff 12.50 fixed and 3.25 not fixed.
  c.texts["I3"] = {line({{1, "3"}, {2, "+"}, {3, "+"}, {4, "+"}, {5, "+"}, {6, "+"}, {7, "+"}, {8, "+"},
                         {9, "+"}, {10, "+"}, {11, "+"}, {12, "+"}, {13, "+"}, {14, "+"}, {15, " 12.50"},
                         {27, "  3.25"}, {45, "5"}, {46, "+"}, {47, "+"}, {48, "+"}, {52, "+"}, {53, "2"}, {54, "+"}})};
  // Eight persons: roles 1 to 4, R, A (no role of the page), 9 and 5; the first, third and
  // fourth sign the return, the second the certificate.
  const char* roles = "1234RA95";
  const char* names[] = {"MUÑOZ GARCÍA, JOSÉ", "ÇELIK ÖZTÜRK, AYŞE", "LÓPEZ PEÑA, MARÍA DEL CARMEN DE LA",
                         "GÓMEZ, PEDRO", "REPRESENTANTE, S.L.", "AUDITORES ASOCIADOS", "NOVENO", "QUINTO"};
  for (int i = 0; i < 8; ++i) {
    const std::string nif = std::to_string(10000000 + i * 1111111) + "X";
    c.texts["I4"].push_back(line({{1, nif},
                                  {11, names[i]},
                                  {46, i == 4 ? "J" : "F"},
                                  {47, std::string(1, roles[i])},
                                  {48, i == 0 || i == 2 || i == 3 ? "+" : " "},
                                  {49, i == 1 ? "+" : " "}}));
    c.texts["I4"].push_back(line({{1, i == 3 ? "        " : "0" + std::to_string(i + 1) + "-02-20"},
                                  {11, "NOTARIO " + std::to_string(i + 1)},
                                  {37, "48"},
                                  {39, "CALLE MAYOR " + std::to_string(i + 1)}}));
  }
  // Five shareholders (two sheets of three).
  for (int i = 0; i < 5; ++i)
    c.texts["P1"].push_back(line({{1, "B" + std::to_string(1000000 + i)},
                                  {11, "SOCIO Nº " + std::to_string(i + 1) + " PEÑA"},
                                  {46, std::to_string(10 + i)},
                                  {48, "  " + std::to_string(1000 * (i + 1)) + ".50"},
                                  {58, " 20.00"}}));
  // Eight holdings (two sheets of six): a code of province above 0 for the even ones.
  for (int i = 0; i < 8; ++i)
    c.texts["P2"].push_back(line({{1, "A" + std::to_string(2000000 + i)},
                                  {11, "PARTICIPADA Ç " + std::to_string(i + 1)},
                                  {40, i % 2 ? "00" : "48"},
                                  {42, "  " + std::to_string(500 * (i + 1)) + ".25"},
                                  {52, " 10.50"},
                                  {58, "J"},
                                  {59, i == 0 ? "X" : " "},
                                  {60, " 30.00"},
                                  {66, " 45.75"}}));
  c.data["L1"] = {values({{1, -500.00}})};
  c.data["L5"] = {values({{19, -250.75}, {20, 10.00}})};
  c.texts["BA"] = {line({{1, "9121000418450200051332"}, {23, "2001234567890"}, {37, "+"}})};
  c.page_list = std::string(output::ret::kPageListWithEquity);
  c.reference = true;
  c.logical_path = "\\AEAT\\200\\20022123.SOC";
  return c;
}

}  // namespace testing_return
