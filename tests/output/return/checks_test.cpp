// The check before filing: a clean company gives no finding; a company with one fault gives
// exactly the finding of that fault, with its figures; the amounts and the account numbers
// as the findings read them.

#include "output/return/checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/cp850.h"
#include "output/return/companies.h"

namespace {

using namespace testing_return;
using output::ret::check_company;
using output::ret::Finding;
using output::ret::spanish_amount;
using output::ret::valid_iban;

// The small company made clean: its entity number with the right check digit (B, 1234567:
// odd places 1, 3, 5, 7 doubled 2, 6, 10, 14, digits added 2 + 6 + 1 + 5 = 14; even places
// 2 + 4 + 6 = 12; 26, check 10 - 6 = 4), finished, with an address. Its figures: assets
// 50,000.00 = capital 3,000.00 + result 47,000.00; profit and loss 47,000.00 = the balance
// sheet's result = the distribution's base, all of it applied (slot 10); 1,234.56 to pay by
// direct debit into ES91 2100 0418 4502 0005 1332.
Company clean() {
  Company c = small_company();
  c.fields["NIF"] = "B12345674";
  c.fields["ESTADO"] = "- ";
  c.fields["NOMBRVIA"] = "MAYOR";
  c.fields["MUNIC"] = "MADRID";
  return c;
}

std::string utf8(const std::string& cp850) { return text::utf8(cp850); }

std::vector<std::string> codes(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) out.push_back(f.code);
  return out;
}

TEST(CompanyCheck, CleanCompanyHasNoFinding) {
  EXPECT_TRUE(check_company(clean()).empty());
  // Twelve months to the day and equity exactly half the capital are still clean: capital
  // 100,000.00, reserves -97,000.00, result 47,000.00: equity 50,000.00 = half.
  Company c = clean();
  c.perini = value::Date::from_ymd(2022, 2, 1);
  c.perfin = value::Date::from_ymd(2023, 1, 31);
  c.ws.A_PASI1[0] = 100000.00;
  c.ws.A_PASI1[2] = -97000.00;
  EXPECT_TRUE(check_company(c).empty());
  // Part of the result left as remainder: 46,000.00 applied and 1,000.00 in slot 12.
  c = clean();
  c.ws.A_DIST1[9] = 46000.00;
  c.ws.A_DIST1[11] = 1000.00;
  EXPECT_TRUE(check_company(c).empty());
}

struct Fault {
  const char* what;
  std::function<void(Company&)> make;
  const char* code;
  bool error;
  const char* text;  // UTF-8
};

// A shareholder of "P2": number, name, province "28", nominal, percentage.
std::string shareholder(const char* nif, const char* name, const char* pct) {
  return line({{1, nif}, {11, name}, {40, "28"}, {42, "   1000.00"}, {52, pct}});
}

