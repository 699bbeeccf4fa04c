#include "entry/accounts_texts.h"

#include <gtest/gtest.h>

#include "accounts_fixture.h"
#include "entry/accounts_data.h"
#include "store/xbase/mem.h"

namespace {

using entry::application_lines;
using entry::Certificate;
using testing_accounts::Desk;
namespace key = console::key;

constexpr int kCompany = Desk::kCompany;

std::string blanks(int n) { return std::string(n, ' '); }

// ---- The application of the result -----------------------------------------------------------

TEST(CertificateApplication, LinesForTheResultAndTheStoredLines) {
  const std::string kProfitSecond = "SE APLICAN SEGUN LOS TERMINOS DEL MODELO IDP2.";  // 46 characters
  struct Case {
    double result;
    std::string first, second;             // stored
    std::string want_first, want_second;   // proposed, 60 characters each
    const char* what;
  };
  const Case cases[] = {
      // 42 characters of text, the loss without sign in 11 ("    1234.50") and " EUROS,": 60.
      {-1234.5, "DESTINADO A RESERVAS.", "",
       "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE     1234.50 EUROS,",
       "SE COMPENSARAN CON LOS BENEFICIOS FUTUROS." + blanks(18), "a loss, whatever was stored"},
      // 53 characters and 7 blanks; a blank second line.
      {0, "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE       10.00 EUROS,", "",
       "NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR." + blanks(7), blanks(60), "zero"},
      // 44 characters, "1234.50" (7) and " EUROS," (7): 58, two blanks.
      {1234.5, "", "", "LOS BENEFICIOS DEL EJERCICIO POR IMPORTE DE 1234.50 EUROS," + blanks(2),
       kProfitSecond + blanks(14), "a profit over blank lines"},
      // 44 + 9 ("999999.99") + 7 = 60 exactly.
      {999999.99, "NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR.", "",
       "LOS BENEFICIOS DEL EJERCICIO POR IMPORTE DE 999999.99 EUROS,", kProfitSecond + blanks(14),
       "a profit after the zero text, the longest amount that fits"},
      // 44 + 10 + 7 = 61 would not fit: 30 + 10 + 7 = 47, 13 blanks.
      {1000000, "", "", "LOS BENEFICIOS POR IMPORTE DE 1000000.00 EUROS," + blanks(13),
       kProfitSecond + blanks(14), "a profit of a million"},
      // The program's profit text (old article too) follows the accounts' new amount; the loss's
      // second line is the program's and gives way.
      {250, "LAS BENEFICIOS DEL EJERCICIO POR IMPORTE DE      100.00 EUROS,", kProfitSecond,
       "LOS BENEFICIOS DEL EJERCICIO POR IMPORTE DE 250.00 EUROS," + blanks(3), kProfitSecond + blanks(14),
       "the old profit text refreshed"},
      {250, "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE       10.00 EUROS,",
       "SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.",
       "LOS BENEFICIOS DEL EJERCICIO POR IMPORTE DE 250.00 EUROS," + blanks(3), kProfitSecond + blanks(14),
       "a profit after a loss"},
      // The user's second line under the program's profit text stays.
      {250, "LOS BENEFICIOS DEL EJERCICIO POR IMPORTE DE 100.00 EUROS,", "A RESERVAS VOLUNTARIAS.",
       "LOS BENEFICIOS DEL EJERCICIO POR IMPORTE DE 250.00 EUROS," + blanks(3),
       "A RESERVAS VOLUNTARIAS." + blanks(37), "the user's second line"},
      {250, "EL RESULTADO SE APLICA SEGUN LOS TERMINOS DE LA MEMORIA.", "",
       "EL RESULTADO SE APLICA SEGUN LOS TERMINOS DE LA MEMORIA." + blanks(4), blanks(60),
       "the memoria text stays"},
      {250, "DESTINADO INTEGRAMENTE A RESERVAS VOLUNTARIAS.", "Y A DIVIDENDOS.",
       "DESTINADO INTEGRAMENTE A RESERVAS VOLUNTARIAS." + blanks(14), "Y A DIVIDENDOS." + blanks(45),
       "the user's own lines stay"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.want_first.size(), 60u) << c.what;
    ASSERT_EQ(c.want_second.size(), 60u) << c.what;
    auto lines = application_lines(c.result, c.first, c.second);
    EXPECT_EQ(lines[0], c.want_first) << c.what;
    EXPECT_EQ(lines[1], c.want_second) << c.what;
  }
}

// ---- Record 1 --------------------------------------------------------------------------------

TEST(CertificateRecord, PositionsOfModelFour) {
  Certificate c;
  c.model = "4";
  c.place = "VALENCIA";
  c.signed_on = value::Date::from_ymd(2023, 7, 15);
  c.first_sheet = 3;
  c.last_sheet = 12;
  c.newspaper = "LEVANTE";
  c.newspaper_date = value::Date::from_ymd(2023, 6, 1);
  c.gazette_date = value::Date::from_ymd(2023, 6, 2);
  c.call = "2";
  c.present = 5;
  c.present_pct = 60;
  c.represented = 2;
  c.represented_pct = 25;
  c.approved_pct = 100;
  c.application = {"A", "B"};
  c.extra = {"ACTA UNO", "ACTA DOS"};
  // 1: "4"; 2-16: place; 17-24: signed; 25-27, 28-30: sheets; 31-45: newspaper; 46-53, 54-61:
  // notice dates; 62: call; 63-77: five three-digit numbers, right-aligned.
  const std::string want = std::string("4") + "VALENCIA       " + "15-07-23" + "  3" + " 12" + "LEVANTE        " +
                           "01-06-23" + "02-06-23" + "2" + "  5" + " 60" + "  2" + " 25" + "100";
  ASSERT_EQ(want.size(), 77u);
  EXPECT_EQ(entry::certificate_record(c), want);

  // Model 4 stores the two minutes' lines as records 4 and 5; read back, the same data.
  auto records = entry::certificate_records(c);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[3], "ACTA UNO" + blanks(52));
  Certificate back = entry::read_certificate(records, true, "", false, "");
  EXPECT_EQ(entry::certificate_record(back), want);
  EXPECT_EQ(back.extra[1], "ACTA DOS" + blanks(52));
  // Model 6: only the call text as record 4; model 1: no fourth record.
  c.model = "6";
  EXPECT_EQ(entry::certificate_records(c).size(), 4u);
  c.model = "1";
  EXPECT_EQ(entry::certificate_records(c).size(), 3u);
}

