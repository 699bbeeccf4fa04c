#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/keys.h"
#include "core/cp850.h"
#include "entry/accounts_fixture.h"
#include "review/accounts/views_fixture.h"
#include "review/accounts/views.h"
#include "review/internet.h"

namespace {

using namespace testing_accounts_views;

// The management report over block "IG": hand-made company data at their captions' columns.
TEST(ReportView, TheCompanyAndTheReportAtTheirColumns) {
  Company d;
  // Profit and loss slots 1, 5, 6 and 7: 5,000.00 - 200.50 - 1,000.00 + 300.25 = 4,099.75;
  // slot 2 (999.00) is left out. Distribution slot 1, the result: 3,750.00.
  d.ctx.ws.A_RESU1.assign(54, 0.0);
  d.ctx.ws.A_RESU1[0] = 5000;
  d.ctx.ws.A_RESU1[1] = 999;
  d.ctx.ws.A_RESU1[4] = -200.50;
  d.ctx.ws.A_RESU1[5] = -1000;
  d.ctx.ws.A_RESU1[6] = 300.25;
  d.ctx.ws.A_DIST1.assign(13, 0.0);
  d.ctx.ws.A_DIST1[0] = 3750;
  ASSERT_TRUE(d.ctx.sections().write_text(Company::kCompany, "IG",
                                          {"VENTAS EN AUMENTO", "SEGUNDA LINEA", "SIN ACONTECIMIENTOS", "", "", "",
                                           "NO HAY I+D", "NI ACCIONES PROPIAS"}));
  const std::vector<Rows> screens = d.run([](auto& ctx, auto& lines) { review::accounts::VISCUI(ctx, lines); });
  // The nineteen lines fill one screen, rows 3 to 21, and the view waits once at the end.
  ASSERT_EQ(screens.size(), 1u);
  const Rows& s = screens[0];
  struct Case {
    int row, col;
    const char* shown;
  };
  const Case cases[] = {
      {3, 1, "INFORME DE GESTION"},
      {4, 1, "Sociedad  : ALFA, S.L."},
      {4, 50, "N.I.F. : B28000001"},
      // The municipality, the postcode in parentheses, the street type, street and number.
      {5, 1, "Dom. GETAFE (28901) CL MAYOR 12"},
      {6, 25, "MADRID"},
      {7, 1, "Tomo 1234"},
      {7, 41, "56"},
      {7, 54, "M-98765"},
      {8, 55, "     4,099.75"},
      {9, 55, "     3,750.00"},
      // The headings of the report, each followed by its two lines from column 1.
      {10, 1, "Evolución de los negocios :"},
      {11, 1, "VENTAS EN AUMENTO"},
      {12, 1, "SEGUNDA LINEA"},
      {13, 1, "Acontecimientos importantes"},
      {14, 1, "SIN ACONTECIMIENTOS"},
      {19, 1, "Investigación y desarrollo"},
      {20, 1, "NO HAY I+D"},
      {21, 1, "NI ACCIONES PROPIAS"},
  };
  for (const Case& c : cases) {
    const std::string shown(c.shown);
    EXPECT_EQ(s.at(c.row, c.col, static_cast<int>(text::cp850(shown).size())), shown) << "row " << c.row;
  }
  // Each report line takes the line's width, its 60 characters and 18 blanks: nothing is left
  // of the screen before it.
  EXPECT_EQ(s.at(11, 18, 61), std::string(61, ' '));
}

TEST(ReportView, NothingWithoutTheReport) {
  Company d;
  const std::vector<Rows> screens = d.run([](auto& ctx, auto& lines) { review::accounts::VISCUI(ctx, lines); });
  EXPECT_TRUE(screens.empty());
}

// The list of administrators: a person with role "R", an auditor ("0"), a shareholder without
// a role (passed over whole) and eleven directors; ten entries a screen.
TEST(AdministratorsView, RolesAppointmentsAndTenEntriesAScreen) {
  Company d;
  std::vector<std::string> i4 = {
      rec({{1, "12345678Z"}, {11, "PEREZ PEREZ, JUAN"}, {46, "F"}, {47, "R"}}),
      "",
      rec({{1, "B11111111"}, {11, "AUDITORES SL"}, {46, "J"}, {47, "0"}}),
      // Appointed 15-03-21 for 05 years; volume 12345, folio 00678, number 9 (positions 26-36).
      rec({{1, "15-03-21"}, {9, "05"}, {11, "NOTARIO"}, {26, "12345"}, {31, "00678"}, {36, "9"}}),
      rec({{1, "22222222J"}, {11, "SOLO SOCIO, ANA"}, {46, "F"}, {47, " "}}),
      rec({{1, "01-01-20"}, {26, "99999"}}),
  };
  for (int k = 1; k <= 11; ++k) {
    i4.push_back(rec({{1, "3333333" + std::to_string(k % 10) + "X"}, {11, "VOCAL " + std::to_string(k)}, {47, "8"}}));
    i4.push_back("");
  }
  ASSERT_TRUE(d.ctx.sections().write_list(Company::kCompany, "I4", i4, true));
  const std::vector<Rows> screens = d.run([](auto& ctx, auto& lines) { review::accounts::VISCUR(ctx, lines); });
  // Thirteen entries listed: ten on the first screen, three on the second.
  ASSERT_EQ(screens.size(), 2u);
  const Rows& first = screens[0];
  EXPECT_EQ(first.at(3, 1, 63), "COMPONENTES DEL ORGANO DE ADMINISTRACION Y AUDITORES EN SU CASO");
  EXPECT_EQ(first.at(4, 1, 41), "BAJO FE DEL CERTIFICANTE (ART.330.2 RRM.)");
  EXPECT_EQ(first.at(5, 1, 37), "EMPRESA : ALFA, S.L. N.I.F. B28000001");
  EXPECT_EQ(first.at(6, 36, 43), "*     C A R G O S          *INSCRIP.RGTRO.*");
  EXPECT_EQ(first.at(7, 1, 78), "APELLIDOS Y NOMBRE                 *CARGO         F.NOMBR. DUR*TOMO  FOLIO Nº*");
  EXPECT_EQ(first.at(8, 1, 17), "PEREZ PEREZ, JUAN");
  EXPECT_EQ(first.at(8, 37, 14), "REPRESENTANTE ");
  EXPECT_EQ(first.at(9, 1, 12), "AUDITORES SL");
  EXPECT_EQ(first.at(9, 37, 14), "AUDITOR       ");
  EXPECT_EQ(first.at(9, 51, 8), "15-03-21");
  EXPECT_EQ(first.at(9, 60, 2), "05");
  EXPECT_EQ(first.at(9, 64, 5), "12345");
  EXPECT_EQ(first.at(9, 70, 5), "00678");
  EXPECT_EQ(first.at(9, 76, 1), "9");
  // The shareholder without a role is not listed, nor its second record: the directors follow.
  EXPECT_EQ(first.at(10, 1, 8), "VOCAL 1 ");
  EXPECT_EQ(first.at(10, 37, 14), "VOCAL CONSEJO ");
  EXPECT_EQ(first.at(10, 64, 5), "     ");
  EXPECT_EQ(first.at(17, 1, 8), "VOCAL 8 ");
  EXPECT_EQ(first.at(18, 1, 20), std::string(20, ' '));
  // The second screen goes on from row 3 with the ninth director.
  EXPECT_EQ(screens[1].at(3, 1, 8), "VOCAL 9 ");
  EXPECT_EQ(screens[1].at(5, 1, 8), "VOCAL 11");
  EXPECT_EQ(screens[1].at(6, 1, 20), std::string(20, ' '));
}

TEST(AdministratorsView, EndAtThePauseEndsTheList) {
  Company d;
  std::vector<std::string> i4;
  for (int k = 1; k <= 12; ++k) {
    i4.push_back(rec({{1, "3333333" + std::to_string(k % 10) + "X"}, {11, "VOCAL " + std::to_string(k)}, {47, "8"}}));
    i4.push_back("");
  }
  ASSERT_TRUE(d.ctx.sections().write_list(Company::kCompany, "I4", i4, true));
  d.term.record_screens(true);
  d.keys({console::key::kEnd});
  review::Lines lines;
  lines.MLIN = 2;
  review::accounts::VISCUR(d.ctx, lines);
  EXPECT_TRUE(lines.ended);
  EXPECT_EQ(d.term.screens().size(), 1u);
  EXPECT_EQ(d.term.pending(), 0u);
}

// Every value of the report stands where its caption leaves room, inside columns 1 to 79.
TEST(ReportView, EveryValueOnItsCaptionsLine) {
  Company d;
  ASSERT_TRUE(d.ctx.sections().write_text(Company::kCompany, "IG", std::vector<std::string>(8, std::string(60, 'X'))));
  review::Lines read;
  const output::ret::Company& c = review::read_company(d.ctx, read);
  expect_captions(d.texts.block("IG", 0), review::accounts::report_lines(c), "IG");
}

}  // namespace
