#include "entry/list_editor.h"

#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "core/money.h"

namespace {

using testing_entry::line;
using testing_entry::Station;
using testing_tables::Folder;
namespace key = console::key;

std::vector<std::string> activities(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(line("ACTIVIDAD " + std::to_string(i)));
  return out;
}

TEST(ListEditor, BlankingTheThirdOfFiveKeepsFourInOrder) {
  Folder f;
  Station s(f);
  ASSERT_TRUE(s.ctx.sections().write_list(7, "I2", activities(5)));
  // Display pass, then "+" to edit: Down twice, blank the third, then "-" and accept.
  s.type("+").keys({key::kDown, key::kDown, key::kClearToEnd, key::kEnter}).type("-").keys({key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I2", "I2"));
  auto stored = s.ctx.sections().read_list(7, "I2");
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(text::rtrim(stored[1]), "ACTIVIDAD 2");
  EXPECT_EQ(text::rtrim(stored[2]), "ACTIVIDAD 4");
  EXPECT_EQ(text::rtrim(stored[3]), "ACTIVIDAD 5");
  EXPECT_EQ(s.ctx.db.alias("CARAC")->reccount(), 5u) << "the fifth record is marked deleted, not removed";
  EXPECT_EQ(s.register_field("ESTADO") + s.register_field("CUENTA") + s.register_field("MEMORIA"), "      ");
  EXPECT_TRUE(s.ctx.db.alias("CARAC")->hide_deleted());
}

TEST(ListEditor, AnEmptyListStartsEditingAndAcceptedBlankStoresNothing) {
  Folder f;
  Station s(f);
  s.term.record_screens(true);
  s.type("-").keys({key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I2", "I2"));
  EXPECT_NE(s.term.screens()[0].find("En blanco borra. [-] Salir"), std::string::npos);
  EXPECT_NE(s.term.screens()[0].find("Movimiento Pantalla : [Flechas : Arr./Aba.] / [Av.Pág.] / [Re.Pág.]"),
            std::string::npos);
  EXPECT_EQ(s.ctx.db.alias("CARAC")->reccount(), 0u);
}

TEST(ListEditor, AnEmptyListAcceptedEmptyLeavesAFinishedCompanyFinished) {
  // The fixture's company is finished: its three status codes are "+ ".
  for (const char* kind : {"I2", "T1"}) {
    Folder f;
    Station s(f);
    s.type("-").keys({key::kEnter});
    EXPECT_TRUE(entry::F_ENTRA(s.ctx, kind, kind)) << kind;
    EXPECT_EQ(s.register_field("ESTADO") + s.register_field("CUENTA") + s.register_field("MEMORIA"), "+ + + ")
        << kind;
    EXPECT_EQ(s.ctx.db.alias("CARAC")->reccount(), 0u) << kind;
  }
}

TEST(ListEditor, DisplayPassAcceptedWritesNothingAndEscapeAbandons) {
  Folder f;
  Station s(f);
  ASSERT_TRUE(s.ctx.sections().write_list(7, "I2", activities(2)));
  s.keys({key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I2", "I2"));
  EXPECT_EQ(s.register_field("ESTADO"), "+ ") << "nothing stored, no status reset";

  s.type("+").type("NUEVA").keys({key::kEscape});
  EXPECT_FALSE(entry::F_ENTRA(s.ctx, "I2", "I2"));
  EXPECT_EQ(text::rtrim(s.ctx.sections().read_list(7, "I2")[0]), "ACTIVIDAD 1");
  EXPECT_FALSE(s.ctx.form.bound(key::kEscape));
}

TEST(ListEditor, PagesOfTenOver25Entries) {
  Folder f;
  Station s(f);
  ASSERT_TRUE(s.ctx.sections().write_list(7, "I2", activities(25)));
  s.term.record_screens(true);
  s.type("+").keys({key::kPageDown, key::kPageUp}).type("-").type("-");
  EXPECT_FALSE(entry::F_ENTRA(s.ctx, "I2", "I2")) << "discarded at the confirmation";
  const auto& screens = s.term.screens();
  // Screens: display pass confirmation, the first entry, after Page Down, after Page Up.
  ASSERT_GE(screens.size(), 4u);
  auto row = [](const std::string& screen, int r) {
    std::size_t p = 0;
    for (int i = 0; i < r; ++i) p = screen.find('\n', p) + 1;
    return screen.substr(p, screen.find('\n', p) - p);
  };
  EXPECT_NE(row(screens[2], 8).find("ACTIVIDAD 10"), std::string::npos) << screens[2];
  EXPECT_NE(row(screens[2], 17).find("ACTIVIDAD 19"), std::string::npos);
  EXPECT_NE(row(screens[3], 8).find("ACTIVIDAD 1 "), std::string::npos) << screens[3];
  EXPECT_NE(row(screens[3], 17).find("ACTIVIDAD 10"), std::string::npos);
}

// Types one member of a transparent entity: tax number, representative, person, residence,
// name, province, share.
void member(Station& s, const char* nif, const char* residence, const char* share) {
  s.type(nif).keys({key::kEnter}).type(" F").type(residence).type("SOCIO").keys({key::kEnter});
  s.type("28").type(share).keys({key::kEnter});
}

TEST(ListEditor, MembersSharesFooterAndLimit) {
  Folder f;
  Station s(f);
  s.ctx.ws.M_BASETRAN = 1000;
  s.term.record_screens(true);
  member(s, "12345678Z", "R", "60");
  member(s, "23\r", "X", "30");  // 23: the check adds its letter T and a second Enter passes
  member(s, "11111111H", "R", "20");  // a third member taking 20 is refused...
  s.type("5").keys({key::kEnter});     // ...and 5 is taken
  s.type("-").keys({key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "T1", "T1"));
  auto stored = s.ctx.sections().read_list(7, "T1");
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].substr(0, 10), " 12345678Z");
  EXPECT_EQ(stored[1].substr(0, 10), "       23T");
  EXPECT_EQ(stored[2].substr(51, 8), "  5.0000");
  EXPECT_EQ(stored[0].substr(41, 10), "    600.00") << "the imputed amount";
  EXPECT_EQ(stored[0].substr(51, 8), " 60.0000");
  EXPECT_EQ(stored[1].substr(60, 1), "X");
  EXPECT_EQ(s.ctx.ws.M_RESITRAN, 65);
  EXPECT_EQ(s.ctx.ws.M_NORETRAN, 30);
  EXPECT_EQ(s.ctx.ws.M_NOIDTRAN, 5);
  bool footer = false;
  for (const auto& screen : s.term.screens())
    if (screen.find("SOCIOS NO IDENTIFICADOS") != std::string::npos &&
        screen.find("100.00") != std::string::npos && screen.find("10.0000") != std::string::npos)
      footer = true;
  EXPECT_TRUE(footer) << "unidentified 10 % and 1,000.00 - 600.00 - 300.00";
  EXPECT_GE(s.term.bells(), 1);
}

TEST(ListEditor, RecordLayoutsAndNumbersAsText) {
  const entry::ListKind& p1 = *entry::list_kind("P1");
  entry::ListEntry e = entry::empty_entry(p1);
  e.values[0] = std::string(" 12345678Z");
  e.values[1] = text::pad("FILIAL", 35);
  e.values[2] = std::string("28");
  e.values[3] = 1234.5;
  e.values[4] = 0.0;
  auto records = entry::entry_records(p1, e, true);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].substr(0, 63), " 12345678ZFILIAL" + std::string(29, ' ') + "28   1234.50      ");
  auto back = entry::load_entries(p1, records, {false});
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].values[3].number(), 1234.5);
  EXPECT_EQ(back[0].values[4].number(), 0);
  EXPECT_TRUE(entry::load_entries(p1, {line(""), records[0]}, {false, true}).empty())
      << "blank and deleted records are passed over";
}

TEST(ListEditor, CompanyValuesGoWithTheFirstEntryOnly) {
  const entry::ListKind& i4 = *entry::list_kind("I4");
  entry::ListEntry e = entry::empty_entry(i4);
  e.values[0] = std::string(" 12345678Z");
  e.values[8] = 10.5;
  e.values[9] = 20.0;
  EXPECT_EQ(entry::entry_records(i4, e, true)[0].substr(51, 12), " 10.50 20.00");
  EXPECT_EQ(entry::entry_records(i4, e, false)[0].substr(51, 12), std::string(12, ' '));
  EXPECT_EQ(entry::entry_records(i4, e, true).size(), 2u);
}

TEST(ListEditor, AnUnconfirmedRoleWindowKeepsTheSecondRecord) {
  Folder f;
  Station s(f);
  std::string first = line(" 12345678ZADMINISTRADOR UNO");
  first[45] = 'F';
  first[46] = '1';
  std::string second = line("01-02-20 5NOTARIO");
  second.replace(25, 11, "CONSERVADO ");
  ASSERT_TRUE(s.ctx.sections().write_list(7, "I4", {first, second}, true));
  // Edit: key, name, person with Enter; the role "2": its window, answered "-".
  s.type("+").keys({key::kEnter, key::kEnter, key::kEnter}).type("2").type("-");
  s.type("    ").type("-");                         // the four marks; "-" in the next key field
  s.keys({key::kEnter, key::kEnter, key::kEnter});  // the footer's two values, acceptance
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I4", "I4"));
  auto stored = s.ctx.sections().read_list(7, "I4");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0][46], '2');
  EXPECT_EQ(stored[1], second);

  // Confirmed after editing: the date is rebuilt, positions 26 to 36 kept.
  s.type("+").keys({key::kEnter, key::kEnter, key::kEnter}).type("3").type("+");
  s.type("150322").keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});  // date, then the rest
  s.keys({key::kEnter});                                                          // "¿VALE?" accepted
  s.type("    ").type("-").keys({key::kEnter, key::kEnter, key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I4", "I4"));
  stored = s.ctx.sections().read_list(7, "I4");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].substr(0, 8), "15-03-22");
  EXPECT_EQ(stored[1].substr(25, 11), "CONSERVADO ");
}

