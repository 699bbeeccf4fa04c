#include "entry/trial_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "entry/pgc_table.h"
#include "entry/trial_balance_fixture.h"

namespace {

using namespace entry::trial;
using testing_trial::Style;

const Style kSpanish{';', ',', '.', false};   // 1.234,56 and -1.234,56
const Style kPlainComma{'\t', ',', 0, true};  // 1234,56 and (1234,56)
const Style kPoint{',', '.', 0, false};       // 1234.56, fields quoted where they hold a comma
const Style kFixed{0, ',', '.', true};        // fixed columns, 1.234,56 and (1.234,56)

// The non-zero slots of a year as "A13" -> cents.
std::map<std::string, Cents> slots_of(const YearFigures& y) {
  std::map<std::string, Cents> m;
  for (int i = 0; i < 21; ++i)
    if (y.acti[i]) m["A" + std::to_string(i + 1)] = y.acti[i];
  for (int i = 0; i < 33; ++i)
    if (y.pasi[i]) m["P" + std::to_string(i + 1)] = y.pasi[i];
  for (int i = 0; i < 54; ++i)
    if (y.resu[i]) m["R" + std::to_string(i + 1)] = y.resu[i];
  return m;
}

// The slots of the fixture, worked by hand from the chart's table (amounts in cents; assets are
// debit - credit, the rest credit - debit).
const std::map<std::string, Cents>& expected_slots() {
  static const std::map<std::string, Cents> m = {
      // 203 and 206 (20: other intangible) 5,000.00 + 3,000.00, less (280) 2,000.00.
      {"A2", 600000},
      // 211 120,000.00 + 213 45,000.00 + 217 8,500.50 - (281) 30,250.25 = 143,250.25.
      {"A3", 14325025},
      {"A4", 6000000},  // 220
      {"A5", 1500000},  // 2403: group equity instruments
      {"A6", 400000},   // 2424: credits to associates
      {"A7", 700000},   // 250: equity instruments
      {"A8", 120000},   // 260: deposits (26)
      {"A9", 90000},    // 474
      // 300 25,000.00 - (390) 1,500.00.
      {"A11", 2350000},
      // 430 debit 18,000.00; the second customer's credit balance 500.00 stays on the line (a
      // warning) and subtracts; (490) 1,200.00: 18,000.00 - 500.00 - 1,200.00 = 16,300.00.
      {"A13", 1630000},
      // 470 2,300.00 + 473 1,100.00 (no line in the model: with other debtors) + 460 400.00.
      {"A15", 380000},
      // 5523: the debit subaccount 3,000.00 only; the credit one goes to P27.
      {"A17", 300000},
      {"A18", 250000},  // 540
      // 551 debit subaccount 700.00 + 542 1,000.00; the credit 551 subaccount goes to P26.
      {"A19", 170000},
      {"A20", 60000},  // 480
      // 570 1,234.56 + the subaccounts of 572, 30,000.00 + 10,000.00; the 572 line (40,000.00)
      // is their total and is not added again.
      {"A21", 4123456},
      {"P1", 6000000},   // 100
      {"P2", -1500000},  // (1030): negative
      // 112 12,000.00 + 113 40,000.00.
      {"P6", 5200000},
      {"P7", -300000},  // (108)
      // 120 10,000.00 - (121) 4,000.00.
      {"P8", 600000},
      // The result of the year, the sum of the R slots below: 41,199.56.
      {"P10", 4119956},
      {"P11", -200000},  // (557)
      {"P13", 900000},   // 130
      // 170: credit 137,135.25 - debit 20,000.00.
      {"P15", 11713525},
      {"P16", 1200000},  // 174
      {"P19", 150000},   // 479
      {"P24", 2000000},  // 520
      {"P26", 220000},   // the credit 551 subaccount, as a positive amount
      {"P27", 180000},   // the credit 5523 subaccount
      // 400: 22,000.00 credit, less the second supplier's debit 300.00 (a warning).
      {"P29", 2170000},
      // 475 3,100.00 + 476 1,900.00.
      {"P30", 500000},
      {"P31", 45000},  // 485
      // 700 300,000.00 - (706) 2,000.00.
      {"R1", 29800000},
      {"R4", -15000000},  // (600)
      {"R5", 500000},     // 610 with a credit balance: stock went up
      {"R10", 600000},    // 752
      {"R13", -6000000},  // (640)
      {"R15", -1800000},  // (642)
      {"R20", -450000},   // (623)
      // (621) 12,000.00 + (628) 3,600.44.
      {"R21", -1560044},
      {"R22", -120000},  // (631)
      // (680) 1,000.00 + (681) 9,000.00.
      {"R25", -1000000},
      {"R26", 100000},   // 746
      {"R36", 30000},    // 769
      {"R39", -480000},  // (6623): debts with third parties
      {"R54", -500000},  // (6300)
  };
  // R: 298,000 - 150,000 + 5,000 + 6,000 - 60,000 - 18,000 - 4,500 - 15,600.44 - 1,200
  //    - 10,000 + 1,000 + 300 - 4,800 - 5,000 = 41,199.56 (P10 above).
  return m;
}

Import import_of(const std::string& bytes, std::string_view office = {}) {
  return prepare_import({"BALANCE.CSV", bytes}, std::nullopt, office);
}

TEST(TrialBalanceTable, EveryRowOfTheBuiltInTableIsReadAndGoesToASlot) {
  std::vector<std::string> errors;
  auto rows = parse_chart(entry::pgc::kAccountsTsv, &errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(rows.size(), chart().size());
  EXPECT_GT(rows.size(), 400u);
  // A prefix appears once, or twice as the two sides of an account that goes by its balance.
  std::map<std::string, std::set<Side>> sides;
  for (const ChartRow& r : rows) {
    EXPECT_TRUE(r.slot) << r.prefix;
    EXPECT_NE(slot_name(r.slot), "P10") << r.prefix;
    EXPECT_TRUE(sides[r.prefix].insert(r.side).second) << r.prefix;
  }
  for (const char* both : {"551", "5523", "5524", "5525"})
    EXPECT_EQ(sides[both], (std::set<Side>{Side::OnlyDebit, Side::OnlyCredit})) << both;
  // Every slot has its short text.
  for (char part : {'A', 'P', 'R'})
    for (int n = 1; n <= (part == 'A' ? 21 : part == 'P' ? 33 : 54); ++n)
      EXPECT_FALSE(slot_label(Slot{part, n}).empty()) << part << n;
}

TEST(TrialBalanceAmounts, TheStylesOfTheAccountingPrograms) {
  struct Case {
    const char* text;
    char decimal;
    std::optional<Cents> cents;
  } cases[] = {
      {"1.234,56", ',', 123456},
      {"1234,56", ',', 123456},
      {"1234.56", '.', 123456},
      {"-1.234,56", ',', -123456},
      {"(1.234,56)", ',', -123456},
      {"1.234,56-", ',', -123456},
      {"1,234.56", '.', 123456},
      {"12.345.678,9", ',', 1234567890},
      {"0,00", ',', 0},
      {"", ',', 0},
      {"  7 ", ',', 700},
      {"1.234", ',', 123400},
      {"1.234", '.', std::nullopt},
      {"1,234", '.', 123400},
      {"1,5", ',', 150},
      {"\"1.234,56\"", ',', 123456},
      // Not amounts: letters, three decimals, wrong grouping, two marks of a kind after a point.
      {"12a", ',', std::nullopt},
      {"1,2345", ',', std::nullopt},
      {"12.34.5", ',', std::nullopt},
      {"1.23,45", ',', std::nullopt},
      {"-", ',', std::nullopt},
      {"1.234,567", ',', std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_amount(c.text, c.decimal), c.cents) << c.text;
}

TEST(TrialBalanceReading, TheHandWorkedFileGivesTheHandWorkedSlots) {
  const Import im = import_of(testing_trial::file_utf8(kSpanish));
  ASSERT_TRUE(im.refusals.empty()) << im.refusals.front();
  const TrialBalance& tb = im.files[0];
  EXPECT_EQ(tb.encoding, Encoding::Utf8);
  EXPECT_EQ(tb.separator, ';');
  EXPECT_EQ(tb.layout, Layout::DebitCreditBalance);
  // 67 lines of accounts, the total line of 572 kept apart: 66 accounts summed.
  EXPECT_EQ(tb.accounts.size(), 66u);
  EXPECT_EQ(tb.parents, std::vector<std::string>{"572"});
  EXPECT_EQ(tb.totals, 1);
  EXPECT_TRUE(tb.bad.empty());
  EXPECT_TRUE(tb.notes.empty());
  ASSERT_TRUE(im.years[0]);
  EXPECT_FALSE(im.years[1]);
  EXPECT_EQ(slots_of(*im.years[0]), expected_slots());

  const Checks& c = im.checks[0];
  // Assets 329,984.81 = equity and liabilities 288,785.25 + result 41,199.56.
  EXPECT_EQ(c.assets, 32998481);
  EXPECT_EQ(c.equity_liabilities, 32998481);
  EXPECT_EQ(c.balance_result, 4119956);
  EXPECT_EQ(c.pl_result, 4119956);
  EXPECT_TRUE(c.squares());
  EXPECT_EQ(c.debits, tb.credits);

  // The warnings: the customer and the supplier with a balance on the other side.
  std::vector<std::string> unusual;
  for (const Placed& p : im.years[0]->placed)
    if (p.unusual) unusual.push_back(p.code);
  EXPECT_EQ(unusual, (std::vector<std::string>{"4000002", "4300002"}));
}

TEST(TrialBalanceReading, ThreeEncodingsAndFourStylesGiveTheSameLines) {
  const std::string names_utf8 = testing_trial::file_utf8(kSpanish);
  const Import reference = import_of(names_utf8);
  ASSERT_TRUE(reference.years[0]);
  struct Variant {
    const char* what;
    std::string bytes;
    Encoding encoding;
  };
  std::vector<Variant> variants;
  for (const Style* s : {&kSpanish, &kPlainComma, &kPoint, &kFixed}) {
    const std::string u = testing_trial::file_utf8(*s);
    variants.push_back({"utf-8", u, Encoding::Utf8});
    variants.push_back({"windows-1252", testing_trial::to_windows(u), Encoding::Windows1252});
    variants.push_back({"cp850", testing_trial::to_dos(u), Encoding::Cp850});
  }
  for (const Variant& v : variants) {
    SCOPED_TRACE(std::string(v.what) + "\n" + v.bytes.substr(0, 400));
    const Import im = import_of(v.bytes);
    ASSERT_TRUE(im.refusals.empty()) << im.refusals.front();
    EXPECT_EQ(im.files[0].encoding, v.encoding);
    ASSERT_TRUE(im.years[0]);
    EXPECT_EQ(slots_of(*im.years[0]), expected_slots());
    // The names read the same in every code page.
    ASSERT_EQ(im.files[0].accounts.size(), reference.files[0].accounts.size());
    for (std::size_t i = 0; i < im.files[0].accounts.size(); ++i)
      EXPECT_EQ(im.files[0].accounts[i].name, reference.files[0].accounts[i].name);
  }
  const auto& read = reference.files[0].accounts;
  auto it =
      std::find_if(read.begin(), read.end(), [](const Account& a) { return a.code == "2060001"; });
  ASSERT_NE(it, read.end());
  EXPECT_EQ(it->name, text::cp850("Aplicaciones informáticas"));
}

TEST(TrialBalanceReading, NamesAndUnreadableLinesOfTheWindowsCodePageComeOutInCodePage850) {
  // The same lines as they stand and with a page break before the header (read as a blank): the
  // account's name and the text of the line that cannot be read are told in code page 850.
  const std::string utf8 =
      "Cuenta;Título;Debe;Haber\r\n"
      "5700001;Caja de la compañía;1.000,00;0,00\r\n"
      "1000001;Capital señalado;0,00;1.000,0x\r\n";
  for (const std::string& file :
       {testing_trial::to_windows(utf8), testing_trial::to_windows("\f" + utf8)}) {
    SCOPED_TRACE(file);
    const TrialBalance tb = read_trial_balance(file);
    ASSERT_TRUE(tb.problem.empty()) << tb.problem;
    EXPECT_EQ(tb.encoding, Encoding::Windows1252);
    EXPECT_EQ(tb.headings, 1);
    ASSERT_EQ(tb.accounts.size(), 1u);
    EXPECT_EQ(tb.accounts[0].name, text::cp850("Caja de la compañía"));
    ASSERT_EQ(tb.bad.size(), 1u);
    EXPECT_EQ(tb.bad[0].number, 3);
    EXPECT_EQ(tb.bad[0].text, text::cp850("1000001;Capital señalado;0,00;1.000,0x"));
  }
}

TEST(TrialBalanceReading, TheWholeProgramTestImportsTheSameFileInTheWindowsCodePage) {
  std::ifstream in(std::string(DORVANE_SOURCE_DIR) + "/tests/e2e/data/BALANCE_2022.CSV",
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), testing_trial::to_windows(testing_trial::file_utf8(kSpanish)));
}

TEST(TrialBalanceReading, BalancesOnlyAndTwoYearsInOneFile) {
  // Balances only: the sign is the side (debit positive).
  const Import one =
      import_of("Cuenta;Nombre;Saldo\n5720001;Banco;1.000,00\n1000001;Capital;-1.000,00\n");
  ASSERT_TRUE(one.refusals.empty()) << one.refusals.front();
  EXPECT_EQ(one.years[0]->acti[20], 100000);
  EXPECT_EQ(one.years[0]->pasi[0], 100000);

  // Two balance columns named by their years fill both years, the previous one second.
  const Import two = import_of(
      "Cuenta;Nombre;Saldo 2022;Saldo 2021\n"
      "5720001;Banco;1.500,00;900,00\n"
      "1000001;Capital;-1.000,00;-1.000,00\n"
      "7000001;Ventas;-700,00;-300,00\n"
      "6000001;Compras;200,00;400,00\n");
  ASSERT_TRUE(two.refusals.empty()) << two.refusals.front();
  EXPECT_EQ(two.files[0].layout, Layout::TwoYears);
  ASSERT_TRUE(two.years[0] && two.years[1]);
  // 2022: result 700 - 200 = 500; 1,500 = 1,000 + 500. 2021: 300 - 400 = -100; 900 = 1,000 - 100.
  EXPECT_EQ(two.years[0]->acti[20], 150000);
  EXPECT_EQ(two.years[0]->pasi[9], 50000);
  EXPECT_EQ(two.years[1]->acti[20], 90000);
  EXPECT_EQ(two.years[1]->pasi[9], -10000);
  EXPECT_TRUE(two.checks[0].balanced());
  EXPECT_TRUE(two.checks[1].balanced());

  // A second file for the previous year.
  const Import both =
      prepare_import({"A.CSV", "5720001;Banco;100,00;0,00\n1000001;Capital;0,00;100,00\n"},
                     Source{"B.CSV", "5720001;Banco;80,00;0,00\n1000001;Capital;0,00;80,00\n"}, {});
  ASSERT_TRUE(both.refusals.empty()) << both.refusals.front();
  EXPECT_EQ(both.years[0]->acti[20], 10000);
  EXPECT_EQ(both.years[1]->acti[20], 8000);
}

TEST(TrialBalanceReading, TheColumnsAsTheHeaderNamesThemOrAsTheirCountSays) {
  struct Case {
    const char* what;
    const char* file;
    Layout layout;
    Cents bank;  // the balance of 5720001
  } cases[] = {
      {"sums and balances by side",
       "Cuenta;Título;Sumas Debe;Sumas Haber;Saldo Deudor;Saldo Acreedor\n"
       "5720001;Banco;1.500,00;500,00;1.000,00;0,00\n1000001;Capital;0,00;1.000,00;0,00;1.000,00\n",
       Layout::DebitCreditSides, 100000},
      {"four columns without a header",
       "5720001;Banco;1.500,00;500,00;1.000,00;0,00\n1000001;Capital;0,00;1.000,00;0,00;1.000,00\n",
       Layout::DebitCreditSides, 100000},
      {"balance only, printed without its sign beside debit and credit; headings before",
       "Empresa;ACME, "
       "S.L.\nEjercicio;2022\nPágina;1\nCuenta;Debe;Haber;Saldo\n5720001;1.500,00;500,00;1.000,"
       "00\n1000001;0,00;1.000,00;1.000,00\n",
       Layout::DebitCreditBalance, 100000},
      {"current and previous by name",
       "Cuenta\tNombre\tSaldo actual\tSaldo "
       "anterior\n5720001\tBanco\t1000,00\t0,00\n1000001\tCapital\t-1000,00\t0,00\n",
       Layout::TwoYears, 100000},
      {"a title that speaks of balances, and no header",
       "BALANCE DE SUMAS Y SALDOS\n5720001;Banco;1.500,00;500,00\n1000001;Capital;0,00;1.000,00\n",
       Layout::DebitCredit, 100000},
      {"fixed columns, no name, trailing minus",
       "   5720001         1.000,00\n   1000001         1.000,00-\n", Layout::Balance, 100000},
  };
  for (const Case& c : cases) {
    const Import im = import_of(c.file);
    ASSERT_TRUE(im.refusals.empty()) << c.what << ": " << im.refusals.front();
    EXPECT_EQ(im.files[0].layout, c.layout) << c.what;
    EXPECT_EQ(im.years[0]->acti[20], c.bank) << c.what;
    EXPECT_TRUE(im.checks[0].balanced()) << c.what;
  }
  // What contradicts itself is told line by line: a balance that is not debit minus credit, an
  // account read twice, a line with another number of amounts.
  const TrialBalance tb = read_trial_balance(
      "Cuenta;Debe;Haber;Saldo\n5720001;1.500,00;500,00;900,00\n1000001;0,00;1.000,00;-1.000,00\n"
      "1000001;0,00;1,00;-1,00\n4000001;1,00\n");
  ASSERT_EQ(tb.bad.size(), 3u);
  EXPECT_EQ(tb.bad[0].number, 2);
  EXPECT_EQ(tb.bad[0].reason, text::cp850("el saldo no es la diferencia entre el debe y el haber"));
  EXPECT_EQ(tb.bad[1].number, 4);
  EXPECT_EQ(tb.bad[1].reason, "cuenta repetida");
  EXPECT_EQ(tb.bad[2].number, 5);
}

TEST(TrialBalanceReading, TheOfficeMapWinsWithItsLongestPrefix) {
  const std::string office =
      "# customers due after more than a year, and the levelling reserve\n"
      "4300 A13\n"
      "4300002 -> A12\n"
      "1130=P5\n";
  const Import im = import_of(testing_trial::file_utf8(kSpanish), office);
  ASSERT_TRUE(im.refusals.empty()) << im.refusals.front();
  auto s = slots_of(*im.years[0]);
  // 4300002 (-500.00) moves from A13 to A12; the voluntary reserves from P6 to P5.
  EXPECT_EQ(s["A12"], -50000);
  EXPECT_EQ(s["A13"], 1630000 + 50000);
  EXPECT_EQ(s["P5"], 4000000);
  EXPECT_EQ(s["P6"], 1200000);
  int by_office = 0;
  for (const Placed& p : im.years[0]->placed) by_office += p.office ? 1 : 0;
  EXPECT_EQ(by_office, 3);  // 4300001, 4300002, 1130001

  const Import wrong = import_of(testing_trial::file_utf8(kSpanish), "4300 A12\n129 P10\n430 X3\n");
  ASSERT_EQ(wrong.office.bad.size(), 2u);
  EXPECT_EQ(wrong.office.bad[0].number, 2);
  EXPECT_FALSE(wrong.storable());
}

TEST(TrialBalanceReading, WhatCannotBeImportedIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;  // UTF-8, a part of the first refusal
  } cases[] = {
      {"empty", "  \r\n\r\n", "VACÍO"},
      {"binary", std::string("PK\x03\x04\0\0\x01\x02", 8) + "xx", "NO ES DE TEXTO"},
      {"no account", "Cuenta;Saldo\nnada;\n", "NINGUNA LÍNEA DE CUENTA"},
      {"amount", "5720001;Banco;1.000,00;0,00\n1000001;Capital;0,00;1.000,0x\n",
       "1 LÍNEA NO SE PUEDE LEER"},
      {"not square", "5720001;Banco;1.000,00;0,00\n1000001;Capital;0,00;900,00\n", "NO CUADRA"},
      {"other chart",
       "9100;Cash;100,00;0,00\n9200;Bank;100,00;0,00\n9300;Equity;0,00;200,00\n5720001;Banco;0,00;"
       "0,00\n",
       "LA MAYORÍA DE LAS CUENTAS"},
      {"after closing",
       "5720001;Banco;1.500,00;0,00\n1000001;Capital;0,00;1.000,00\n1290001;Resultado;0,00;500,"
       "00\n",
       "POSTERIOR AL CIERRE"},
  };
  for (const Case& c : cases) {
    const Import im = import_of(c.bytes);
    ASSERT_FALSE(im.refusals.empty()) << c.what;
    EXPECT_FALSE(im.storable()) << c.what;
    EXPECT_NE(im.refusals.front().find(text::cp850(c.reason)), std::string::npos)
        << c.what << ": " << im.refusals.front();
  }
  // The unreadable line is told with its number and text.
  const Import bad = import_of(
      "Cuenta;Nombre;Debe;Haber\n5720001;Banco;1.000,00;0,00\n1000001;Capital;0,00;1.000,0x\n");
  ASSERT_EQ(bad.files[0].bad.size(), 1u);
  EXPECT_EQ(bad.files[0].bad[0].number, 3);
  EXPECT_EQ(bad.files[0].bad[0].text, "1000001;Capital;0,00;1.000,0x");
}

TEST(TrialBalanceReading, ALineOfBlanksAndATabInFixedColumnsIsPassedOverAsEmpty) {
  // Debit and credit right-aligned to end at columns 33 and 45; the middle line holds no word.
  const std::string file =
      "5720001  Banco           1.000,00        0,00\r\n"
      "   \t  \r\n"
      "1000001  Capital             0,00    1.000,00\r\n";
  const TrialBalance tb = read_trial_balance(file);
  ASSERT_TRUE(tb.problem.empty()) << tb.problem;
  EXPECT_EQ(tb.separator, 0);
  EXPECT_EQ(tb.layout, Layout::DebitCredit);
  EXPECT_TRUE(tb.bad.empty());
  ASSERT_EQ(tb.accounts.size(), 2u);
  // In code order: 1000001 0,00 - 1.000,00; 5720001 1.000,00 - 0,00.
  EXPECT_EQ(tb.accounts[0].code, "1000001");
  EXPECT_EQ(tb.accounts[0].balance[0], -100000);
  EXPECT_EQ(tb.accounts[1].code, "5720001");
  EXPECT_EQ(tb.accounts[1].name, "Banco");
  EXPECT_EQ(tb.accounts[1].balance[0], 100000);
}

TEST(TrialBalanceReading, UnmappedAccountsAreListedAndAnEarlierResultGoesToEarlierYears) {
  // 204 (goodwill of the full chart) has a line; 8000 (group 8) has none: listed, not dropped.
  // 129 with groups 6 and 7 open holds an earlier result: to P8 with its note.
  const Import im = import_of(
      "5720001;Banco;2.000,00;0,00\n"
      "1000001;Capital;0,00;1.000,00\n"
      "1290001;Resultado 2021;0,00;300,00\n"
      "8000001;Gastos imputados al patrimonio;100,00;0,00\n"
      "7000001;Ventas;0,00;800,00\n");
  ASSERT_TRUE(im.refusals.empty()) << im.refusals.front();
  const YearFigures& y = *im.years[0];
  EXPECT_EQ(y.pasi[7], 30000);
  std::vector<std::string> none;
  for (const Placed& p : y.placed)
    if (!p.slot) none.push_back(p.code);
  EXPECT_EQ(none, std::vector<std::string>{"8000001"});
  // 2,000 against 1,000 + 300 + result 800: the 100 of group 8 is the difference.
  EXPECT_EQ(im.checks[0].assets - im.checks[0].equity_liabilities, -10000);
  const auto lines = preview_lines(im, store::WorkingSet{});
  bool listed = false;
  for (const std::string& l : lines) listed = listed || l.find("8000001") != std::string::npos;
  EXPECT_TRUE(listed);
}

TEST(TrialBalanceReading, SignDependentAccountsAtThreeDigitsGoByTheirNetBalance) {
  const Import im = import_of(
      "551;Socios;0,00;400,00\n"
      "5720001;Banco;400,00;0,00\n");
  ASSERT_TRUE(im.refusals.empty()) << im.refusals.front();
  EXPECT_EQ(im.years[0]->pasi[25], 40000);
  EXPECT_EQ(im.years[0]->acti[18], 0);
}

TEST(TrialBalanceApply, TheWorkingSetTakesTheImportedYearAndItsResult) {
  const Import im = import_of(testing_trial::file_utf8(kSpanish));
  store::WorkingSet ws;
  ws.A_ACTI2[0] = 12.5;  // the previous year, not imported, keeps its figures
  ws.A_DIST1[3] = 1000;  // an application of the result already typed
  apply_import(im, ws);
  EXPECT_DOUBLE_EQ(ws.A_ACTI1[20], 41234.56);
  EXPECT_DOUBLE_EQ(ws.A_PASI1[1], -15000);
  EXPECT_DOUBLE_EQ(ws.A_RESU1[20], -15600.44);
  EXPECT_DOUBLE_EQ(ws.A_PASI1[9], 41199.56);
  EXPECT_DOUBLE_EQ(ws.A_DIST1[0], 41199.56);
  EXPECT_DOUBLE_EQ(ws.A_DIST1[11], 40199.56);  // 41,199.56 - 1,000.00 applied
  EXPECT_DOUBLE_EQ(ws.A_ACTI2[0], 12.5);
}

}  // namespace
