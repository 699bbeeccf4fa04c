#include "tax/screens/screens.h"

#include <gtest/gtest.h>

#include "support/perl_xbase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/cp850.h"
#include "entry/accounts_fixture.h"
#include "shell/kit.h"

namespace {

using testing_accounts::Desk;
using testing_accounts::Values;
using testing_accounts::record;
namespace key = console::key;

// Figures of these pages: right-aligned in the 12 characters of "99999,999.99".
std::string amount(const std::string& shown) { return Desk::amount(shown, 12); }

TEST(AdjustmentScreens, SixPagesInOrderAndTheBaseAsStored) {
  Desk d;
  d.ctx.ws.A_DIST1[0] = 10000.00;             // the result of the year
  d.write("D5", {record({{29, 4000.00}})});   // negative bases available
  // A1: line 3 increase 500.00. A2: line 2 decrease 200.00. A3 to A5 accepted as shown. A6:
  // the first reduction of row 11, 2,000.00 (fields 15, 16, 18, 20 before it).
  d.type("+").keys({key::kEnter, key::kEnter}).type("500").keys({key::kEnter, key::kPageDown}).type(" ");
  d.type("+").keys({key::kEnter}).type("200").keys({key::kEnter, key::kPageDown}).type(" ");
  d.type("   ");
  d.type("+").keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter}).type("2000");
  d.keys({key::kEnter, key::kPageDown}).type(" ");
  ASSERT_TRUE(tax::screens::F_SOCAJUST(d.ctx));

  // A1: 10,000.00 + 500.00 = 10,500.00; A2: 10,500.00 - 200.00 = 10,300.00, carried on.
  EXPECT_EQ(d.records("A1").at(0)[39], 10500.00);
  EXPECT_EQ(d.records("A2").at(0)[0], 10500.00);
  EXPECT_EQ(d.records("A5").at(0)[39], 10300.00);
  // A6: 10 % of 10,300.00 is 1,030.00 of the 2,000.00; the offset claims all 4,000.00 available
  // (within the 1,000,000.00 minimum, and within 10,300.00 - 1,030.00); 10,300.00 - 1,030.00 -
  // 4,000.00 = 5,270.00.
  const Values a6 = d.records("A6").at(0);
  EXPECT_EQ(a6[3], 1030.00);
  EXPECT_EQ(a6[24], 4000.00);
  EXPECT_EQ(a6[39], 5270.00);
  EXPECT_EQ(d.at(21, 66, 12), amount("5,270.00")) << "the base shown is the one stored";
  EXPECT_EQ(d.at(9, 36, 12), amount("500.00")) << "increases of all the pages";
  EXPECT_EQ(d.at(9, 49, 12), amount("200.00")) << "decreases of all the pages";
  EXPECT_EQ(d.status(), "  + + ");
  // The flags as a load would give them: losses (1), capped reductions (8), adjustment totals
  // (9), page "2B".
  const store::WorkingSet& ws = d.ctx.ws;
  EXPECT_EQ(ws.M_REGDEDU[0] + ws.M_REGDEDU[7] + ws.M_REGDEDU[8] + ws.M_REGDEDUB, "++++");
  EXPECT_EQ(ws.M_REGDEDU[2], " ");
}

TEST(AdjustmentScreens, TheFinalPageNamesWhatEachRowComputesAndTheLawsOffset) {
  Desk d;
  d.ctx.ws.A_DIST1[0] = 1300000.00;           // the result of the year, and the base
  d.write("D5", {record({{29, 1200000.00}})});  // negative bases available
  d.type("      ");
  ASSERT_TRUE(tax::screens::F_SOCAJUST(d.ctx));
  // The captions of rows 5 to 21, each naming what its row computes or feeds.
  const char* const captions[] = {
      " Suma y sigue",
      " Reserva inversiones en Canarias",
      " Factor agotamiento minería/hidroc.",
      " Cooperativas: fondo de reserva obligatorio",
      " Total aumentos y disminuciones",
      " Base antes de reserva de capitalización y compensación",
      " Reserva de capitalización 1 (10 % conjunto)",
      " Reserva de capitalización 2 (10 % conjunto)",
      " Reserva de capitalización 3 (10 % conjunto)",
      " Quitas con acreedores (sin límite)",
      " % límite / compens. solicitada/aplicada",
      " Compensación solicitada / base tras ella",
      " Reserva nivelación 1 (aum./dism.)",
      " Reserva nivelación 2 (aum./dism.)",
      " Reserva nivelación 3 (aum./dism.)",
      " Reserva nivelación 4 (aum./dism.)",
      " BASE IMPONIBLE",
  };
  for (int row = 5; row <= 21; ++row) {
    const int width = static_cast<int>(text::cp850(captions[row - 5]).size()) + 1;  // and a blank after it
    EXPECT_EQ(d.at(row, 1, width), std::string(captions[row - 5]) + " ") << "row " << row;
  }
  // The turnover of the year before is below 20,000,000.00: 70 % is proposed. 1,300,000.00 x
  // 70 % = 910,000.00 is less than the 1,000,000.00 offset in any case: of the 1,200,000.00
  // available, 1,000,000.00 is offset; 1,300,000.00 - 1,000,000.00 = 300,000.00.
  EXPECT_EQ(d.at(15, 44, 3), " 70");
  EXPECT_EQ(d.at(15, 49, 12), amount("1,000,000.00"));
  EXPECT_EQ(d.at(15, 66, 12), amount("1,000,000.00"));
  EXPECT_EQ(d.at(21, 66, 12), amount("300,000.00"));
  const Values a6 = d.records("A6").at(0);
  EXPECT_EQ(a6[6 - 1], 70);
  EXPECT_EQ(a6[25 - 1], 1000000.00);
  EXPECT_EQ(a6[40 - 1], 300000.00);
}