TEST(CertificateRecord, DefaultsAndTheMeetingDateOfCe) {
  // Nothing stored: both dates 30-06-2023, the municipality's first 15 characters, call "1".
  Certificate c = entry::read_certificate({}, false, "", false, "CASTELLON DE LA PLANA");
  EXPECT_EQ(entry::certificate_record(c),
            " CASTELLON DE LA30-06-23  0  0" + blanks(15) + "  -  -    -  -  1  0  0  0  0  0");
  EXPECT_EQ(c.meeting.dmy(), "30-06-23");
  // "CE" keeps positions 1-17 and 26 on; its date at 18-25 replaces the meeting date.
  const std::string ce = std::string(17, 'x') + "12-05-23" + "rest";
  c = entry::read_certificate({}, false, ce, true, "");
  EXPECT_EQ(c.meeting.dmy(), "12-05-23");
  EXPECT_EQ(entry::meeting_record(ce, value::Date::from_ymd(2023, 6, 20)).substr(0, 29),
            std::string(17, 'x') + "20-06-23" + "rest");
  EXPECT_EQ(entry::meeting_record("", value::Date::from_ymd(2023, 6, 20)).substr(0, 26), blanks(17) + "20-06-23 ");
}

TEST(CertificateRecord, TheMeetingDateDefaultsToSixMonthsAfterThePeriod) {
  // Six months after the period's end, the law's deadline for the meeting; a period ending on
  // a month's last day gives that month's last day.
  struct Case {
    int y, m, d;
    const char* meeting;
  };
  const Case cases[] = {
      {2022, 12, 31, "30-06-23"},  // December 31 + 6 months: June has 30 days
      {2023, 6, 30, "31-12-23"},   // June 30, the month's end: December 31
      {2023, 3, 15, "15-09-23"},   // mid-month: the same day
      {2022, 8, 31, "28-02-23"},   // August 31: February 2023 ends on the 28th
      {2023, 8, 31, "29-02-24"},   // and February 2024 on the 29th
      {2023, 10, 30, "30-04-24"},  // October 30 is not a month's end: April 30
  };
  for (const Case& c : cases) {
    const value::Date end = value::Date::from_ymd(c.y, c.m, c.d);
    EXPECT_EQ(entry::default_meeting_date(end).dmy(), c.meeting) << end.dmy();
    const Certificate cert = entry::read_certificate({}, false, "", false, "", end);
    EXPECT_EQ(cert.meeting.dmy(), c.meeting);
    EXPECT_EQ(cert.signed_on.dmy(), c.meeting);
  }
  EXPECT_EQ(entry::default_meeting_date({}).dmy(), "30-06-23") << "no period known";
}

// ---- The screens -----------------------------------------------------------------------------

struct Accounts : Desk {
  Accounts() { ctx.MPANTAMENU = con.save(0, 0, 24, 79); }
  std::vector<std::string> text(const char* code, int records) {
    return ctx.sections().read_text(kCompany, code, records);
  }
};

