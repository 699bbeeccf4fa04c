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
// direct debit into ES91 2100 0418 4502 0005 1332. Its year before: assets 40,000.00 =
// capital 3,000.00 + reserves 37,000.00, turnover 30,000.00.
Company clean() {
  Company c = small_company();
  c.fields["NIF"] = "B12345674";
  c.fields["ESTADO"] = "- ";
  c.fields["NOMBRVIA"] = "MAYOR";
  c.fields["MUNIC"] = "MADRID";
  c.ws.A_ACTI2[0] = 40000.00;
  c.ws.A_PASI2[0] = 3000.00;
  c.ws.A_PASI2[2] = 37000.00;
  c.ws.A_RESU2[0] = 30000.00;
  return c;
}

// Page "A6" with the slots given; the credits summary's slot n set to x.
store::Values page(std::initializer_list<std::pair<int, double>> set) { return values(set); }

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

// The borders of the rules on the limits, the rate and the year before, each still clean.
TEST(CompanyCheck, LimitsRatesAndTheYearBeforeWithinTheRules) {
  const std::pair<const char*, std::function<void(Company&)>> cases[] = {
      // The offset at its limit of 7,000,000.00 (worked out in the table below), the
      // percentage of the band.
      {"offset at its limit",
       [](Company& c) {
         c.data["A6"] = {page({{1, 10000000.00}, {6, 70}, {25, 7000000.00}})};
         c.data["D5"] = {values({{29, 9000000.00}})};
       }},
      // Base 2,000,000.00, 1,000,000.00 offset without limit, 70 %: 1,000,000.00 + the greater
      // of 700,000.00 and M = 2,000,000.00, all the base.
      {"offset of all the base through the amount offset in any case",
       [](Company& c) {
         c.data["A6"] = {page({{1, 2000000.00}, {5, 1000000.00}, {6, 70}, {25, 2000000.00}})};
         c.data["D5"] = {values({{29, 3000000.00}})};
       }},
      // No percentage typed: the page takes the band's.
      {"no percentage typed", [](Company& c) { c.data["A6"] = {page({{1, 10000.00}})}; }},
      {"credits within what is available and the limit",
       [](Company& c) {
         c.ws.A_DEDUC[0] = 5000.00;
         c.ws.A_DEDUC[27] = 300.00;
         c.data["L2"] = {values({{29, 300.00}})};
         c.data["L4"] = {values({{1, 10000.00}, {13, 1500.00}})};
       }},
      {"small company incentives just below 10 million",
       [](Company& c) {
         c.ws.M_REDUDIME = "1";
         c.ws.A_RESU2[0] = 9999999.99;
       }},
      {"the new entity's rate with its class",
       [](Company& c) {
         c.ws.M_REDUDIME = "4";
         c.data["L1"] = {values({{1, 10000.00}, {7, 15}, {8, 1500.00}, {10, 1500.00}})};
       }},
      // Equity 2021: 3,000.00 + 37,000.00; 2022: 3,000.00 + 47,000.00.
      {"statement of changes ending with the balance sheet",
       [](Company& c) { c.data["EC"] = {values({{1, 40000.00}}), values({}), values({{1, 50000.00}}), values({})}; }},
      {"payments on account equal to the gross tax",
       [](Company& c) {
         c.data["L1"] = {values({{10, 1100.00}})};
         c.data["L5"][0][4] = 600.00;
         c.data["L5"][0][5] = 500.00;
       }},
      {"a cooperative with its reduction",
       [](Company& c) {
         c.ws.M_REGTRIBU = "4";
         c.data["A6"] = {page({{1, 10000.00}, {19, 5000.00}, {27, 5000.00}, {40, 5000.00}})};
       }},
      {"a new entity with nothing in the year before",
       [](Company& c) {
         c.ws.A_ACTI2[0] = c.ws.A_PASI2[0] = c.ws.A_PASI2[2] = c.ws.A_RESU2[0] = 0;
         c.texts["I3"] = {line({{1, "0"}, {53, "1"}})};
       }},
  };
  for (const auto& [what, make] : cases) {
    Company c = clean();
    make(c);
    EXPECT_EQ(codes(check_company(c)), std::vector<std::string>{}) << what;
  }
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
    // 125,300.00 against 3,000.00 + 122,290.00.
    {"previous balance sheet off by 10.00",
     [](Company& c) {
       c.ws.A_ACTI2[0] = 125300.00;
       c.ws.A_PASI2[2] = 122290.00;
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
    // Offset claimed beyond the credit pages: 6,000.00 applied, 5,000.00 available.
    {"negative bases offset above what is available",
     [](Company& c) {
       c.data["A6"] = {page({{1, 10000.00}, {25, 6000.00}})};
       c.data["D5"] = {values({{29, 5000.00}})};
     },
     "COMP", true, "COMPENSACIÓN DE BASES NEGATIVAS APLICADA 6.000,00 SUPERIOR A LA DISPONIBLE 5.000,00"},
    // Base 10,000,000.00 before the offset, a full year (M = 1,000,000.00), 70 %, nothing
    // offset without limit, 9,000,000.00 available: the limit is the greater of
    // 10,000,000.00 x 70 % = 7,000,000.00 and M, and 7,500,000.00 was applied.
    {"negative bases offset above the limit",
     [](Company& c) {
       c.data["A6"] = {page({{1, 10000000.00}, {6, 70}, {25, 7500000.00}})};
       c.data["D5"] = {values({{29, 9000000.00}})};
     },
     "COMP", true, "COMPENSACIÓN DE BASES NEGATIVAS APLICADA 7.500.000,00 SUPERIOR A SU LÍMITE 7.000.000,00"},
    {"a cooperative's negative tax offset above what is available",
     [](Company& c) {
       c.ws.M_REGTRIBU = "4";
       c.data["L1"] = {values({{12, 500.00}})};
       c.data["D5"] = {values({{30, 400.00}})};
     },
     "COMP", true, "COMPENSACIÓN DE CUOTAS NEGATIVAS APLICADA 500,00 SUPERIOR A LA DISPONIBLE 400,00"},
    // Line 9 of "L2" takes the credits summary's slot 28: 300.00.
    {"double taxation credit applied above what is available",
     [](Company& c) {
       c.ws.A_DEDUC[27] = 300.00;
       c.data["L2"] = {values({{29, 400.00}})};
     },
     "DEDU", true, "DEDUCCIÓN DOBLE IMPOSICIÓN INTERNA APLICADA 400,00 SUPERIOR A LA DISPONIBLE 300,00"},
    // Slot 4 of "L4" takes the summary's slot 8, 1,000.00, with no limit of its own.
    {"credit applied above what is available",
     [](Company& c) {
       c.ws.A_DEDUC[7] = 1000.00;
       c.data["L4"] = {values({{1, 10000.00}, {14, 1200.00}})};
     },
     "DEDU", true, "DEDUCCIÓN SIN LÍMITE, 1ER GRUPO APLICADA 1.200,00 SUPERIOR A LA DISPONIBLE 1.000,00"},
    // Slot 3 takes the summary's slot 1, 5,000.00, at most 15 % of the tax of 10,000.00: 1,500.00.
    {"credit applied above its limit",
     [](Company& c) {
       c.ws.A_DEDUC[0] = 5000.00;
       c.data["L4"] = {values({{1, 10000.00}, {13, 2000.00}})};
     },
     "DEDU", true, "DEDUCCIÓN INCENTIVAR ACTIVIDADES (1) APLICADA 2.000,00 SUPERIOR A SU LÍMITE 1.500,00"},
    // The turnover of 2021, 30,000.00, is in the band below 20 million: 70 %.
    {"offset percentage of another band",
     [](Company& c) { c.data["A6"] = {page({{1, 10000.00}, {6, 50}})}; }, "TRAM", false,
     "PORCENTAJE DE COMPENSACIÓN DE BASES NEGATIVAS 50 % CON CIFRA DE NEGOCIOS 2021 DE 30.000,00 (LE CORRESPONDE EL 70 %)"},
    {"offset percentage below the band's",
     [](Company& c) {
       c.ws.A_RESU2[0] = 25000000.00;
       c.data["A6"] = {page({{1, 10000.00}, {6, 70}})};
     },
     "TRAM", false,
     "PORCENTAJE DE COMPENSACIÓN DE BASES NEGATIVAS 70 % CON CIFRA DE NEGOCIOS 2021 DE 25.000.000,00 (LE CORRESPONDE EL 50 %)"},
    {"small company incentives at 10 million",
     [](Company& c) {
       c.ws.M_REDUDIME = "1";
       c.ws.A_RESU2[0] = 10000000.00;
     },
     "TIPO", false, "INCENTIVOS DE REDUCIDA DIMENSIÓN CON CIFRA DE NEGOCIOS 2021 DE 10.000.000,00 (LÍMITE 10.000.000,00)"},
    {"the new entity's rate kept without its class",
     [](Company& c) { c.data["L1"] = {values({{1, 10000.00}, {7, 15}, {8, 1500.00}, {10, 1500.00}})}; }, "TIPO", false,
     "TIPO DE GRAVAMEN DEL 15,00 % SIN SER ENTIDAD DE NUEVA CREACIÓN"},
    // Equity 2022 in the balance sheet 3,000.00 + 47,000.00 = 50,000.00; the statement 49,000.00.
    {"statement of changes ending apart from the balance sheet",
     [](Company& c) { c.data["EC"] = {values({{1, 40000.00}}), values({}), values({{1, 49000.00}}), values({})}; },
     "ECPN", false, "ESTADO DE CAMBIOS: PATRIMONIO NETO 2022 49.000,00 <> BALANCE 50.000,00"},
    // 600.00 + 500.00 paid against a gross tax of 1,000.00.
    {"payments on account above the gross tax",
     [](Company& c) {
       c.data["L1"] = {values({{10, 1000.00}})};
       c.data["L5"][0][4] = 600.00;
       c.data["L5"][0][5] = 500.00;
     },
     "PAGO", false, "PAGOS FRACCIONADOS 1.100,00 SUPERIORES A LA CUOTA ÍNTEGRA 1.000,00"},
    {"a cooperative without its reduction",
     [](Company& c) {
       c.ws.M_REGTRIBU = "4";
       c.data["A6"] = {page({{1, 10000.00}, {40, 10000.00}})};
     },
     "COOP", false, "COOPERATIVA SIN REDUCCIÓN POR LA DOTACIÓN AL FONDO DE RESERVA OBLIGATORIO"},
    {"nothing in the year before",
     [](Company& c) {
       c.ws.A_ACTI2[0] = c.ws.A_PASI2[0] = c.ws.A_PASI2[2] = c.ws.A_RESU2[0] = 0;
     },
     "ANT", false, "CIFRAS DEL EJERCICIO 2021 A CERO EN UNA ENTIDAD QUE NO ES DE NUEVA CREACIÓN"},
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
                                                "DISO", "ADM", "DOM", "ECPN", "ANT"};
  for (const Fault& f : kFaults) {
    Company c = clean();
    f.make(c);
    const bool counts = std::find(of_accounts.begin(), of_accounts.end(), f.code) != of_accounts.end();
    EXPECT_EQ(codes(output::ret::check_accounts(c)), counts ? std::vector<std::string>{f.code} : std::vector<std::string>{})
        << f.what;
  }
  EXPECT_TRUE(output::ret::check_accounts(clean()).empty());
}

// The clean company as its accounts are deposited: a notes table, a line of the management
// report, the certificate of a meeting called (model 5) with 5 members present holding 60 %
// of the capital, all of it approving, and the administrator signing the accounts too.
Company deposit_clean() {
  Company c = clean();
  c.data["M6"] = {values({{1, 250.00}}), values({})};
  c.texts["IG"] = {line({{1, "LAS VENTAS CRECIERON UN 10 %"}}), line({})};
  c.texts["CJ"] = {line({{1, "5"}, {2, "MADRID"}, {62, "1"}, {63, "  5"}, {66, " 60"}, {75, "100"}})};
  c.texts["I4"][0].replace(50, 1, "+");
  return c;
}

TEST(DepositCheck, CleanAccountsHaveNoFinding) {
  EXPECT_TRUE(output::ret::check_deposit(deposit_clean()).empty());
  // The registry's own file of this company, its number in any case and with blanks.
  EXPECT_TRUE(output::ret::check_deposit(deposit_clean(), "<Cabecera>\r\n<CIF> b12345674 </CIF>").empty());
  // A file without a header, or an empty one, says nothing of its company.
  EXPECT_TRUE(output::ret::check_deposit(deposit_clean(), "<Esquema/>").empty());
  EXPECT_TRUE(output::ret::check_deposit(deposit_clean(), "<CIF></CIF>").empty());
  // A universal meeting (model 1) does not give its attendance: nothing to check there.
  Company c = deposit_clean();
  c.texts["CJ"][0] = line({{1, "1"}, {2, "MADRID"}});
  EXPECT_TRUE(output::ret::check_deposit(c).empty());
  // Only one of the administrators needs to sign.
  c = deposit_clean();
  c.texts["I4"].push_back(line({{1, "X0000000T"}, {11, "SMITH, JOHN"}, {46, "F"}, {47, "2"}}));
  c.texts["I4"].push_back(line({}));
  EXPECT_TRUE(output::ret::check_deposit(c).empty());
}

struct DepositFault {
  const char* what;
  std::function<void(Company&)> make;
  std::string xml;
  const char* code;
  const char* text;  // UTF-8
};

const DepositFault kDepositFaults[] = {
    {"no notes table", [](Company& c) { c.data.erase("M6"); }, "", "MEM",
     "MEMORIA SIN DATOS: CUADROS NORMALIZADOS MP5 A MP15 EN BLANCO"},
    {"notes tables of zeros", [](Company& c) { c.data["M6"] = {values({}), values({})}; }, "", "MEM",
     "MEMORIA SIN DATOS: CUADROS NORMALIZADOS MP5 A MP15 EN BLANCO"},
    {"management report of blank lines", [](Company& c) { c.texts["IG"] = {line({}), line({})}; }, "", "INF",
     "SIN INFORME DE GESTIÓN"},
    {"no certificate", [](Company& c) { c.texts.erase("CJ"); }, "", "CER",
     "SIN CERTIFICACIÓN DE LA JUNTA (MODELO EN BLANCO)"},
    {"certificate without its model", [](Company& c) { c.texts["CJ"][0].replace(0, 1, " "); }, "", "CER",
     "SIN CERTIFICACIÓN DE LA JUNTA (MODELO EN BLANCO)"},
    {"nobody signs the accounts", [](Company& c) { c.texts["I4"][0].replace(50, 1, " "); }, "", "FIRM",
     "NINGÚN ADMINISTRADOR FIRMA LAS CUENTAS ANUALES"},
    {"nobody signs the certificate", [](Company& c) { c.texts["I4"][0].replace(48, 1, " "); }, "", "FIRM",
     "NINGÚN ADMINISTRADOR FIRMA LA CERTIFICACIÓN DE LA JUNTA"},
    {"a meeting called with nobody present",
     [](Company& c) { c.texts["CJ"][0].replace(62, 6, "  0  0"); }, "", "JUNT",
     "JUNTA CERTIFICADA SIN NADIE PRESENTE: 0 SOCIOS PRESENTES (0 %) Y 0 REPRESENTADOS (0 %)"},
    // Five members present, but none of the capital.
    {"a meeting called with none of the capital",
     [](Company& c) { c.texts["CJ"][0].replace(65, 3, "  0"); }, "", "JUNT",
     "JUNTA CERTIFICADA SIN NADIE PRESENTE: 5 SOCIOS PRESENTES (0 %) Y 0 REPRESENTADOS (0 %)"},
    {"the deposit folder holds another company's file", [](Company&) {},
     "<?xml version=\"1.0\"?>\r\n<Cabecera>\r\n<CIF>B28000008</CIF>\r\n", "XML",
     "EL DEPOSITO.XML DE LA CARPETA DEL DEPÓSITO ES DE OTRA EMPRESA: CIF B28000008"},
};

TEST(DepositCheck, EachFaultGivesExactlyItsWarning) {
  for (const DepositFault& f : kDepositFaults) {
    Company c = deposit_clean();
    f.make(c);
    const std::vector<Finding> found = output::ret::check_deposit(c, f.xml);
    ASSERT_EQ(codes(found), std::vector<std::string>{f.code}) << f.what;
    EXPECT_FALSE(found[0].error()) << f.what;
    EXPECT_EQ(utf8(found[0].text), f.text) << f.what;
    // The return's check and the accounts' alone do not look at them.
    EXPECT_TRUE(check_company(c).empty()) << f.what;
    EXPECT_TRUE(output::ret::check_accounts(c).empty()) << f.what;
  }
}

// The errors of the accounts stop the deposit as they stop the return.
TEST(DepositCheck, TheAccountsErrorsComeFirst) {
  Company c = deposit_clean();
  c.ws.A_ACTI1[0] = 50010.00;
  c.data.erase("M6");
  const std::vector<Finding> found = output::ret::check_deposit(c);
  EXPECT_EQ(codes(found), (std::vector<std::string>{"BAL1", "MEM"}));
  EXPECT_TRUE(output::ret::has_errors(found));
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