TEST(AdjustmentScreens, AClaimPutBackRepaintsTheBaseAtOnce) {
  Desk d;
  d.ctx.ws.A_DIST1[0] = 100000.00;
  d.ctx.ws.A_RESU2[0] = 30000000.00;          // last year's turnover: the 50 % band
  d.write("D5", {record({{29, 40000.00}})});
  // A1 to A5 as shown; on A6 the nine fields before the claim passed, 60,000.00 claimed: put
  // back to the 40,000.00 available, the field stays; Enter takes it, and the page is stored.
  d.type("     ").type("+");
  for (int i = 0; i < 9; ++i) d.keys({key::kEnter});
  d.type("60000").keys({key::kEnter});
  d.keys({key::kEnter, key::kPageDown}).type(" ");
  d.term.record_screens(true);
  ASSERT_TRUE(tax::screens::F_SOCAJUST(d.ctx));
  // The screen after the one with 60,000.00 typed: 100,000.00 x 50 % = 50,000.00 against the
  // 1,000,000.00 offset in any case: all 40,000.00 offset, the base 60,000.00 on rows 16 and
  // 21 at once (not the 100,000.00 before the offset).
  const std::vector<std::string>& screens = d.term.screens();
  std::size_t typed = 0;
  while (typed < screens.size() && testing_accounts::Rows(screens[typed]).at(16, 49, 12) != amount("60,000.00")) ++typed;
  ASSERT_LT(typed + 1, screens.size());
  const testing_accounts::Rows put_back(screens[typed + 1]);
  EXPECT_EQ(put_back.at(16, 49, 12), amount("40,000.00"));
  EXPECT_EQ(put_back.at(15, 66, 12), amount("40,000.00"));
  EXPECT_EQ(put_back.at(16, 66, 12), amount("60,000.00"));
  EXPECT_EQ(put_back.at(21, 66, 12), amount("60,000.00"));
  EXPECT_EQ(put_back.at(15, 44, 3), " 50");
  const Values a6 = d.records("A6").at(0);
  EXPECT_EQ(a6[17 - 1], 40000.00);
  EXPECT_EQ(a6[40 - 1], 60000.00);
  EXPECT_EQ(d.term.pending(), 0u);
}

TEST(AdjustmentScreens, EscapeLeavesThePageUnstoredAndTheOnesBeforeStored) {
  Desk d;
  d.ctx.ws.A_DIST1[0] = 100.00;
  d.type("  ").keys({key::kEscape});
  EXPECT_FALSE(tax::screens::F_SOCAJUST(d.ctx));
  EXPECT_TRUE(d.stored("A1"));
  EXPECT_TRUE(d.stored("A2"));
  EXPECT_FALSE(d.stored("A3"));
  // Escape in the middle of an edit pass stores nothing of that page.
  Desk e;
  e.type("+").keys({key::kEnter, key::kEnter}).type("500").keys({key::kEscape});
  EXPECT_FALSE(tax::screens::F_SOCAJUST(e.ctx));
  EXPECT_FALSE(e.stored("A1"));
}

