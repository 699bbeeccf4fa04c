#include "entry/finishing.h"

#include <gtest/gtest.h>

#include "accounts_fixture.h"
#include "entry/identification.h"
#include "shell/kit.h"

namespace {

using entry::ACABAR;
using entry::F_PREPABAN;
using testing_accounts::Desk;
using testing_accounts::Values;
namespace key = console::key;

constexpr int kCompany = Desk::kCompany;

// A desk whose menu background is a blank screen, with the company's status codes as given.
struct Finishing : Desk {
  Finishing(const char* estado, const char* cuenta = "+ ", const char* memoria = "+ ") {
    ctx.MPANTAMENU = con.save(0, 0, 24, 79);
    EXPECT_TRUE(ctx.sections().set_status(static_cast<std::uint32_t>(ctx.MREGISLIS), {estado, cuenta, memoria}));
  }
  // Section "L5" with its two results, values 19 and 20.
  void results(double first, double second) {
    Values l5(20, 0.0);
    l5[18] = first;
    l5[19] = second;
    write("L5", {l5});
  }
  void complementary() { ASSERT_TRUE(ctx.sections().write_text(kCompany, "I3", {"       +"})); }
  bool has_ba() { return ctx.sections().exists("CARAC", kCompany, "BA"); }
  std::string ba() { return ctx.sections().read_text(kCompany, "BA", 1)[0].substr(0, 37); }
  // Whether any screen shown while a key was awaited had `text` on row 23 from column 4.
  bool message_seen(const std::string& text) {
    for (const std::string& screen : term.screens())
      if (testing_accounts::Rows(screen).at(23, 4, static_cast<int>(text.size())).find(text) == 0) return true;
    return false;
  }
};

// ---- The account check -------------------------------------------------------------------

// ES91 2100 0418 45 0200051332, worked by hand:
// first control digit, over 00 2100 0418 with weights 1,2,4,8,5,10,9,7,3,6:
//   0+0+2*4+1*8+0+0+0+4*7+1*3+8*6 = 8+8+28+3+48 = 95; 95 mod 11 = 7; 11-7 = 4.
// second, over 0200051332: 2*2+5*10+1*9+3*7+3*3+2*6 = 4+50+9+21+9+12 = 105; 105 mod 11 = 6;
//   11-6 = 5. The account's control digits are 45.
// IBAN: 21000418450200051332 then E=14 S=28 then 91, taken modulo 97 piece by piece:
//   210004184 mod 97 = 57 (97*2164991 = 210004127); 575020005 mod 97 = 28
//   (97*5928041 = 575019977); 281332142 mod 97 = 35 (97*2900331 = 281332107);
//   35891 mod 97 = 1 (97*370 = 35890). The remainder is 1: the IBAN is right.
const std::string kGoodAccount = "91" "2100" "0418" "4502" "0005" "1332";

TEST(FinishingAccount, IbanAndAccountControlDigitsAreChecked) {
  struct Case { std::string account; const char* error; const char* what; };
  const Case cases[] = {
      {kGoodAccount, "", "the account worked above"},
      {std::string(22, ' '), "", "a blank account is allowed"},
      // 92 instead of 91: the remainder becomes 35892 mod 97 = 2.
      {"92" "2100" "0418" "4502" "0005" "1332", "¡ CÓDIGO IBAN ERRÓNEO ! ... ", "wrong IBAN check digits"},
      // Control digits 46: the second should be 5.
      {"91" "2100" "0418" "4602" "0005" "1332", "¡ DÍGITOS DE CONTROL DE LA CUENTA ERRÓNEOS ! ... ",
       "wrong account control digits"},
      // 55 instead of 45: the first should be 4.
      {"91" "2100" "0418" "5502" "0005" "1332", "¡ DÍGITOS DE CONTROL DE LA CUENTA ERRÓNEOS ! ... ",
       "wrong first control digit"},
      {"91" "2100" "0418" "    " "    " "    ", "¡ CÓDIGO IBAN INCOMPLETO ! ... ", "partly filled"},
      {"  " "2100" "0418" "4502" "0005" "1332", "¡ CÓDIGO IBAN INCOMPLETO ! ... ", "no check digits"},
  };
  for (const Case& c : cases) EXPECT_EQ(entry::iban_error(c.account), text::cp850(c.error)) << c.what;
}

TEST(FinishingAccount, ControlDigitElevenCountsZeroAndTenCountsOne) {
  // 0000000000: sum 0, 11 - 0 = 11, taken as 0. 1000000000: sum 1, 11 - 1 = 10, taken as 1.
  // 0000000001: sum 6, 11 - 6 = 5.
  EXPECT_EQ(entry::account_control_digit("0000000000"), '0');
  EXPECT_EQ(entry::account_control_digit("1000000000"), '1');
  EXPECT_EQ(entry::account_control_digit("0000000001"), '5');
}

// ---- The status codes --------------------------------------------------------------------

TEST(Finishing, StatusCodesAfterEachAnswer) {
  // Keys: the first question, its printing answer, the final data screen accepted as shown,
  // the second question and its two printing answers.
  struct Case { const char* start; const char* keys; const char* status; const char* what; };
  const Case cases[] = {
      {"L ", "-", "  + + ", "first answer -: the liquidation is to be confirmed again"},
      {"L ", "+- -", "-     ", "+ and pending; second answer -: accounts unfinished"},
      {"L ", "++ -", "+     ", "+ and printed"},
      {"- ", "+- +--", "- - - ", "second +, both pending"},
      {"+ ", "+- ++-", "- + - ", "balance printed, notes pending"},
      {"L ", "++ +-+", "+ - + ", "balance pending, notes printed"},
  };
  for (const Case& c : cases) {
    Finishing d(c.start);
    d.type(c.keys);
    ACABAR(d.ctx);
    EXPECT_EQ(d.status(), c.status) << c.what;
    EXPECT_EQ(d.term.pending(), 0u) << c.what;
    EXPECT_FALSE(d.has_ba()) << c.what;
  }
}

TEST(Finishing, WithoutAConfirmedLiquidationOnlyTheMessageShows) {
  for (const char* start : {"  ", "X "}) {
    Finishing d(start, "- ", "+ ");
    d.type("+");  // the key that dismisses the message
    ACABAR(d.ctx);
    EXPECT_EQ(d.at(23, 4, 59), "¡ CONFIRME LA LIQUIDACION DEL IMPUESTO DE SOCIEDADES ! ... ");
    EXPECT_EQ(d.term.bells(), 1);
    EXPECT_EQ(d.status(), std::string(start) + "- + ");
    EXPECT_EQ(d.term.pending(), 0u);
  }
}

TEST(Finishing, QuestionsTakeOnlyPlusOrMinus) {
  Finishing d("L ");
  // A blank, then Enter on it, are refused at the first question, each with the warning.
  d.type(" ").keys({key::kEnter}).type("-");
  ACABAR(d.ctx);
  EXPECT_EQ(d.status(), "  + + ");
  EXPECT_EQ(d.term.pending(), 0u);
  // One warning for the question itself, two for the refused answers.
  EXPECT_EQ(d.term.bells(), 3);
}

TEST(Finishing, OptionSevenOfTheMenuFinishesAndOpensTheReturnReviewOnly) {
  Finishing d("L ");
  d.term.record_screens(true);
  // [7]: finished, pending, the final data as shown, the accounts not finished. Then [8]
  // opens (told not available yet, a key), [9] is refused (a key), and "-" leaves the menu.
  d.type("7" "+- -").type("8" "x").type("9" "x").type("-");
  entry::F_SOCENTRA(d.ctx);
  EXPECT_EQ(d.status(), "-     ");
  EXPECT_TRUE(d.message_seen("¡ OPCIÓN TODAVÍA NO DISPONIBLE"));
  EXPECT_TRUE(d.message_seen("¡ CUENTAS ANUALES INACABADAS !"));
  EXPECT_FALSE(d.message_seen("¡ IMPUESTO DE SOCIEDADES INACABADO !"));
  EXPECT_EQ(d.term.pending(), 0u);
}

// ---- The summaries -----------------------------------------------------------------------

TEST(Finishing, ReturnSummaryShowsTheStoredLiquidation) {
  Finishing d("L ");
  d.ctx.ws.M_REGTRIBU = "3";
  d.ctx.ws.M_TIPOTRAN = "3";
  Values a1(1, 1234.5);
  Values l1(20, 0.0);
  l1[0] = 1000;  // taxable base
  l1[6] = 25;    // rate
  l1[19] = 250;  // gross quota
  Values l4(25, 0.0);
  l4[0] = 240;
  l4[24] = -12.3;
  Values l7(20, 0.0);
  // Values 3, 10, 13 and 20 count; 1, 11 and 12 do not: 1 + 2 + 4 + 8 = 15.
  l7[0] = 10000;
  l7[2] = 1;
  l7[9] = 2;
  l7[10] = 100;
  l7[11] = 1000;
  l7[12] = 4;
  l7[19] = 8;
  Values l5(20, 0.0);
  for (int v = 3; v <= 10; ++v) l5[v - 1] = v;  // value n is n euros
  l5[18] = 987654.32;
  l5[19] = -50;
  d.write("A1", {a1});
  d.write("L1", {l1});
  d.write("L4", {l4});
  d.write("L7", {l7});
  d.write("L5", {l5});
  d.type("-");
  ACABAR(d.ctx);

  auto amount = [](const std::string& shown) { return Desk::amount(shown, 12); };
  EXPECT_EQ(d.at(3, 26, 27), " RESUMEN DE LA DECLARACIÓN ");  // centred: (1 + 78 - 27) / 2 = 26
  EXPECT_EQ(d.at(6, 26, 21), "AGRUP.I.E./UTE/TRANS.") << "regime 3";
  EXPECT_EQ(d.at(6, 48, 18), "AGRUP.INT.ECO./UTE") << "transparency type 3";
  EXPECT_EQ(d.at(8, 48, 12), amount("1,234.50"));
  EXPECT_EQ(d.at(9, 48, 12), amount("1,000.00"));
  EXPECT_EQ(d.at(10, 58, 2), "25");
  EXPECT_EQ(d.at(11, 48, 12), amount("250.00"));
  EXPECT_EQ(d.at(12, 48, 12), amount("240.00"));
  EXPECT_EQ(d.at(13, 48, 12), amount("-12.30"));
  EXPECT_EQ(d.at(14, 48, 12), amount("15.00"));
  EXPECT_EQ(d.at(16, 48, 12), amount("3.00"));
  EXPECT_EQ(d.at(16, 63, 12), amount("4.00"));
  EXPECT_EQ(d.at(17, 48, 12), amount("5.00"));
  EXPECT_EQ(d.at(19, 48, 12), amount("7.00"));
  EXPECT_EQ(d.at(17, 63, 12), amount("8.00"));
  EXPECT_EQ(d.at(19, 63, 12), amount("10.00"));
  EXPECT_EQ(d.at(20, 48, 12), amount("987,654.32"));
  EXPECT_EQ(d.at(20, 63, 12), amount("-50.00"));
}

TEST(Finishing, TheSummaryShowsTheRateAsTheLiquidationAppliedIt) {
  // The reduced-rate class "5" taxes the base up to 300,000.00 (prorated to the period) at
  // 15 % and the rest at 20 %: "15/20" when the base goes beyond it, the stored 15 otherwise.
  struct Case {
    const char* what;
    const char* regime;
    const char* reduced;
    double base, rate;
    int days;
    const char* shown;
  };
  const Case cases[] = {
      {"split, full year", "0", "5", 300000.01, 15, 365, "15/20"},
      {"split class within 300,000.00", "0", "5", 300000.00, 15, 365, "   15"},
      // 181 days: cents(300,000.00 x 181 / 365) = cents(148,767.1232...) = 148,767.12.
      {"split, short period", "0", "5", 148767.13, 15, 181, "15/20"},
      {"within the prorated threshold", "0", "5", 148767.12, 15, 181, "   15"},
      {"the other reduced class", "0", "4", 500000.00, 15, 365, "   15"},
      {"general rate", "0", "0", 500000.00, 25, 365, "   25"},
      {"a cooperative keeps its rate", "4", "5", 500000.00, 20, 365, "   20"},
  };
  for (const Case& c : cases) {
    entry::ReturnSummary s;
    s.taxable_base = c.base;
    s.rate = c.rate;
    store::WorkingSet ws;
    ws.M_REGTRIBU = c.regime;
    ws.M_REDUDIME = c.reduced;
    EXPECT_EQ(entry::applied_rate(s, ws, c.days), c.shown) << c.what;
  }
  // On the summary: the rate ends at column 59, before the "%" of its caption.
  Finishing d("L ");
  d.ctx.ws.M_REDUDIME = "5";
  Values l1(20, 0.0);
  l1[0] = 400000;
  l1[6] = 15;
  d.write("L1", {l1});
  d.type("-");
  ACABAR(d.ctx);
  EXPECT_EQ(d.at(10, 55, 7), "15/20 %");
}

TEST(Finishing, AccountsSummaryShowsTotalsResultsAndWhatExists) {
  struct Case { bool notes; const char* row12; const char* what; };
  const Case cases[] = {{true, "SI", "a notes section in DATOS"}, {false, "NO", "no notes section"}};
  for (const Case& c : cases) {
    Finishing d("L ");
    store::WorkingSet& ws = d.ctx.ws;
    ws.A_ACTI1[0] = 1000;
    ws.A_ACTI1[20] = 234.56;  // 1,234.56
    ws.A_ACTI2[5] = 7;
    ws.A_PASI1[9] = -300;
    ws.A_PASI2[9] = 45.5;
    if (c.notes) d.write("M3", {Values(1, 1.0)});
    ASSERT_TRUE(d.ctx.sections().write_text(kCompany, "CJ", {"CERTIFICADO"}));
    // First question +, pending, the final data screen as shown, second question -.
    d.type("+- -");
    ACABAR(d.ctx);
    auto amount = [](const std::string& shown) { return Desk::amount(shown, 12); };
    EXPECT_EQ(d.at(3, 23, 32), " RESUMEN DE LAS CUENTAS ANUALES ") << c.what;  // (79 - 32) / 2 = 23
    EXPECT_EQ(d.at(6, 48, 12), amount("1,234.56")) << c.what;
    EXPECT_EQ(d.at(7, 48, 12), amount("7.00")) << c.what;
    EXPECT_EQ(d.at(9, 48, 12), amount("-300.00")) << c.what;
    EXPECT_EQ(d.at(10, 48, 12), amount("45.50")) << c.what;
    EXPECT_EQ(d.at(12, 48, 2), c.row12) << c.what;
    EXPECT_EQ(d.at(13, 48, 2), "NO") << "no management report";
    EXPECT_EQ(d.at(14, 48, 2), "SI") << "the certificate";
    EXPECT_EQ(d.at(15, 48, 2), "NO") << "no administrators";
  }
}

// ---- The final data screen ---------------------------------------------------------------

TEST(FinalData, LinesShownFollowTheStoredResults) {
  struct Case { double first, second; bool complementary; const char* r13; const char* r15; const char* r17; };
  const char* cash = "Ingreso en Efectivo   :";
  const char* renounce = "Renuncia a Devolución :";
  const char* previous = "Decla. Complementaria :";
  const char* none = "                       ";
  const Case cases[] = {
      {0, 0, false, none, none, none},
      {0, 0, true, previous, none, none},
      {100, -50, false, cash, renounce, none},
      {-20, 0, true, renounce, previous, none},
      {0, 30, false, cash, none, none},
      {0.01, -0.01, true, cash, renounce, previous},
  };
  for (const Case& c : cases) {
    Finishing d("L ");
    d.results(c.first, c.second);
    if (c.complementary) d.complementary();
    d.type(" ");  // accepted as shown
    EXPECT_TRUE(F_PREPABAN(d.ctx));
    EXPECT_EQ(d.at(3, 18, 43), " 1.6.- ACABAR I.SOCIEDADES : DATOS FINALES ");  // (79 - 43) / 2 = 18
    EXPECT_EQ(d.at(11, 10, 26), "Código bancario IBAN  : ES");
    EXPECT_EQ(d.at(13, 10, 23), c.r13) << c.first << " " << c.second;
    EXPECT_EQ(d.at(15, 10, 23), c.r15) << c.first << " " << c.second;
    EXPECT_EQ(d.at(17, 10, 23), c.r17) << c.first << " " << c.second;
    EXPECT_EQ(d.at(13, 36, 24) == "En Internet pago con NRC", std::string(c.r13) == cash);
    EXPECT_FALSE(d.has_ba());
  }
}

TEST(FinalData, EditedDataAreStoredAsTheThirtySevenPositions) {
  Finishing d("L ");
  d.results(100, -50);
  d.complementary();
  // An edit pass: the account, cash "+", renounce left blank, the receipt; then accepted.
  d.type("+" "912100041845020005" "1332" "+" " " "2001234567890" " ");
  EXPECT_TRUE(F_PREPABAN(d.ctx));
  // Check digits 91, the account, the receipt (positions 23-35), cash "+" (36), renounce " ".
  EXPECT_EQ(d.ba(), "91" "21000418450200051332" "2001234567890" "+" " ");
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_EQ(d.status(), "L + + ") << "the payment data leave the status codes as they are";
}

TEST(FinalData, AWrongAccountIsRefusedAndTheScreenGoesBackToEditing) {
  Finishing d("L ");
  d.term.record_screens(true);
  // Wrong IBAN check digits, accepted: the message, a key, then a new edit pass in which the
  // check digits are corrected and the rest is left with Page Down; then accepted.
  d.type("+" "922100041845020005" "1332" " ");
  d.type("x" "91").keys({key::kPageDown}).type(" ");
  EXPECT_TRUE(F_PREPABAN(d.ctx));
  EXPECT_TRUE(d.message_seen(text::utf8(entry::iban_error("92" "2100" "0418" "4502" "0005" "1332"))));
  EXPECT_TRUE(d.message_seen("¡ CÓDIGO IBAN ERRÓNEO !"));
  EXPECT_EQ(d.ba(), "91" "21000418450200051332" + std::string(15, ' '));
  EXPECT_EQ(d.term.pending(), 0u);
}

TEST(FinalData, AWrongAccountLeftWithEscapeStoresNothing) {
  // The account typed in an edit pass (a partly filled one is left with Page Down), accepted,
  // the message dismissed, then Escape in the new edit pass.
  struct Case { const char* account; const char* message; };
  const Case cases[] = {{"9121000418", "¡ CÓDIGO IBAN INCOMPLETO !"},
                        {"9121000418460200051332", "¡ DÍGITOS DE CONTROL DE LA CUENTA ERRÓNEOS !"}};
  for (const Case& c : cases) {
    Finishing d("L ");
    d.term.record_screens(true);
    d.type("+").type(c.account);
    if (std::string(c.account).size() < 22) d.keys({key::kPageDown});
    d.type(" ").type("x").keys({key::kEscape});
    EXPECT_TRUE(F_PREPABAN(d.ctx));
    EXPECT_FALSE(d.has_ba()) << c.account;
    EXPECT_TRUE(d.message_seen(c.message)) << c.account;
    EXPECT_EQ(d.term.pending(), 0u) << c.account;
    EXPECT_FALSE(d.ctx.form.bound(key::kEscape)) << c.account;
  }
}

TEST(FinalData, ClearingEveryFieldDeletesTheStoredRecord) {
  Finishing d("L ");
  ASSERT_TRUE(d.ctx.sections().write_text(kCompany, "BA", {kGoodAccount + std::string(13, ' ') + "+ "}));
  // A result to pay: the account fields and the cash flag are edited, each typed blank.
  d.results(10, 0);
  d.type("+" + std::string(22, ' ') + " " + " ");
  EXPECT_TRUE(F_PREPABAN(d.ctx));
  EXPECT_FALSE(d.has_ba());
  EXPECT_EQ(d.term.pending(), 0u);
}

TEST(FinalData, StoredDataAreShownAndKeptWhenTheirFieldDoesNotApply) {
  Finishing d("L ");
  // Stored: the account, the receipt 1112223334445, cash "+", renounce "+". Now both results
  // are zero and the return is not complementary: only the account is edited.
  ASSERT_TRUE(d.ctx.sections().write_text(kCompany, "BA", {kGoodAccount + "1112223334445" + "++"}));
  d.type(" ");  // a display pass first: the stored account is shown
  EXPECT_TRUE(F_PREPABAN(d.ctx));
  EXPECT_EQ(d.at(11, 36, 27), "91 2100 0418 4502 0005 1332");
  // An edit pass that changes the account to 2100 0418 41 0200051333, also right:
  // second control digit over 0200051333: 2*2+5*10+1*9+3*7+3*3+3*6 = 111; 111 mod 11 = 1;
  //   11-1 = 10, taken as 1; the first is 4 as above: control digits 41.
  // IBAN check digits: 98 - (21000418410200051333 1428 00 mod 97), piece by piece:
  //   210004184 mod 97 = 57 (97*2164991 = 210004127); 571020005 mod 97 = 17
  //   (97*5886804 = 571019988); 171333142 mod 97 = 5 (97*1766321 = 171333137);
  //   5800 mod 97 = 77 (97*59 = 5723); 98 - 77 = 21. Check: 5821 mod 97 = 1 (97*60 = 5820).
  d.type("+" "21" "2100" "0418" "4102" "0005" "1333" " ");
  EXPECT_TRUE(F_PREPABAN(d.ctx));
  EXPECT_EQ(d.ba(), "21" "21000418410200051333" "1112223334445" "++");
}

}  // namespace