TEST(ListEditor, EscapeInTheRoleWindowDiscardsItAndTheListGoesOn) {
  Folder f;
  Station s(f);
  std::string first = line(" 12345678ZADMINISTRADOR UNO");
  first[45] = 'F';
  first[46] = '1';
  const std::string second = line("01-02-20 5NOTARIO");
  ASSERT_TRUE(s.ctx.sections().write_list(7, "I4", {first, second}, true));
  s.term.record_screens(true);
  // The role "2": its window made editable with "+", a new date typed, then Escape.
  s.type("+").keys({key::kEnter, key::kEnter, key::kEnter}).type("2").type("+").type("150322");
  s.keys({key::kEscape});
  s.type("    ").type("-");                         // the four marks; "-" in the next key field
  s.keys({key::kEnter, key::kEnter, key::kEnter});  // the footer's two values, acceptance
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I4", "I4"));
  int asked = 0;
  for (const auto& screen : s.term.screens()) asked += screen.find("¿ CORRECTO ?") != std::string::npos;
  EXPECT_EQ(asked, 2) << "after the display pass, and again at the end of the edit pass";
  auto stored = s.ctx.sections().read_list(7, "I4");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0][46], '2') << "the role code is taken";
  EXPECT_EQ(stored[1], second) << "the window's date is discarded";
  EXPECT_EQ(s.term.pending(), 0u);
}

}  // namespace