TEST(AdjustmentScreens, ARecordLockedElsewhereCanBeGivenUpKeepingThePagesBefore) {
  Desk d;
  d.write("A2", {record({{1, 123.00}})});
  // Another workstation keeps the record of "A2" locked.
  const auto other = d.lock_elsewhere("A2");
  // A1 and A2 accepted; the store of A2 waits its half-seconds (each ended by a key) and then
  // offers to try again: "-" gives up, which ends the program.
  d.type("  ");
  for (int i = 0; i < static_cast<int>(tax::screens::kLockSeconds * 2); ++i) d.type("x");
  d.type("-");
  EXPECT_THROW(tax::screens::F_SOCAJUST(d.ctx), shell::QuitProgram);
  EXPECT_TRUE(d.stored("A1"));
  EXPECT_EQ(d.records("A2").at(0)[0], 123.00) << "nothing of A2 was written";
  EXPECT_EQ(d.term.pending(), 0u);
}

TEST(AdjustmentScreens, APercentageAboveOneHundredIsRefused) {
  // The percentage of the offset is the ninth field of "A6"; three digits and Enter leave it,
  // then the page is left. Above 100 the warning sounds once more and the field stays.
  auto bells = [](const char* typed) {
    Desk d;
    d.type("     +");
    for (int i = 0; i < 8; ++i) d.keys({key::kEnter});
    d.type(typed).keys({key::kEnter, key::kEscape});
    EXPECT_FALSE(tax::screens::F_SOCAJUST(d.ctx));
    EXPECT_FALSE(d.stored("A6"));
    return d.term.bells();
  };
  EXPECT_EQ(bells("150"), bells("050") + 1);
}

TEST(CreditScreens, APageKeepsTheAppliedAmountsBeyondItsSlots) {
  Desk d;
  // "D1": slot 2 pending 100.00, and the amount the liquidation applied in slot 36.
  d.write("D1", {record({{2, 100.00}, {36, 55.55}})});
  d.ctx.ws.M_REGDEDU[4] = "+";  // a flag the stored pages do not give: derived again on store
  // "D5" accepted as shown; "D1" first screen: slot 3 (the second field) 300.00; the second
  // screen left.
  d.type(" ");
  d.type("+").keys({key::kEnter}).type("300").keys({key::kEnter, key::kPageDown, key::kPageDown}).type(" ");
  d.keys({key::kEscape});
  d.term.record_screens(true);
  EXPECT_TRUE(tax::screens::F_SOCDEDUC(d.ctx));
  EXPECT_FALSE(d.stored("D5")) << "a page accepted without an edit pass is not stored";
  const Values d1 = d.records("D1").at(0);
  EXPECT_EQ(d1[1], 100.00);
  EXPECT_EQ(d1[2], 300.00);
  EXPECT_EQ(d1[35], 55.55) << "beyond the page's 34 slots";
  bool total = false;  // the page's total, on row 10, while it was shown
  for (const std::string& screen : d.term.screens())
    total = total || testing_accounts::Rows(screen).at(10, 66, 12) == amount("400.00");
  EXPECT_TRUE(total);
  // The summary and the flags as a load derives them: the first group 100.00 + 300.00.
  EXPECT_EQ(d.ctx.ws.A_DEDUC[1], 400.00);
  EXPECT_EQ(d.ctx.ws.M_REGDEDU[2], "+");
  EXPECT_EQ(d.ctx.ws.M_REGDEDU[4], " ");
  EXPECT_EQ(d.status(), "  + + ");
}

TEST(CreditScreens, ANegativeAmountIsRefusedWhereItsBoxHasNoSign) {
  // "D1" slot 3, a pending credit, reaches boxes of page 16000 without a sign: -300 is
  // refused with the warning and the message, the cursor stays; Escape then leaves the page
  // unstored. "D5" slot 4, a negative base pending, may be negative: -500 is taken.
  Desk d;
  d.type("+").keys({key::kEnter, key::kEnter, key::kEnter}).type("-500").keys({key::kEnter, key::kPageDown});
  d.type(" ");
  d.type("+").keys({key::kEnter}).type("-300").keys({key::kEnter});
  d.keys({key::kEscape});
  d.term.record_screens(true);
  EXPECT_TRUE(tax::screens::F_SOCDEDUC(d.ctx));
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_EQ(d.records("D5").at(0)[3], -500.00);
  EXPECT_FALSE(d.stored("D1"));
  bool told = false;
  for (const std::string& screen : d.term.screens())
    told = told || screen.find("¡ ESTA CASILLA NO ADMITE IMPORTES NEGATIVOS !") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_TRUE(tax::screens::negative_allowed("D5", 4));
  EXPECT_FALSE(tax::screens::negative_allowed("D1", 3));
}

