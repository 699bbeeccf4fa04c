#include "entry/notes.h"

#include <gtest/gtest.h>

#include "accounts_fixture.h"
#include "entry/accounts_data.h"

namespace {

using testing_accounts::Desk;
using testing_accounts::Values;
using testing_accounts::record;
namespace key = console::key;

constexpr const char* kAccept = " ";

using Amounts = std::vector<std::pair<int, double>>;  // slot, amount

entry::NoteSlots slots_with(const Amounts& current, const Amounts& previous) {
  entry::NoteSlots s = {std::vector<double>(entry::kNoteSlots, 0.0), std::vector<double>(entry::kNoteSlots, 0.0)};
  for (auto [slot, v] : current) s[0][slot - 1] = v;
  for (auto [slot, v] : previous) s[1][slot - 1] = v;
  return s;
}

TEST(Notes, TheSumsOfEveryKindOfPageInBothColumns) {
  struct Case {
    const char* section;
    int page;
    Amounts current, previous;
    int row;
    const char* shown_current;
    const char* shown_previous;  // nullptr: the column stays blank
    const char* working;
  };
  const Case cases[] = {
      {"M1", 1, {{1, 1000}, {2, 250.50}, {3, -200}}, {{3, -5}}, 10, "1,050.50", "-5.00",
       "row 10 = slots 1..3: 1,000 + 250.50 - 200; previous only slot 3"},
      {"M1", 3, {{30, 10}, {33, 0.05}, {29, 999}}, {{33, 2}}, 20, "10.05", "2.00",
       "page 3, b = 22: row 20 = slots 30..33 = 10 + 0.05; slot 29 belongs to row 15"},
      {"M2", 2, {{10, 1}, {11, 2}, {12, 3}, {13, 100}}, {{12, 40}}, 18, "6.00", "40.00",
       "page 2, b = 6: row 18 = slots 10..12 = 1 + 2 + 3; slot 13 is the next page's"},
      {"M2", 4, {{19, 60}, {23, 40}, {24, 999}, {28, 0.50}, {29, 1}}, {{25, 3}}, 18, "100.50", "3.00",
       "row 18 = slot 29 = slots 24..28, slot 24 = slots 19..23 = 60 + 40: 100 + 0.50, the stale "
       "999 and 1 replaced"},
      {"M2", 5, {{30, 3}, {34, 4}, {35, 999}, {39, 1}, {40, 999}}, {{36, 2}, {40, 5}}, 18, "8.00", "2.00",
       "page 5, b = 11: row 18 = slot 40 = slots 35..39, slot 35 = 30..34 = 3 + 4: 7 + 1"},
      {"M3", 2, {{7, 4}, {8, 6}, {6, 50}}, {{8, 1}}, 16, "10.00", "1.00",
       "page 2, b = 4: row 16 = slots 7, 8 = 4 + 6; slot 6 is row 10's"},
      {"M3", 5, {{26, 4}, {27, 6}, {28, 100}}, {{26, 1}}, 12, "10.00", "1.00",
       "page 5, b = 8: row 12 = slots 26, 27 = 4 + 6"},
      {"M3", 5, {{21, 1}, {26, 4}, {27, 6}, {28, 100}, {29, 50}}, {{28, 2}}, 16, "111.00", "2.00",
       "page 5: row 16 = slots 21..28 = 1 + 4 + 6 + 100; slot 29 is page 6's"},
      {"M4", 1, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {{4, 9}}, 6, "10.00", "9.00", "row 6 = slots 1..4"},
      {"M4", 1, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {{4, 9}, {3, 1}}, 7, "6.00", "1.00", "row 7 = slots 1..3"},
      {"M4", 1, {{5, 1}, {8, 4}, {9, 20}, {10, -5}, {11, 70}}, {{10, 3}}, 18, "15.00", "3.00",
       "row 18 = slots 9, 10 = 20 - 5"},
      {"M4", 2, {{15, 1.25}, {16, 2.25}, {17, -1}, {14, 9}}, {{17, 4}}, 14, "2.50", "4.00",
       "row 14 = slots 15..17 = 1.25 + 2.25 - 1"},
      {"M5", 2, {{8, 5}, {9, 5.50}, {7, 3}}, {{9, 1}}, 8, "10.50", "1.00", "page 2, b = 6: row 8 = slots 8, 9"},
      {"M5", 2, {{11, 2}, {12, 3}, {10, 9}}, {{11, 4}}, 12, "5.00", "4.00", "page 2: row 12 = slots 11, 12"},
      {"M5", 3, {{13, 1}, {19, 2}, {20, 100}}, {{16, 6}}, 14, "3.00", "6.00", "row 14 = slots 13..19 = 1 + 2"},
      {"M1", 4, {{36, 300}, {37, 700}, {35, 1}}, {{35, 5}, {36, 1}}, 8, "1,000.00", nullptr,
       "row 8 = slot 35 = slots 36 + 37; no previous-year column on page 4"},
  };
  Desk d;
  for (const Case& c : cases) {
    d.con.clear_screen();
    entry::NoteSlots s = slots_with(c.current, c.previous);
    const std::string section = c.section;
    const int n = section[1] - '1';
    using Totals = void (*)(shell::Context&, int, std::string_view, entry::NoteSlots&);
    const Totals totals[] = {entry::F_MEMO11, entry::F_MEMO12, entry::F_MEMO13,
                             entry::F_MEMO14, entry::F_MEMO15, entry::F_MEMO16};
    totals[n](d.ctx, c.page, "0", s);
    EXPECT_EQ(d.at(c.row, 49), Desk::amount(c.shown_current)) << c.working;
    EXPECT_EQ(d.at(c.row, 65), c.shown_previous ? Desk::amount(c.shown_previous) : std::string(13, ' '))
        << c.working;
  }
}

TEST(Notes, ComputedSlotsAreKeptInTheSlots) {
  // "M1" page 4: slot 35 = 36 + 37 = 300 + 700; the previous year's 35 is not on any page and
  // keeps its 5 although 36 + 37 would give 1.
  entry::NoteSlots m1 = slots_with({{36, 300}, {37, 700}, {35, 1}}, {{35, 5}, {36, 1}});
  Desk d;
  entry::F_MEMO11(d.ctx, 4, "0", m1);
  EXPECT_EQ(m1[0][34], 1000);
  EXPECT_EQ(m1[1][34], 5);
  // "M2" page 5, only the previous column refreshed: slot 35 = 30..34 = 2, slot 40 = 35..39 =
  // 2 + 3; the current column's stale 40 stays until its own column is refreshed.
  entry::NoteSlots m2 = slots_with({{35, 1}, {40, 9}}, {{30, 2}, {39, 3}});
  entry::F_MEMO12(d.ctx, 5, "2", m2);
  EXPECT_EQ(m2[1][39], 5);
  EXPECT_EQ(m2[0][39], 9);
}

TEST(Notes, Slot24IsTheSubtotalOfTheFiveYearlySlotsWhateverWasStored) {
  struct Case {
    int page, left;
    const char* working;
  };
  // Page 4 (b = 0): 19 = 100, 20 = 25, 21 = 50, 24 stored as 999, 25 = 1. Page 5 (b = 11):
  // the same figures eleven slots on (30, 31, 32, 35, 36). Whatever field is left, 24 is
  // 100 + 25 + 50 = 175 and 29 = 175 + 1 = 176.
  const Case cases[] = {
      {4, 20, "leaving one of 19..23"},
      {4, 25, "leaving a slot outside 19..23"},
      {5, 31, "page 5: 35 = 30 + 31 + 32; 40 = 175 + 1"},
      {5, 36, "page 5, a slot outside 30..34"},
  };
  for (const Case& c : cases) {
    const int b = c.page == 4 ? 0 : 11;
    std::vector<double> s(entry::kNoteSlots, 0.0);
    s[b + 18] = 100;
    s[b + 19] = 25;
    s[b + 20] = 50;
    s[b + 23] = 999;
    s[b + 24] = 1;
    entry::note_left("M2", c.page, c.left, s);
    EXPECT_EQ(s[b + 23], 175) << c.working;
    EXPECT_EQ(s[b + 28], 176) << c.working;
  }
}

TEST(Notes, TheSubtotalOfSlot24CannotBeTypedOnScreen) {
  Desk d;
  d.write("M2", {record({{19, 100}, {21, 50}, {24, 999}, {41, 4}}), record({{45, 6}})});
  // Pages 1 to 3 accepted as shown. Page 4, first edit pass: Enter through 19..23 of both
  // years (ten fields); the next field is slot 25 (slot 24 is computed), 999 into it,
  // PageDown.
  d.type("   +");
  for (int i = 0; i < 10; ++i) d.keys({key::kEnter});
  d.type("999\r").keys({key::kPageDown});
  // Second edit pass: 19 current and previous left as they are, 25 into slot 20, PageDown,
  // accepted; page 5 left with Escape.
  d.type("+\r\r25\r").keys({key::kPageDown}).type(kAccept).keys({key::kEscape});
  entry::F_CUEMEMOR(d.ctx, "M2");
  EXPECT_EQ(d.term.pending(), 0u);
  std::vector<Values> m2 = d.records("M2");
  ASSERT_EQ(m2.size(), 2u);
  EXPECT_EQ(m2[0][19], 25);
  EXPECT_EQ(m2[0][23], 175) << "slot 24 = 100 + 25 + 50, the stored 999 replaced";
  EXPECT_EQ(m2[0][24], 999) << "the 999 went into slot 25";
  EXPECT_EQ(m2[0][28], 1174) << "slot 29 = slots 24..28 = 175 + 999";
  EXPECT_EQ(m2[0][40], 4) << "value 41 is beyond the table's 40";
  EXPECT_EQ(m2[1][44], 6);
  EXPECT_EQ(m2[1][23], 0);
}

TEST(Notes, LeasesHaveOnlyTheCurrentYearAndSlot35IsStored) {
  Desk d;
  d.write("M1", {record({{1, 10}}), record({{35, 5}, {36, 1}, {37, 1}, {40, 8}})});
  // Pages 1 to 3 as shown; page 4 edited: 34 = 10, 36 = 300, 37 = 700, PageDown, accepted.
  d.type("   +10\r300\r700\r").keys({key::kPageDown}).type(kAccept);
  entry::F_CUEMEMOR(d.ctx, "M1");
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_EQ(d.at(8, 49), Desk::amount("1,000.00")) << "slot 35 = 300 + 700";
  for (int row = 7; row <= 12; ++row) EXPECT_EQ(d.at(row, 65), std::string(13, ' ')) << "row " << row;
  std::vector<Values> m1 = d.records("M1");
  ASSERT_EQ(m1.size(), 2u);
  EXPECT_EQ(m1[0][0], 10);
  EXPECT_EQ(m1[0][33], 10);
  EXPECT_EQ(m1[0][34], 1000);
  EXPECT_EQ(m1[0][35], 300);
  EXPECT_EQ(m1[0][36], 700);
  // Previous year's 34..39 are on no page: 35 keeps 5 (not 1 + 1), 40 keeps 8.
  EXPECT_EQ(m1[1][34], 5);
  EXPECT_EQ(m1[1][39], 8);
}

TEST(Notes, ANewSingleTableOpensInAnEditPassAndResetsOnlyMemoria) {
  Desk d;
  // Never stored: the edit pass comes first. Current 12.50, previous 3; the last field left
  // ends the read; accepted.
  d.type("12.5\r3\r").type(kAccept);
  entry::F_CUEMEMOR(d.ctx, "M6");
  EXPECT_EQ(d.term.pending(), 0u);
  std::vector<Values> m6 = d.records("M6");
  ASSERT_EQ(m6.size(), 2u);
  EXPECT_EQ(m6[0][0], 12.5);
  EXPECT_EQ(m6[1][0], 3);
  for (int v = 1; v < 70; ++v) EXPECT_EQ(m6[0][v] + m6[1][v], 0) << "value " << v + 1;
  EXPECT_EQ(d.status(), "+ + " "  ") << "ESTADO and CUENTA untouched, MEMORIA reset";
  // Title " 1.6.1.- MEMORIA ANUAL MP15 (Pantalla 1/1) ", 43 characters centred in 1..78:
  // column (1 + 78 - 43) / 2 = 18.
  EXPECT_EQ(d.at(3, 18, 43), " 1.6.1.- MEMORIA ANUAL MP15 (Pantalla 1/1) ");
  // Row 5 the key record; then one record skipped; row 6 the third record of the block.
  const store::TextBlock& m6_texts = d.texts.block("M6", 0);
  EXPECT_EQ(d.at(5, 1, 20), text::utf8(m6_texts.lines.at(0).substr(0, 20)));
  EXPECT_EQ(d.at(6, 1, 11), text::utf8(m6_texts.lines.at(2).substr(0, 11)));
}

TEST(Notes, NothingTakenOverNothingStored) {
  Desk d;
  // "M5" never stored: its first page opens in an edit pass; 40 typed, then Escape.
  d.type("40").keys({key::kEscape});
  entry::F_CUEMEMOR(d.ctx, "M5");
  EXPECT_FALSE(d.stored("M5"));
  // "M4" stored: both pages shown and accepted without an edit pass.
  d.write("M4", {record({{1, 1}}), record({})});
  d.type("  ");
  entry::F_CUEMEMOR(d.ctx, "M4");
  EXPECT_EQ(d.term.pending(), 0u);
  EXPECT_EQ(d.status(), "+ + + ") << "no store, no reset";
}

TEST(Notes, TheSubMenuGoesOnAfterATableLeftWithEscape) {
  Desk d;
  d.ctx.MPANTAMENU = d.con.save(0, 0, 24, 79);
  for (const char* s : {"M1", "M2", "M3", "M5", "M6"}) d.write(s, {record({{1, 1}}), record({{1, 2}})});
  // "M4": slot 12 and slots 18..40 are on no page; value 50 is beyond the table.
  d.write("M4", {record({{1, 3}, {12, 7.5}, {20, 33}, {50, 9}}), record({{2, 4}, {40, 1}})});
  // [1]: M1's four pages and M2's five shown and accepted; M3 left with Escape at its first
  // prompt; M4 page 1 edited (slot 1 = 10), page 2 accepted; M5 and M6 left; "-" back out.
  d.type("1").type("    ").type("     ").keys({key::kEscape});
  d.type("+10\r").keys({key::kPageDown}).type(kAccept).type(kAccept);
  d.keys({key::kEscape}).keys({key::kEscape}).type("-");
  entry::ENTRACUE(d.ctx);
  EXPECT_EQ(d.term.pending(), 0u);
  std::vector<Values> m4 = d.records("M4");
  ASSERT_EQ(m4.size(), 2u);
  EXPECT_EQ(m4[0][0], 10);
  EXPECT_EQ(m4[0][11], 7.5);
  EXPECT_EQ(m4[0][19], 33);
  EXPECT_EQ(m4[0][49], 9);
  EXPECT_EQ(m4[1][1], 4);
  EXPECT_EQ(m4[1][39], 1);
  EXPECT_EQ(d.status(), "+ + " "  ");
}

TEST(Notes, EveryValueRowHasItsCaptionLeftOfTheFigures) {
  Desk d;
  // Hand-counted places: "M2" page 4's header on row 5 is record 1 + 3 x 13 = 40; "M6" row 6
  // is record 2 (one skipped after the key record).
  EXPECT_EQ(entry::note_label("M2", 4, 5), 40);
  EXPECT_EQ(entry::note_label("M2", 5, 18), 66);
  EXPECT_EQ(entry::note_label("M6", 1, 6), 2);
  EXPECT_EQ(entry::note_label("M1", 2, 5), -1);
  for (const char* section : {"M1", "M2", "M3", "M4", "M5", "M6"}) {
    const store::TextBlock& block = d.texts.block(section, 0);
    EXPECT_EQ(static_cast<int>(block.lines.size()), entry::note_label_records(section)) << section;
    for (const std::string& l : block.lines) EXPECT_LE(l.size(), 79u) << section;
    const entry::NotesTable& t = *entry::notes_table(section);
    for (int page = 1; page <= static_cast<int>(t.pages.size()); ++page) {
      for (const entry::NoteRow& r : t.pages[page - 1].rows) {
        const int at = entry::note_label(section, page, r.row);
        ASSERT_GE(at, 0) << section << " page " << page << " row " << r.row;
        const std::string line = text::pad(block.lines.at(at), 78);
        EXPECT_FALSE(testing_accounts::blank(line, 1, 47)) << section << " page " << page << " row " << r.row;
        EXPECT_TRUE(testing_accounts::blank(line, 48, 78)) << section << " page " << page << ": " << line;
      }
    }
  }
}

}  // namespace