namespace {

TEST(ListEditor, AnAmountTooWideForItsRecordIsRefused) {
  Folder f;
  Station s(f);
  // Holding: tax number, name, province, then 10,000,000.00 refused and 9,999,999.99 taken
  // (a full amount is left with Enter), then the percentage.
  s.type("B12345678").keys({key::kEnter}).type("FILIAL").keys({key::kEnter}).type("28");
  s.type("10000000").keys({key::kEnter}).type("9999999.99").keys({key::kEnter}).type("5").keys({key::kEnter});
  s.type("-").keys({key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "P1", "P1"));
  EXPECT_EQ(s.term.bells(), 2) << "the refusal, and the confirmation prompt's warning";
  auto stored = s.ctx.sections().read_list(7, "P1");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].substr(47, 16), "9999999.99  5.00");
}

}  // namespace

namespace {

TEST(ListEditor, EveryCheckOfAnEntryRunsWhicheverKeyLeavesIt) {
  // A new administrator whose person type was never typed: the entry is left with Page Down
  // in the name, or with Down in the key field. The person type is refused and the cursor goes
  // back to it; "F" is typed, and Page Down in the role (answered at its window) ends the entry.
  struct Case {
    const char* how;
    std::vector<int> leave;
  };
  const Case cases[] = {
      {"Page Down in the name", {key::kEnter, 'A', 'D', 'M', 'I', 'N', key::kPageDown}},
      {"Down in the key field", {key::kDown}},
  };
  for (const Case& c : cases) {
    Folder f;
    Station s(f);
    s.type("12345678Z");
    for (int k : c.leave) s.term.key(k);
    s.type("F").keys({key::kPageDown, key::kEnter});  // the person type; the role left, "¿VALE?"
    s.type("-").keys({key::kEnter, key::kEnter, key::kEnter});  // out of the list; footer; accepted
    EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I4", "I4")) << c.how;
    auto stored = s.ctx.sections().read_list(7, "I4");
    ASSERT_EQ(stored.size(), 2u) << c.how;
    EXPECT_EQ(stored[0][45], 'F') << c.how;
    EXPECT_EQ(s.term.bells(), 3) << c.how << ": the refusal, \"¿VALE?\" and the confirmation";
    EXPECT_EQ(s.term.pending(), 0u) << c.how;
  }
}

}  // namespace