TEST(CreditScreens, EveryPageStoredAfterAnEditPassKeepsWhatLiesBeyondIt) {
  Desk d;
  // The applied amounts the liquidation stores past each page's own slots: "D1" 35 to 37
  // (page 34), "D3" to 57 (page 32), "D4" 25 to 32 (page 24), "D8" 41 (page 40).
  struct Beyond {
    const char* section;
    int slot;
    double amount;
  };
  const Beyond beyond[] = {{"D1", 37, 1.01}, {"D3", 57, 2.02}, {"D4", 32, 3.03}, {"D8", 41, 4.04}};
  for (const Beyond& b : beyond) d.write(b.section, {record({{b.slot, b.amount}})});
  // Every screen: an edit pass read to its end pass by pass, then accepted.
  for (const tax::CreditScreen& screen : tax::credit_screens(false)) {
    int passes = 0;
    for (const tax::CreditField& f : screen.fields) passes = std::max(passes, f.pass + 1);
    d.type("+");
    for (int p = 0; p < passes; ++p) d.keys({key::kPageDown});
    d.type(" ");
  }
  EXPECT_TRUE(tax::screens::F_SOCDEDUC(d.ctx));
  EXPECT_EQ(d.term.pending(), 0u);
  for (const char* code : {"D5", "D1", "D2", "D3", "D7", "D8", "D4", "D6"}) EXPECT_TRUE(d.stored(code)) << code;
  for (const Beyond& b : beyond) EXPECT_EQ(d.records(b.section).at(0)[b.slot - 1], b.amount) << b.section;
}

TEST(AdjustmentScreens, ACooperativeReductionAndItsResults) {
  Desk d;
  d.ctx.ws.M_REGTRIBU = "4";
  d.ctx.ws.A_DIST1[0] = 10000.00;
  d.ctx.ws.A_DIST1[3] = 6000.00;  // allocated to the compulsory reserve fund
  // A1: line 2 increase 250.00 (the cooperative's own line), line 3 increase 100.00; the other
  // pages accepted as shown.
  d.type("+").type("250").keys({key::kEnter, key::kEnter}).type("100").keys({key::kEnter, key::kPageDown});
  d.type(" ").type("     ");
  ASSERT_TRUE(tax::screens::F_SOCAJUST(d.ctx));
  // 10,000.00 + 250.00 + 100.00 = 10,350.00; half of the 6,000.00 allocated to the reserve,
  // 3,000.00, is the reduction proposed and applied (within 5,175.00, half the base); the base
  // 10,350.00 - 3,000.00 = 7,350.00.
  const Values a6 = d.records("A6").at(0);
  EXPECT_EQ(a6[18], 3000.00);
  EXPECT_EQ(a6[26], 3000.00);
  EXPECT_EQ(a6[39], 7350.00);
  EXPECT_EQ(d.at(21, 66, 12), amount("7,350.00"));
  // "CO" values 23 to 27 (fields 25 to 29): increases 100.00 + line 2 250.00; decreases 0 + 0
  // + slots 4, 30, 42 (0); the reduction; slot 15 - 16; slot 18 - 28. The values the
  // cooperative types (28 and 29) are left alone.
  const Values co = d.records("CO").at(0);
  EXPECT_EQ((std::vector<double>(co.begin() + 22, co.begin() + 29)),
            (std::vector<double>{350.00, 0, 3000.00, 0, 0, 0, 0}));
}

TEST(TaxScreens, EveryCaptionLeavesTheFiguresTheirPlace) {
  Desk d;
  // Adjustment pages: a caption on every line's row, clear of the columns of the figures.
  for (int page = 1; page <= 5; ++page) {
    const store::TextBlock& block = d.texts.block("AJ", page - 1);
    for (const tax::AdjustLine& l : tax::adjust_lines(page)) {
      const std::string line = testing_accounts::block_row(block, l.row);
      EXPECT_FALSE(testing_accounts::blank(line, 1, 35)) << "page " << page << " line " << l.line;
      EXPECT_TRUE(testing_accounts::blank(line, 36, 78)) << "page " << page << " line " << l.line << ": " << line;
    }
  }
  // Credit pages: nothing drawn where a field or a figure stands.
  for (bool coop : {false, true})
    for (const tax::CreditScreen& s : tax::credit_screens(coop)) {
      const store::TextBlock& block = d.texts.block("D ", s.block);
      for (const tax::CreditField& f : s.fields)
        EXPECT_TRUE(testing_accounts::blank(testing_accounts::block_row(block, f.row), f.col, f.col + (f.percent ? 4 : 11)))
            << s.section << " slot " << f.slot;
      for (const tax::CreditShownValue& v : s.shown)
        EXPECT_TRUE(testing_accounts::blank(testing_accounts::block_row(block, v.row), v.col, v.col + 11))
            << s.section << " row " << v.row;
    }
}