const Fault kFaults[] = {
    {"entity number with a wrong check digit", [](Company& c) { c.fields["NIF"] = "B12345678"; }, "NIF", true,
     "NIF DE LA ENTIDAD NO VÁLIDO: B12345678"},
    {"period ending before it starts",
     [](Company& c) { c.perfin = value::Date::from_ymd(2021, 12, 31); }, "PER", true,
     "PERIODO IMPOSITIVO IMPOSIBLE: FIN 31-12-21 ANTERIOR AL INICIO 01-01-22"},
    {"period of twelve months and a day",
     [](Company& c) { c.perfin = value::Date::from_ymd(2023, 1, 1); }, "PER", true,
     "PERIODO IMPOSITIVO DE MÁS DE 12 MESES: 01-01-22 A 01-01-23"},
    {"no type of period", [](Company& c) { c.fields["PERIODO"] = " "; }, "PER", true,
     "TIPO DE PERIODO IMPOSITIVO EN BLANCO"},
    {"period of the year before",
     [](Company& c) {
       c.perini = value::Date::from_ymd(2021, 7, 1);
       c.perfin = value::Date::from_ymd(2022, 6, 30);
     },
     "PER", true, "PERIODO IMPOSITIVO QUE NO EMPIEZA EN 2022: INICIO 01-07-21"},
    // 50,010.00 against 3,000.00 + 47,000.00 = 50,000.00.
    {"current balance sheet off by 10.00", [](Company& c) { c.ws.A_ACTI1[0] = 50010.00; }, "BAL1", true,
     "ACTIVO 50.010,00 <> PATRIMONIO NETO Y PASIVO 50.000,00 (DIFERENCIA 10,00) EN 2022"},
    {"previous balance sheet off by 10.00",
     [](Company& c) {
       c.ws.A_ACTI2[3] = 125300.00;
       c.ws.A_PASI2[0] = 125290.00;
     },
     "BAL2", true, "ACTIVO 125.300,00 <> PATRIMONIO NETO Y PASIVO 125.290,00 (DIFERENCIA 10,00) EN 2021"},
    // The balance sheet's result 46,000.00 and 1,000.00 more in slot 12, so it still balances.
    {"balance sheet result apart from the profit and loss",
     [](Company& c) {
       c.ws.A_PASI1[9] = 46000.00;
       c.ws.A_PASI1[11] = 1000.00;
     },
     "RES1", true, "RESULTADO DE PÉRDIDAS Y GANANCIAS 47.000,00 <> RESULTADO DEL BALANCE 46.000,00"},
    {"distribution base apart from the profit and loss",
     [](Company& c) {
       c.ws.A_DIST1[0] = 46000.00;
       c.ws.A_DIST1[9] = 46000.00;
     },
     "RES2", true, "RESULTADO DE PÉRDIDAS Y GANANCIAS 47.000,00 <> BASE DE LA DISTRIBUCIÓN 46.000,00"},
    // The cent neither applied nor left as the remainder of slot 12.
    {"distribution a cent short", [](Company& c) { c.ws.A_DIST1[9] = 46999.99; }, "DIS", true,
     "DISTRIBUCIÓN DEL RESULTADO: BASE 47.000,00 <> APLICACIÓN 46.999,99 (DIFERENCIA 0,01)"},
    {"data saved after the liquidation", [](Company& c) { c.fields["ESTADO"] = "  "; }, "LIQ", true,
     "DATOS GRABADOS DESPUÉS DE LA LIQUIDACIÓN: LIQUIDE DE NUEVO"},
    {"never liquidated",
     [](Company& c) {
       c.fields["ESTADO"] = "  ";
       c.data.erase("L5");
     },
     "LIQ", true, "DECLARACIÓN SIN LIQUIDAR"},
    // 91 -> 90: 210004184502000513321428 90 leaves 0 by 97, not 1.
    {"direct debit into an account with a wrong check",
     [](Company& c) { c.texts["BA"] = {line({{1, "9021000418450200051332"}})}; }, "IBAN", true,
     "DOMICILIACIÓN CON CUENTA IBAN NO VÁLIDA: ES9021000418450200051332"},
    {"refund into an account with a wrong check",
     [](Company& c) {
       c.data["L5"][0][18] = -250.75;
       c.texts["BA"] = {line({{1, "9021000418450200051332"}})};
     },
     "IBAN", true, "DEVOLUCIÓN CON CUENTA IBAN NO VÁLIDA: ES9021000418450200051332"},
    {"refund without an account",
     [](Company& c) {
       c.data["L5"][0][18] = -250.75;
       c.texts.erase("BA");
     },
     "IBAN", true, "DEVOLUCIÓN DE 250,75 SIN CUENTA IBAN"},
    {"administrator's number with a wrong letter",
     [](Company& c) { c.texts["I4"][0].replace(0, 9, "12345678A"); }, "NIFL", true,
     "NIF NO VÁLIDO EN ADMINISTRADORES: 12345678A PEREZ GOMEZ, ANA"},
    {"holding's number with a wrong letter",
     [](Company& c) { c.texts["P1"][0].replace(0, 9, "12345678A"); }, "NIFL", true,
     "NIF NO VÁLIDO EN PARTICIPACIONES: 12345678A PEREZ GOMEZ, ANA"},
    {"shareholder's number with a wrong letter",
     [](Company& c) { c.texts["P2"] = {shareholder("X0000000A", "SMITH, JOHN", "100.00")}; }, "NIFL", true,
     "NIF NO VÁLIDO EN SOCIOS: X0000000A SMITH, JOHN"},
    {"a holding of 100.50 %", [](Company& c) { c.texts["P1"][0].replace(57, 6, "100.50"); }, "PCT", true,
     "PARTICIPACIÓN DEL 100,50 % EN PEREZ GOMEZ, ANA"},
    // 60.00 + 50.00 = 110.00.
    {"shareholders adding up to 110 %",
     [](Company& c) {
       c.texts["P2"] = {shareholder("12345678Z", "PEREZ GOMEZ, ANA", " 60.00"),
                        shareholder("X0000000T", "SMITH, JOHN", " 50.00")};
     },
     "PCT", true, "LOS SOCIOS SUMAN EL 110,00 % DEL CAPITAL"},
    // Capital 100,000.00, reserves -97,000.01, result 47,000.00: equity 49,999.99, below
    // half of 100,000.00; a cent of current liabilities keeps the balance sheet balanced.
    {"equity below half the capital",
     [](Company& c) {
       c.ws.A_PASI1[0] = 100000.00;
       c.ws.A_PASI1[2] = -97000.01;
       c.ws.A_PASI1[22] = 0.01;
     },
     "DISO", false, "PATRIMONIO NETO 49.999,99 INFERIOR A LA MITAD DEL CAPITAL 100.000,00 (CAUSA DE DISOLUCIÓN)"},
    {"no administrator", [](Company& c) { c.texts.erase("I4"); }, "ADM", false, "SIN ADMINISTRADORES"},
    {"no activity code", [](Company& c) { c.fields["CNAE"] = "    "; }, "CNAE", false,
     "SIN CÓDIGO DE ACTIVIDAD (CNAE)"},
    {"no municipality", [](Company& c) { c.fields["MUNIC"] = ""; }, "DOM", false,
     "DOMICILIO FISCAL INCOMPLETO (VÍA O MUNICIPIO EN BLANCO)"},
};

