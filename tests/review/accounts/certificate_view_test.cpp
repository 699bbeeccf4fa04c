#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/keys.h"
#include "core/cp850.h"
#include "entry/accounts_fixture.h"
#include "review/accounts/views_fixture.h"
#include "review/accounts/views.h"
#include "review/lines.h"
#include "review/internet.h"

namespace {

using namespace testing_accounts_views;

// The text file of a certificate (as the deposit writes it), line by line in code page 850.
std::vector<std::string> text_file(Company& d, char presentation) {
  d.ctx.printer.set_memory();
  review::Lines lines;
  lines.output = review::Output::TextFile;
  review::accounts::VISCUC(d.ctx, lines, presentation);
  review::flush_line(d.ctx, lines);
  const std::string file = d.ctx.printer.take();
  std::vector<std::string> out;
  std::size_t from = 0;
  // Column 1 is the second character of a line of the file.
  auto line = [&file](std::size_t from, std::size_t to) { return from < to ? file.substr(from + 1, to - from - 1) : std::string(); };
  for (std::size_t at; (at = file.find("\r\n", from)) != std::string::npos; from = at + 2) out.push_back(line(from, at));
  out.push_back(line(from, file.size()));
  return out;
}

// A text as the text file writes it (the Windows code page).
std::string windows(const char* utf8) { return review::F_ALFAMIN(text::cp850(utf8)); }

// The line of the file that holds `piece` (-1 when none does).
int line_of(const std::vector<std::string>& file, const std::string& piece) {
  for (std::size_t i = 0; i < file.size(); ++i)
    if (file[i].find(piece) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// Three administrators: the chairman and the secretary sign the certificate (position 49),
// the third does not.
void administrators(Company& d) {
  ASSERT_TRUE(d.ctx.sections().write_list(
      Company::kCompany, "I4",
      {rec({{1, "12345678Z"}, {11, "PEREZ PEREZ, JUAN"}, {46, "F"}, {47, "5"}, {49, "+"}}), "",
       rec({{1, "22222222J"}, {11, "LOPEZ RUIZ, ANA"}, {46, "F"}, {47, "8"}}), "",
       rec({{1, "33333333P"}, {11, "GOMEZ SANZ, LUIS"}, {46, "F"}, {47, "7"}, {49, "+"}}), ""},
      true));
}

// "CJ" record 1: model, place, date signed, sheets, newspaper and its date, gazette date,
// call, present and their %, represented and their %, % that approved.
std::string certificate(char model, const char* call) {
  return std::string(1, model) + "GETAFE         " + "15-07-23" + "  5" + " 12" + "EL DIARIO      " + "01-06-23" +
         "02-06-23" + call + " 10" + " 60" + "  4" + " 30" + " 75";
}

// A public company's convened meeting (model 3) in its second call, with the report: the
// meeting's data, the minutes, no auditors' sheets.
TEST(CertificateView, ConvenedPublicCompany) {
  Company d;
  administrators(d);
  ASSERT_TRUE(d.ctx.sections().write_text(Company::kCompany, "IG", {"INFORME"}));
  ASSERT_TRUE(d.ctx.sections().write_text(Company::kCompany, "CE", {rec({{18, "30-06-23"}})}));
  ASSERT_TRUE(d.ctx.sections().write_text(
      Company::kCompany, "CJ",
      {certificate('3', "2"), "EL RESULTADO SE APLICA SEGUN LOS TERMINOS DE LA MEMORIA.", "",
       "ACTA APROBADA AL FINAL DE LA SESION", "POR UNANIMIDAD"}));
  const std::vector<std::string> f = text_file(d, '1');
  // The two who sign, joined by "y don", and their roles (5 chairman, 7 secretary).
  EXPECT_EQ(f[3], "Don PEREZ PEREZ, JUAN y don GOMEZ SANZ, LUIS");
  EXPECT_EQ(f[5], "en calidad de PRESID.CONSEJO y SECRETAR.CONS.");
  EXPECT_EQ(f[6], "de la sociedad ALFA, S.L. N.I.F. B28000001");
  EXPECT_EQ(f[7], "CERTIFICAN:");
  // The meeting: its date from "CE", its place, the notices, the call, attendance, majority.
  EXPECT_EQ(f[9], windows("Que la Junta General Ordinaria de accionistas se celebró el día 30-06-23"));
  EXPECT_EQ(f[10], "en GETAFE,");
  EXPECT_EQ(f[11], "convocada mediante anuncios publicados en el diario EL DIARIO");
  EXPECT_EQ(f[12], "de fecha 01-06-23 y en el B.O.R.M.E. de fecha 02-06-23");
  EXPECT_EQ(f[13], "en segunda convocatoria,");
  EXPECT_EQ(f[14], "con la asistencia de  10 socios presentes, titulares del  60% del capital,");
  EXPECT_EQ(f[15], windows("y de   4 socios representados, titulares del  30% del capital, y adoptó por"));
  EXPECT_EQ(f[16], windows("mayoría del  75% del capital concurrente los"));
  EXPECT_EQ(f[17], "siguientes acuerdos:");
  // The year closed on 31-12-22; the report exists.
  EXPECT_EQ(f[19], "PRIMERO.- Aprobar las cuentas anuales del ejercicio 2022, cerrado el 31-12-22");
  EXPECT_EQ(f[21], windows("cambios en el patrimonio neto y la memoria, así como el informe de gestión."));
  // No auditors for model 3: the application of the result and the minutes as stored.
  EXPECT_EQ(line_of(f, "hojas"), -1);
  EXPECT_EQ(f[23], "          EL RESULTADO SE APLICA SEGUN LOS TERMINOS DE LA MEMORIA.");
  EXPECT_EQ(f[26], "          ACTA APROBADA AL FINAL DE LA SESION");
  EXPECT_EQ(f[27], "          POR UNANIMIDAD");
  // Signed on 15-07-23 in the company's municipality.
  EXPECT_EQ(f[29], windows("Y para que así conste, se expide la presente certificación firmada el 15-07-23"));
  EXPECT_EQ(f[30], "En GETAFE,");
  EXPECT_EQ(f[31], "a 15-07-23");
}

// A private company's convened meeting (model 6, audited) without the report: its only call,
// the call text, the auditors' sheets; no minutes.
TEST(CertificateView, ConvenedPrivateCompanyAudited) {
  Company d;
  administrators(d);
  ASSERT_TRUE(d.ctx.sections().write_text(
      Company::kCompany, "CJ",
      {certificate('6', "1"), "LAS PERDIDAS DEL EJERCICIO", "SE COMPENSARAN", "CARTA CERTIFICADA A CADA SOCIO"}));
  const std::vector<std::string> f = text_file(d, '2');
  EXPECT_EQ(f[9], windows("Que la Junta General Ordinaria de socios se celebró el día 30-06-23"));  // no "CE": the default
  EXPECT_EQ(f[11], "convocada mediante CARTA CERTIFICADA A CADA SOCIO");
  EXPECT_EQ(f[12], windows("en única convocatoria,"));
  EXPECT_EQ(line_of(f, "B.O.R.M.E."), -1);
  EXPECT_EQ(f[20], "cambios en el patrimonio neto y la memoria.");
  EXPECT_EQ(line_of(f, windows("así como")), -1);
  EXPECT_EQ(f[21], windows("Se acompaña el informe de auditoría, que consta en las hojas de la   5 a la  12"));
  EXPECT_EQ(f[23], "          LAS PERDIDAS DEL EJERCICIO");
  EXPECT_EQ(f[24], "          SE COMPENSARAN");
  EXPECT_EQ(line_of(f, "acta"), -1);
}

// Of the three presentations standing one after the other in the block, only the chosen
// one's lines are written, right after the date of the certificate.
TEST(CertificateView, OnlyThePresentationChosen) {
  struct Case {
    char presentation;
    const char* first;
  };
  const Case cases[] = {{'0', "El Secretario"}, {'1', "n incorporada al dep"}, {'2', "n presentada por v"}};
  for (const Case& c : cases) {
    Company d;
    administrators(d);
    ASSERT_TRUE(d.ctx.sections().write_text(Company::kCompany, "CJ", {certificate('1', "1")}));
    const std::vector<std::string> f = text_file(d, c.presentation);
    const int signed_line = line_of(f, "a 15-07-23");
    ASSERT_GT(signed_line, 0) << c.presentation;
    EXPECT_NE(f[static_cast<std::size_t>(signed_line) + 2].find(c.first), std::string::npos) << c.presentation;
    for (const Case& other : cases)
      EXPECT_EQ(line_of(f, other.first) >= 0, other.presentation == c.presentation)
          << c.presentation << " writes " << other.presentation;
  }
}

// On the screen the certificate fills a screen and waits; End there ends it.
TEST(CertificateView, EndEndsItOnTheScreen) {
  Company d;
  administrators(d);
  ASSERT_TRUE(d.ctx.sections().write_text(Company::kCompany, "CJ", {certificate('3', "1")}));
  d.term.record_screens(true);
  d.keys({console::key::kEnd});
  review::Lines lines;
  lines.MLIN = 2;
  review::accounts::VISCUC(d.ctx, lines, '1');
  EXPECT_TRUE(lines.ended);
  ASSERT_EQ(d.term.screens().size(), 1u);
  const Rows s(d.term.screens()[0]);
  EXPECT_EQ(s.at(3, 1, 13), "CERTIFICACION");
  // Rows 3 to 21: the title, the signatories and the company, the meeting (model 3: its day,
  // place, notices, call, attendance and majority) and the first agreement's first line.
  EXPECT_EQ(s.at(21, 1, 12), "PRIMERO.- Ap");
  // Shown whole, with Enter: a second screen from row 3.
  Company again;
  administrators(again);
  ASSERT_TRUE(again.ctx.sections().write_text(Company::kCompany, "CJ", {certificate('3', "1")}));
  const std::vector<Rows> screens = again.run([](auto& ctx, auto& l) { review::accounts::VISCUC(ctx, l, '1'); });
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[1].at(3, 1, 12), "que comprend");
}

// Three signatories with names of the full 35 characters do not fit after "Don": the first
// line ends with a "y don", and the next line of the block goes on from column 1.
TEST(CertificateView, LongNamesGoOnOnTheNextLine) {
  output::ret::Company c;
  const std::string a(35, 'A'), b(35, 'B'), z(35, 'Z');
  c.texts["I4"] = {rec({{11, a}, {47, "1"}, {49, "+"}}), "", rec({{11, b}, {47, "2"}, {49, "+"}}), "",
                   rec({{11, z}, {47, "3"}, {49, "+"}}), ""};
  const std::vector<ViewLine> page = review::accounts::certificate_lines(c, '0');
  // Line 2 ("Don") at column 5 holds 75 characters: A + " y don " + B = 35 + 7 + 35 = 77 does
  // not fit, A + " y don" = 41 does; line 3 takes B + " y don " + Z = 35 + 7 + 35 = 77 of its 79.
  ASSERT_EQ(page[2].cells.size(), 1u);
  EXPECT_EQ(page[2].cells[0].col, 5);
  EXPECT_EQ(page[2].cells[0].value.text(), a + " y don");
  EXPECT_EQ(page[3].cells[0].col, 1);
  EXPECT_EQ(page[3].cells[0].value.text(), b + " y don " + z);
  // Their roles: "1" ADMIN.UNICO, "2" ADMIN.SOLIDAR., "3" ADMIN.MANCOMU., trimmed.
  EXPECT_EQ(page[4].cells[0].value.text(), "ADMIN.UNICO y ADMIN.SOLIDAR. y ADMIN.MANCOMU.");
}

// Every model and presentation: every value on its caption's line, inside columns 1 to 79.
TEST(CertificateView, EveryValueOnItsCaptionsLine) {
  for (char model = '1'; model <= '8'; ++model)
    for (char presentation : {'0', '1', '2'}) {
      Company d;
      administrators(d);
      ASSERT_TRUE(d.ctx.sections().write_text(Company::kCompany, "IG", {"INFORME"}));
      ASSERT_TRUE(d.ctx.sections().write_text(
          Company::kCompany, "CJ",
          {certificate(model, "2"), std::string(60, 'A'), std::string(60, 'B'), std::string(60, 'C'), std::string(60, 'D')}));
      review::Lines read;
      const output::ret::Company& c = review::read_company(d.ctx, read);
      expect_captions(d.texts.block("CJ", 0), review::accounts::certificate_lines(c, presentation),
                      std::string("CJ model ") + model + " presentation " + presentation);
    }
}

}  // namespace