TEST(TaxScreens, TheSubMenuRunsTheAdjustmentsAndLeaves) {
  Desk d;
  d.ctx.MPANTAMENU = d.con.save(0, 0, 24, 79);
  d.ctx.ws.M_REGTRIBU = "4";
  d.term.record_screens(true);
  // [8]: the adjustments, left on the first page; [4]: nothing for a cooperative; [1] the
  // shareholders' list and [7] the related-party list, each left at once; then "-".
  d.type("8").keys({key::kEscape}).type("4");
  d.type("1").keys({key::kEscape}).type("7").keys({key::kEscape}).type("-");
  tax::screens::ENTRASOC(d.ctx);
  bool menu = false, cooperatives = false, adjustments = false, transparency = false, lists = false, related = false;
  for (const std::string& screen : d.term.screens()) {
    menu = menu || screen.find("1.5.- OTROS DATOS I.SOCIEDADES") != std::string::npos;
    cooperatives = cooperatives || screen.find("»[5] Cooperativas") != std::string::npos;
    adjustments = adjustments || screen.find("AJUSTES AL RESULTADO CONTABLE (A1)") != std::string::npos;
    transparency = transparency || screen.find("TRANSPARENCIA FISCAL") != std::string::npos;
    lists = lists || screen.find("SOCIOS O PARTÍCIPES DE LA ENTIDAD") != std::string::npos;
    related = related || screen.find("OPERACIONES CON PERSONAS O ENTIDADES VINCULADAS") != std::string::npos;
  }
  EXPECT_TRUE(lists);
  EXPECT_TRUE(related);
  EXPECT_TRUE(menu);
  EXPECT_TRUE(cooperatives) << "the option that applies to a cooperative is marked";
  EXPECT_TRUE(adjustments);
  EXPECT_FALSE(transparency) << "the transparency option is only for its regime";
  EXPECT_EQ(d.term.pending(), 0u);
}

}  // namespace

namespace {

using testing_perl::run_perl;

TEST(TaxScreens, AnOutsideReaderFindsTheSlotsInTheirFields) {
  if (!testing_perl::have_perl_xbase()) GTEST_SKIP() << "perl with XBase is not installed";
  Desk d;
  d.ctx.ws.A_DIST1[0] = 10000.00;
  d.write("D5", {record({{29, 4000.00}})});
  d.write("D1", {record({{2, 100.00}, {36, 55.55}})});
  // The six pages, the first reduction of "A6" 2,000.00 (as in the test above); then the credit
  // pages: "D5" accepted, "D1" with slot 3 = 300.00, the rest left.
  d.type(" ").type(" ").type("   ");
  d.type("+").keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter}).type("2000");
  d.keys({key::kEnter, key::kPageDown}).type(" ");
  ASSERT_TRUE(tax::screens::F_SOCAJUST(d.ctx));
  d.type(" ");
  d.type("+").keys({key::kEnter}).type("300").keys({key::kEnter, key::kPageDown, key::kPageDown}).type(" ");
  d.keys({key::kEscape});
  ASSERT_TRUE(tax::screens::F_SOCDEDUC(d.ctx));

  // Field n + 2 holds slot n: "A6" slot 4 in field 6, slot 25 in 27, slot 40 in 42; "D5" slot 29
  // in 31; "D1" slots 2, 3 in 4, 5 and the applied slot 36 in 38. 10,000.00 - 1,000.00 (10 %)
  // - 4,000.00 = 5,000.00.
  const std::string out = run_perl(d.folder.dir.string(),
      "my $t = XBase->new('" + d.folder.path("SOCDATOS.DBF") + "') or die XBase->errstr;\n"
      "my %want = ('A6' => [6, 27, 42], 'D5' => [31], 'D1' => [4, 5, 38]);\n"
      "for my $i (0 .. $t->last_record) {\n"
      "  my @r = $t->get_record($i); next if $r[0];\n"
      "  next unless $want{$r[2]};\n"
      "  print join(' ', $r[1], $r[2], map { $r[$_] + 0 } @{$want{$r[2]}}), \"\\n\";\n"
      "}\n");
  EXPECT_NE(out.find("7 A6 1000 4000 5000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("7 D5 4000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("7 D1 100 300 55.55\n"), std::string::npos) << out;
}

}  // namespace