namespace {

TEST(ListEditor, AHyphenInsideTheKeyIsTypedAndAsTheFirstKeyLeaves) {
  Folder f;
  Station s(f);
  // A hyphen inside the description; the code; then "-" as the first key of the next entry.
  s.type("VENTA - REPARACION").keys({key::kEnter}).type("4520").keys({key::kEnter});
  s.type("-").keys({key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I2", "I2"));
  auto stored = s.ctx.sections().read_list(7, "I2");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].substr(0, 56), text::pad("VENTA - REPARACION", 50) + "4520  ");
  EXPECT_EQ(s.term.pending(), 0u);
}

}  // namespace

namespace {

TEST(ListEditor, KeysTypedAheadAreKept) {
  Folder f;
  testing_entry::TypeAheadStation s(f);
  // Everything typed before the list opens: two activities, each left with Down.
  s.term.type("ACTIV UNO").keys({key::kDown}).type("ACTIV DOS").keys({key::kDown});
  s.term.type("-").keys({key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I2", "I2"));
  auto stored = s.ctx.sections().read_list(7, "I2");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(text::rtrim(stored[0]), "ACTIV UNO");
  EXPECT_EQ(text::rtrim(stored[1]), "ACTIV DOS");
}

}  // namespace

namespace {

// An administrator's first record: tax number, name, person type "F", role "1".
std::string administrator(const char* nif_and_name) {
  std::string r = line(nif_and_name);
  r[45] = 'F';
  r[46] = '1';
  return r;
}

TEST(ListEditor, TheCompanyValuesStayWithTheFirstStoredEntry) {
  Folder f;
  Station s(f);
  std::string first = administrator(" 12345678ZADMINISTRADOR UNO");
  first.replace(51, 12, " 10.50 20.00");
  ASSERT_TRUE(s.ctx.sections().write_list(
      7, "I4", {first, line(""), administrator(" 23456789DADMINISTRADOR DOS"), line("")}, true));
  s.term.record_screens(true);
  // The first administrator blanked; "-" in the second one's key field; the footer's values
  // left as they are; accepted.
  s.type("+").keys({key::kClearToEnd, key::kEnter}).type("-").keys({key::kEnter, key::kEnter, key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I4", "I4"));
  auto stored = s.ctx.sections().read_list(7, "I4");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].substr(0, 10), " 23456789D");
  EXPECT_EQ(stored[0].substr(51, 12), " 10.50 20.00");
  const auto& footer = s.term.screens()[s.term.screens().size() - 2];  // at the confirmation
  EXPECT_EQ(footer.substr(footer.find("I4 linea 15") + 49, 18), " 10.50       20.00") << footer;
}

TEST(ListEditor, WithoutAnEntryTheCompanyValuesAreNotAsked) {
  Folder f;
  Station s(f);
  s.type("-").keys({key::kEnter});  // out of the empty list, accepted
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I4", "I4"));
  EXPECT_EQ(s.ctx.db.alias("CARAC")->reccount(), 0u);
  EXPECT_EQ(s.row(19).substr(50, 18), "  0.00        0.00");
}

}  // namespace

namespace {

TEST(ListEditor, TheMembersFooterShowsFromTheStart) {
  Folder f;
  Station s(f);
  s.ctx.ws.M_BASETRAN = 1000;
  s.term.record_screens(true);
  s.type("-").keys({key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "T1", "T1"));
  // The empty list opens in its first entry; nobody identified yet: 100 % and the whole base.
  const std::string& first = s.term.screens().front();
  const std::string row19 = first.substr(first.find("T1 linea 15") - 1, 80);  // from column 0
  EXPECT_EQ(row19.substr(24, 23), "SOCIOS NO IDENTIFICADOS") << first;
  EXPECT_EQ(row19.substr(57, 12), "    1,000.00");
  EXPECT_EQ(row19.substr(70, 8), "100.0000");
}

TEST(ListEditor, WhileTheFooterIsReadTheEntriesHintsAreGone) {
  Folder f;
  Station s(f);
  ASSERT_TRUE(s.ctx.sections().write_list(7, "I4", {administrator(" 12345678ZADMINISTRADOR UNO"), line("")}, true));
  s.term.record_screens(true);
  s.type("+").type("-").keys({key::kEnter, key::kEnter, key::kEnter});
  EXPECT_TRUE(entry::F_ENTRA(s.ctx, "I4", "I4"));
  const auto& screens = s.term.screens();
  ASSERT_EQ(screens.size(), 6u) << "display pass, key field, two footer values, confirmation, storing";
  for (std::size_t i : {2u, 3u}) {
    EXPECT_EQ(screens[i].find("Movimiento Pantalla"), std::string::npos) << screens[i];
    EXPECT_EQ(screens[i].find("En blanco borra"), std::string::npos) << screens[i];
  }
}

}  // namespace