TEST(CompanyCheck, EachFaultGivesExactlyItsFinding) {
  for (const Fault& f : kFaults) {
    Company c = clean();
    f.make(c);
    const std::vector<Finding> found = check_company(c);
    ASSERT_EQ(codes(found), std::vector<std::string>{f.code}) << f.what;
    EXPECT_EQ(found[0].error(), f.error) << f.what;
    EXPECT_EQ(utf8(found[0].text), f.text) << f.what;
    EXPECT_EQ(output::ret::has_errors(found), f.error) << f.what;
  }
}

// Before the deposit only the rules of the accounts count: not the liquidation, the period,
// the account or the activity code of the return.
TEST(CompanyCheck, TheDepositChecksTheAccountsOnly) {
  const std::vector<std::string> of_accounts = {"NIF", "BAL1", "BAL2", "RES1", "RES2", "DIS", "NIFL", "PCT",
                                                "DISO", "ADM", "DOM"};
  for (const Fault& f : kFaults) {
    Company c = clean();
    f.make(c);
    const bool counts = std::find(of_accounts.begin(), of_accounts.end(), f.code) != of_accounts.end();
    EXPECT_EQ(codes(output::ret::check_accounts(c)), counts ? std::vector<std::string>{f.code} : std::vector<std::string>{})
        << f.what;
  }
  EXPECT_TRUE(output::ret::check_accounts(clean()).empty());
}

TEST(CompanyCheck, NegativeAmountWhereTheBoxHasNoSign) {
  Company c = clean();
  // Value 1 of the credit page "D2" reaches a box without a sign; value 1 of "L5" has one.
  c.data["D2"] = {values({{1, -10.00}})};
  c.data["L5"][0][0] = -5.00;
  const std::vector<Finding> found = check_company(c);
  ASSERT_EQ(codes(found), std::vector<std::string>{"NEG"});
  EXPECT_EQ(utf8(found[0].text), "IMPORTE NEGATIVO -10,00 EN EL APARTADO D2, VALOR 1, DE UNA CASILLA SIN SIGNO");
}

TEST(CompanyCheck, FindingLineNamesKindCodePageAndBox) {
  Company c = clean();
  c.ws.A_ACTI1[0] = 50010.00;
  c.fields["CNAE"] = "";
  const std::vector<Finding> found = check_company(c);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(utf8(found[0].line()),
            "ERROR BAL1 PÁG. 6  [00252] ACTIVO 50.010,00 <> PATRIMONIO NETO Y PASIVO 50.000,00 (DIFERENCIA 10,00) EN 2022");
  EXPECT_EQ(utf8(found[1].line()), "AVISO CNAE PÁG. 1  SIN CÓDIGO DE ACTIVIDAD (CNAE)");
}

TEST(CompanyCheck, AmountsWrittenTheSpanishWay) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {125300.00, "125.300,00"}, {-10.00, "-10,00"},       {0.015, "0,02"},  // halves away from zero
      {1234567.891, "1.234.567,89"}, {0.0, "0,00"},         {-0.004, "0,00"},
      {999.995, "1.000,00"},     {100.00, "100,00"},
  };
  for (const Case& k : cases) EXPECT_EQ(spanish_amount(k.x), k.text) << k.x;
}

TEST(CompanyCheck, SpanishAccountNumbers) {
  // ES91 2100 0418 4502 0005 1332: 2100 0418 4502 0005 1332, then E = 14, S = 28, then 91,
  // leaves 1 divided by 97.
  EXPECT_TRUE(valid_iban("ES9121000418450200051332"));
  EXPECT_TRUE(valid_iban("ES91 2100 0418 4502 0005 1332"));
  EXPECT_FALSE(valid_iban("ES9021000418450200051332"));   // check digits one off
  EXPECT_FALSE(valid_iban("ES9121000418450200051333"));   // last digit changed
  EXPECT_FALSE(valid_iban("ES912100041845020005133"));    // 21 digits
  EXPECT_FALSE(valid_iban("FR9121000418450200051332"));   // another country
  EXPECT_FALSE(valid_iban("ES91210004184502000513A2"));   // a letter in the account
  EXPECT_FALSE(valid_iban(""));
}

}  // namespace