TEST(CertificateScreen, TheUsersLineSurvivesAVisitAndAStore) {
  Accounts d;
  // Stored: model 1, the user's application lines; the accounts show a profit of 1,500.
  Certificate c = entry::read_certificate({}, false, "", false, "");
  c.model = "1";
  c.application = {"DESTINADO A RESERVAS VOLUNTARIAS.", "TOTAL DEL RESULTADO."};
  std::vector<std::string> records = entry::certificate_records(c);
  ASSERT_TRUE(d.ctx.sections().write_text(kCompany, "CJ", records));
  d.ctx.ws.A_PASI1[9] = 1500;
  // Model 2 chosen (a change), accepted without an edit pass: it is stored.
  d.type("2" " ");
  entry::F_CUECERTI(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u) << "every key was taken";
  // Model 2: row 7 the meeting, 8 the auditors' sheets, 9 the label, 10 and 11 the lines.
  EXPECT_EQ(d.at(10, 5, 60), "DESTINADO A RESERVAS VOLUNTARIAS." + blanks(27));
  auto cj = d.text("CJ", 3);
  EXPECT_EQ(cj[0].substr(0, 1), "2");
  EXPECT_EQ(cj[1].substr(0, 60), "DESTINADO A RESERVAS VOLUNTARIAS." + blanks(27));
  EXPECT_EQ(cj[2].substr(0, 60), "TOTAL DEL RESULTADO." + blanks(40));
  // "CE" created with the meeting date 30-06-23 at 18-25.
  EXPECT_EQ(d.text("CE", 1)[0].substr(0, 26), blanks(17) + "30-06-23 ");
  EXPECT_EQ(d.status(), "+ + " "  ");
}

TEST(CertificateScreen, APercentageAbove100IsRefusedAndKeepsTheCursor) {
  Accounts d;
  // No certificate: an edit pass straight away. Model 5: the meeting date, the place, the call
  // text, the shareholders present, then their percentage: 101 refused, 50 taken in the same
  // field; then the represented (two), the approving percentage, the two lines, the date.
  d.type("5").keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  d.type("101").keys({key::kEnter, key::kDelete}).type("50").keys({key::kEnter});
  d.keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter}).type(" ");
  const int bells = d.term.bells();
  entry::F_CUECERTI(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u) << "every key was taken";
  EXPECT_GT(d.term.bells(), bells);
  const std::string r1 = d.text("CJ", 1)[0];
  // 63-65 present 0, 66-68 their percentage 50, 69-71 represented still 0.
  EXPECT_EQ(r1.substr(0, 1), "5");
  EXPECT_EQ(r1.substr(62, 9), "  0 50  0");
}

TEST(ManagementReport, EightLinesStoredInOrder) {
  Accounts d;
  // Turnover 1,000.00 plus the change in inventories -250.50: 749.50; result 300.00.
  d.ctx.ws.A_RESU1[0] = 1000;
  d.ctx.ws.A_RESU1[1] = -250.5;
  d.ctx.ws.A_DIST1[0] = 300;
  // Display pass, "+" for an edit pass, eight lines as typed, accepted.
  d.type("+");
  for (const char* l : {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho"})
    d.type(l).keys({key::kEnter});
  d.type(" ");
  entry::F_CUEINFOR(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u) << "every key was taken";
  EXPECT_EQ(d.at(5, 1, 52), "Evolución de los negocios y situación de la sociedad");
  EXPECT_EQ(d.at(7, 55), "       749.50");
  EXPECT_EQ(d.at(8, 55), "       300.00");
  auto ig = d.text("IG", 8);
  const char* want[] = {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho"};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(ig[k].substr(0, 60), text::pad(want[k], 60)) << k;
  EXPECT_EQ(d.status(), "+ + " "  ");
}

TEST(PresenterData, SavedToTheConfigurationFileAndReadBack) {
  Accounts d;
  d.ctx.folder = d.folder.dir.string();
  for (auto [name, width] : {std::pair{"MMEMPRENOM", 40}, {"MMEMPRENIF", 9}, {"MMEMPREDIR", 30},
                             {"MMEMPRENUM", 4}, {"MMEMPREMUN", 30}, {"MMEMPRECOD", 5},
                             {"MMEMPREPRO", 20}, {"MMEMPRETEL", 9}, {"MMEMPRECOR", 50}})
    d.ctx.mem[name] = blanks(width);
  // A blank name: an edit pass straight away. The name in upper case, the postcode, the mail
  // as typed; the other fields left with Enter.
  d.type("ana ruiz").keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  d.type("46001");  // five digits fill the field and move on
  d.keys({key::kEnter, key::kEnter}).type("ana@ejemplo.es").keys({key::kEnter}).type(" ");
  entry::F_CUEPRESE(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u) << "every key was taken";
  xbase::Variables vars;
  ASSERT_TRUE(xbase::read_mem(d.folder.path("SOCMEMOR.MEM"), vars));
  EXPECT_EQ(vars["MMEMPRENOM"].text(), text::pad("ANA RUIZ", 40));
  EXPECT_EQ(vars["MMEMPRECOD"].text(), "46001");
  EXPECT_EQ(vars["MMEMPRECOR"].text(), text::pad("ana@ejemplo.es", 50));
  // Every configuration value is written, not only the presenter's.
  EXPECT_EQ(vars["MMEMDOS"].text(), "+");
}

}  // namespace
