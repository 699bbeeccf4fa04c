#pragma once
// Company 7 of the accounts tests, built by hand with texts that a careless XML writer would
// break: "&", "<", ">", quotes, code page 850 accents and symbols, control bytes, a street part
// left empty; a balance sheet, profit and loss and distribution in both years with a loss as
// the result, a negative distribution slot, staff figures, the cause text, three
// administrators of whom two sign the certificate, and a presenter.

#include <string>

#include "entry/accounts_texts.h"
#include "output/accounts/xml.h"
#include "output/return/companies.h"

namespace testing_accounts_output {

using output::ret::Company;
using testing_return::line;
using testing_return::values;

inline Company hostile_company() {
  Company c;
  c.number = 7;
  auto cp = [](const char* utf8) { return text::cp850(utf8); };
  c.fields = {
      {"NIF", " B28000001 "},
      // PEÑA & GARCÍA <HNOS> "S.L." with a bell, a tilde, braces and ö.
      {"NOMBRE", cp("PEÑA & GARCÍA <HNOS> \"S.L.\"\x07~{ö}  ")},
      {"CODIGVIA", "CL"},
      {"NOMBRVIA", cp("MAYOR & CÍA")},
      {"NUMERVIA", "12"},
      {"ESCALVIA", "  "},
      {"PISOVIA", cp("3º")},
      {"PUERTVIA", "B>"},
      {"MUNIC", cp("MÓSTOLES")},
      {"CODIGPOS", "28931"},
      {"PROVI", "MADRID"},
      {"TELEFONO", "916660000"},
      {"CNAE", "4711"},
      {"TOMO", "12345"},
      {"FOLIO", "67"},
      {"HOJA", "M-123456"},
  };
  c.perini = value::Date::from_ymd(2022, 1, 1);
  c.perfin = value::Date::from_ymd(2022, 12, 31);
  c.today = value::Date::from_ymd(2023, 6, 30);

  c.texts["I2"] = {line({{1, "COMERCIO AL POR MENOR <ALIMENTACIÓN> & 'BEBIDAS'"}})};
  c.texts["I3"] = {
      // Average fixed staff 4.50 (2022) and 4.00 (2021); non-fixed 1.25 and none.
      line({{15, "  4.50"}, {21, "  4.00"}, {27, "  1.25"}, {33, "  0.00"}}),
      // Disabled 1.00 in 2021 (1-6) and 2022 (31-36); men fixed 3 (37-42) and 3 (7-12); women
      // fixed 2 (49-54) and 1 (19-24); men non-fixed 1 (43-48); women non-fixed 1 in 2021 (25-30).
      line({{1, "  1.00"}, {7, "  3.00"}, {19, "  1.00"}, {25, "  1.00"}, {31, "  1.00"}, {37, "  3.00"},
            {43, "  1.00"}, {49, "  2.00"}}),
      line({{1, "CAUSA \"AMPLIACIÓN\" & OTRAS"}}),
      line({{1, "SEGUNDA LÍNEA|FIN"}}),
  };
  c.texts["I4"] = {
      // Tax number 1-10, name 11-45, kind 46, role 47, signs the certificate 49; the company's
      // values A (52-57) and B (58-63) read from this first record only.
      line({{1, "12345678Z"}, {11, "PÉREZ & LÓPEZ, JUAN"}, {46, "F"}, {47, "1"}, {49, "+"}, {52, "120.50"},
            {58, "100.00"}}),
      line({{1, "150321"}}),
      line({{1, "X1111111A"}, {11, "O'BRIEN {JR}"}, {46, "F"}, {47, "R"}, {49, "-"}}),
      line({}),
      line({{1, "B99999999"}, {11, "GESTORA ÑANDÚ <SL>"}, {46, "J"}, {47, "2"}, {49, "+"}}),
      line({}),
  };
  c.data["M6"] = {values({{1, 250.00}}), values({})};
  // The management report: two of its eight lines written.
  c.texts["IG"] = {line({{1, "LAS VENTAS <CRECIERON> UN 10 % & \"MAS\""}}), line({}), line({{1, "SIN I+D NI ACCIONES PROPIAS"}})};
  // The certificate, model 5 (a limited company's meeting called, no audit), held on 15-06-23
  // in Madrid with 5 members present holding 60 % of the capital, all of it approving; signed
  // on 20-06-23; the loss of the year to be compensated; called by a notice on the web.
  entry::Certificate cert;
  cert.model = "5";
  cert.place = "MADRID";
  cert.meeting = value::Date::from_ymd(2023, 6, 15);
  cert.signed_on = value::Date::from_ymd(2023, 6, 20);
  cert.call = "1";
  cert.present = 5;
  cert.present_pct = 60;
  cert.approved_pct = 100;
  cert.application = {"LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE 1200.50 EUROS,", "SE COMPENSARAN CON LOS BENEFICIOS FUTUROS."};
  cert.extra = {text::cp850("ANUNCIO EN LA WEB <WWW.PEÑA.ES> & \"BOE\""), ""};
  c.texts["CJ"] = entry::certificate_records(cert);
  c.texts["CE"] = {entry::meeting_record("", cert.meeting)};

  store::WorkingSet& ws = c.ws;
  // Assets 2022: intangible 1,000.00 + 234.56, tangible 5,000.00, inventories 700.25,
  // customers 100.00 long and 50.00 short, cash 3,000.10. 2021: tangible 4,000.00.
  for (auto [k, x] : {std::pair{1, 1000.00}, {2, 234.56}, {3, 5000.00}, {11, 700.25}, {12, 100.00}, {13, 50.00}, {21, 3000.10}})
    ws.A_ACTI1[static_cast<std::size_t>(k - 1)] = x;
  ws.A_ACTI2[2] = 4000.00;
  // Equity and liabilities 2022: capital 3,000.00 with 500.00 uncalled, capitalisation reserve
  // 100.00, legal 200.00, special 50.00 (slot 33), the loss 1,200.50, bank debts 1,000.00 long
  // and 300.00 short, suppliers 1,000.11. 2021: capital 3,000.00.
  for (auto [k, x] : {std::pair{1, 3000.00}, {2, -500.00}, {4, 100.00}, {5, 200.00}, {33, 50.00}, {10, -1200.50},
                      {15, 1000.00}, {24, 300.00}, {28, 1000.11}})
    ws.A_PASI1[static_cast<std::size_t>(k - 1)] = x;
  ws.A_PASI2[0] = 3000.00;
  // Profit and loss 2022: turnover 12,000.00, purchases -3,000.00 and -500.25, wages -6,000.00,
  // depreciation -800.00, financial income 10.00 and a grant 5.00, interest -20.00, tax
  // -400.00. 2021: turnover 9,000.00.
  for (auto [k, x] : {std::pair{1, 12000.00}, {4, -3000.00}, {5, -500.25}, {13, -6000.00}, {25, -800.00},
                      {33, 10.00}, {37, 5.00}, {38, -20.00}, {54, -400.00}})
    ws.A_RESU1[static_cast<std::size_t>(k - 1)] = x;
  ws.A_RESU2[0] = 9000.00;
  // Distribution 2022: 1,000.00 + 200.00 + a negative -50.00; legal reserve 100.00,
  // capitalisation 20.00, voluntary 880.00. 2021: 500.00 to compensate losses (slot 11).
  for (auto [k, x] : {std::pair{1, 1000.00}, {2, 200.00}, {3, -50.00}, {4, 100.00}, {5, 20.00}, {7, 880.00}})
    ws.A_DIST1[static_cast<std::size_t>(k - 1)] = x;
  ws.A_DIST2[0] = 500.00;
  ws.A_DIST2[10] = 500.00;
  return c;
}

inline output::accounts::Presenter hostile_presenter() {
  output::accounts::Presenter p;
  p.name = text::cp850("GESTORÍA & ASOCIADOS");
  p.nif = "B12345678";
  p.street = "AVDA. <EUROPA>      ";
  p.number = "5";
  p.postcode = "28001";
  p.municipality = "MADRID";
  p.phone = "910000000";
  p.email = "info&co@gestoria.es";
  return p;
}

}  // namespace testing_accounts_output
