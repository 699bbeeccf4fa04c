// The page views of the tax pages, on the in-memory screen of an open company: each value at
// its column on its caption's line, the captions leaving the values their place, the pauses
// between blocks, and the sections that do not exist.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/cp850.h"
#include "entry/accounts_fixture.h"
#include "review/review.h"

namespace {

using testing_accounts::Desk;
using testing_accounts::Rows;
using testing_accounts::record;
using store::Values;

const char* const kZero = "            0";

// An amount as the view shows it at its column: right-aligned in 13 characters.
std::string amount(const std::string& shown) { return Desk::amount(shown); }
const std::string kBlank(13, ' ');

// The sections the tax views read.
const char* const kSections[] = {"A1", "A2", "A3", "A4", "A5", "A6", "L1", "L2", "L4", "L5", "L6", "L7", "TR",
                                 "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "CO"};

// Runs the view of `code` on the screen, answering every pause with `x` (`end_at`: End at that
// pause instead, 0-based), and gives back the screen shown at each pause.
struct Viewed {
  std::vector<Rows> screens;
  review::Lines lines;
};
Viewed run(Desk& d, const std::string& code, int end_at = -1) {
  d.term.record_screens(true);
  for (int i = 0; i < 30; ++i) {
    if (i == end_at) d.keys({console::key::kEnd});
    else d.type("x");
  }
  Viewed r;
  r.lines.MLIN = 2;
  review::views().at(code)(d.ctx, r.lines);
  for (const std::string& s : d.term.screens()) r.screens.emplace_back(s);
  return r;
}

// A company with every slot of every section holding a value: slot n holds n (so rates and
// percentages stay within their places), or 0 with `zeros`.
void fill(Desk& d, bool zeros) {
  Values v(store::kDatosValues, 0.0);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = zeros ? 0.0 : static_cast<double>(i + 1);
  for (const char* code : kSections) d.write(code, {v});
  d.ctx.ws.A_DIST1[0] = zeros ? 0.0 : 1.0;
}

// The flags under which a view is looked at.
void cooperative(store::WorkingSet& ws) { ws.M_REGTRIBU = "4"; }
void transparency(store::WorkingSet& ws) { ws.M_REGTRIBU = "3"; }
void joint_cooperative(store::WorkingSet& ws) {
  ws.M_REGTRIBU = "4";
  ws.M_REGCONJU = "+";
}
void joint(store::WorkingSet& ws) { ws.M_REGCONJU = "+"; }
void plain(store::WorkingSet&) {}

TEST(TaxViews, EveryCaptionLeavesTheValuesTheirPlace) {
  // Each view is run twice on the same flags: on sections holding zeros (the captions alone,
  // with the zeros that must show) and on sections holding a value in every slot. Wherever
  // the two screens differ a value was written: the caption line there must be blank, and the
  // line must carry a caption left of its first value.
  struct Case {
    const char* code;
    void (*flags)(store::WorkingSet&);
  };
  const Case cases[] = {{"12", joint_cooperative}, {"12", transparency}, {"15", plain}, {"15", cooperative},
                        {"16", plain},             {"17", plain},        {"22", cooperative}, {"26", joint}};
  for (const Case& c : cases) {
    Desk empty, filled;
    c.flags(empty.ctx.ws);
    c.flags(filled.ctx.ws);
    fill(empty, true);
    fill(filled, false);
    const Viewed e = run(empty, c.code);
    const Viewed f = run(filled, c.code);
    ASSERT_EQ(e.screens.size(), f.screens.size()) << c.code;
    ASSERT_GT(f.screens.size(), 0u) << c.code;
    int values = 0;
    for (std::size_t s = 0; s < f.screens.size(); ++s) {
      for (int r = 3; r <= 21; ++r) {
        // In code page 850: one character a column.
        const std::string caption = text::cp850(e.screens[s].at(r, 0, 80));
        const std::string shown = text::cp850(f.screens[s].at(r, 0, 80));
        if (caption == shown) continue;
        std::size_t first = 0;
        while (caption[first] == shown[first]) ++first;
        EXPECT_NE(caption.substr(0, first).find_first_not_of(' '), std::string::npos)
            << c.code << " screen " << s << " row " << r << ": a value without a caption";
        for (std::size_t col = first; col < 80; ++col) {
          if (caption[col] == shown[col]) continue;
          ++values;
          // Under a value only blanks, or what the view writes on sections of zeros: the zeros
          // that must show, the percentages "  0.00", the rate " 0".
          const bool zero_run_value = caption[col] == '0' || caption[col] == '.';
          EXPECT_TRUE(caption[col] == ' ' || zero_run_value)
              << c.code << " screen " << s << " row " << r << " col " << col << ": the caption is under the value\n"
              << caption << "\n" << shown;
        }
      }
    }
    EXPECT_GT(values, 0) << c.code;
  }
  // No text line of the views is longer than 79 characters.
  Desk d;
  for (const char* key : {"12", "14", "15", "16", "17", "22", "26"}) {
    const store::TextBlock& b = d.texts.block(key, 0);
    for (const std::string& line : b.lines) EXPECT_LE(line.size(), 79u) << key << ": " << text::utf8(line);
  }
}

// One value of a view: the screen (pause) it shows on, its row and column, and what shows.
struct Shown {
  int screen, row, col;
  std::string text;
};

void expect_shown(const Viewed& r, const std::string& name, const std::vector<Shown>& table) {
  for (const Shown& s : table) {
    ASSERT_LT(s.screen, static_cast<int>(r.screens.size())) << name;
    EXPECT_EQ(r.screens[static_cast<std::size_t>(s.screen)].at(s.row, s.col, static_cast<int>(text::cp850(s.text).size())), s.text)
        << name << " screen " << s.screen << " row " << s.row << " col " << s.col;
  }
}

TEST(TaxViews, TheLiquidationPagesShowTheirBoxes) {
  // A cooperative under joint taxation whose taxable base is 0 after offsetting 3,000.00.
  Desk d;
  d.ctx.ws.M_REGTRIBU = "4";
  d.ctx.ws.M_REGCONJU = "+";
  d.ctx.ws.A_DIST1[0] = 50000;
  d.write("A1", {record({{2, 10000}, {22, 2000}})});
  d.write("A2", {record({{3, 700}})});
  d.write("A6", {record({{25, 3000}, {40, 0}})});
  d.write("L1", {record({{7, 25}, {14, 40}, {15, 41}, {12, 120}})});
  d.write("L2", {record({{29, 150}})});
  d.write("L5", {record({{3, 33}, {4, 44}})});
  d.write("TR", {record({{13, 6000}, {9, 1000}, {11, 3000}})});
  const Viewed r = run(d, "12");
  // Seven pauses on page 12 and four on page 14.
  EXPECT_EQ(r.screens.size(), 11u);
  expect_shown(r, "12",
               {
                   // Screen 0: title (row 3), the result (4), the heading (5), "A1" line 2 (6), the
                   // result before tax 50,000 + 10,000 - 2,000 = 58,000.00 (7).
                   {0, 4, 66, amount("50,000.00")},
                   {0, 6, 53, amount("10,000.00")},
                   {0, 6, 66, amount("2,000.00")},
                   {0, 7, 66, amount("58,000.00")},
                   // Screen 1: "A2" line 2 at row 3, line 3 at row 4.
                   {1, 4, 53, amount("700.00")},
                   // Screen 5: "A5" lines 2-4, two lines of "A6", lines 5-10 (rows 3-13), the
                   // totals at row 14: the increases 700.00 ("A1" line 2 is outside them), no
                   // decrease.
                   {5, 14, 53, amount("700.00")},
                   {5, 14, 66, kBlank},
                   // Screen 6: the base before its reductions 0 + 3,000 = 3,000.00 (row 3), no
                   // reductions (4), the offset (5), the base before the pairs 0 (6, blank), the
                   // pairs (7), the taxable base 0 shown as "0" (8).
                   {6, 3, 66, amount("3,000.00")},
                   {6, 4, 66, kBlank},
                   {6, 5, 66, amount("3,000.00")},
                   {6, 6, 66, kBlank},
                   {6, 8, 66, kZero},
                   // Rows 9-10 the cooperative's bases, 11-13 the transparency lines, the rate
                   // at 63 (row 14), the gross tax 0 shown (15), the cooperative's lines 14/15
                   // (16) and 12 (18), slot 20 shown as "0" (20).
                   {6, 14, 63, "25"},
                   {6, 15, 66, kZero},
                   {6, 16, 40, amount("40.00")},
                   {6, 16, 53, amount("41.00")},
                   {6, 18, 53, amount("120.00")},
                   {6, 20, 66, kZero},
                   // Page 14, screen 7: title (3), slots 20 and 21 (4, 5), "L2" 23-28 (6-11), an
                   // empty line (12), slot 29 (13), 30-35 (14-19), "L4" slot 1 shown (20).
                   {7, 4, 66, kZero},
                   {7, 13, 53, amount("150.00")},
                   {7, 20, 66, kZero},
                   // Screen 10: "L5" 3/4 at row 3; the percentages at row 15: the State's
                   // 6000 / 100 = 60.00, then 1000 / 100 = 10.00, 0, 3000 / 100 = 30.00, 0.
                   {10, 3, 53, amount("33.00")},
                   {10, 3, 66, amount("44.00")},
                   {10, 15, 29, " 60.00"},
                   {10, 15, 39, " 10.00"},
                   {10, 15, 49, "  0.00"},
                   {10, 15, 59, " 30.00"},
                   {10, 15, 69, "  0.00"},
               });
}

TEST(TaxViews, TheCreditPagesDistributeTheAppliedTotals) {
  struct Case {
    const char* name;
    const char* code;
    void (*flags)(store::WorkingSet&);
    std::function<void(Desk&)> data;
    std::vector<Shown> shown;
  };
  const std::vector<Case> cases = {
      {"negative bases, oldest first",
       "15",
       plain,
       [](Desk& d) {
         d.write("D5", {record({{1, 10000}, {2, 5000}})});
         d.write("A6", {record({{25, 12000}})});
       },
       {
           // Title row 3, heading 4. Line 1: 10,000.00 all applied (12,000 >= 10,000), 0 left;
           // line 2: 12,000 - 10,000 = 2,000.00 applied, 5,000 - 2,000 = 3,000.00 left.
           {0, 5, 40, amount("10,000.00")},
           {0, 5, 53, amount("10,000.00")},
           {0, 5, 66, kBlank},
           {0, 6, 40, amount("5,000.00")},
           {0, 6, 53, amount("2,000.00")},
           {0, 6, 66, amount("3,000.00")},
           // After the pause: lines 12-23 (rows 3-14), totals 15,000 / 12,000 / 3,000 (15), the
           // year's negative base, none: "0" at 40 and 66 (16).
           {1, 15, 40, amount("15,000.00")},
           {1, 15, 53, amount("12,000.00")},
           {1, 15, 66, amount("3,000.00")},
           {1, 16, 40, kZero},
           {1, 16, 66, kZero},
       }},
      {"a cooperative: only the double-taxation blocks",
       "15",
       cooperative,
       [](Desk& d) {
         d.write("D5", {record({{1, 10000}})});
         d.write("D7", {record({{1, 8000}, {23, 5}, {12, 400}, {39, 300}})});
         d.write("D8", {record({{1, 2000}, {15, 600}, {39, 1000}})});
       },
       {
           // Title 3, "D7" heading 4 (no "D5" lines), line 1 at 5: amount, 5.00 %, credit 400,
           // applied 300 (the limit), 400 - 300 = 100.00 left.
           {0, 4, 2, "Doble imposición"},
           {0, 5, 18, amount("8,000.00")},
           {0, 5, 32, " 5.00"},
           {0, 5, 38, amount("400.00")},
           {0, 5, 52, amount("300.00")},
           {0, 5, 66, amount("100.00")},
           // "D8" heading 3, line 1 at 4: credit 600 within 1,000, all applied; no remaining box.
           {1, 4, 18, amount("2,000.00")},
           {1, 4, 38, amount("600.00")},
           {1, 4, 52, amount("600.00")},
           {1, 4, 66, kBlank},
       }},
      {"credits without limit, first group, own limits",
       "16",
       plain,
       [](Desk& d) {
         d.write("D3", {record({{14, 900}, {44, 400}})});
         d.write("D1", {record({{2, 1000}, {3, 2000}, {36, 1500}})});
         d.write("D4", {record({{1, 300}, {25, 300}, {8, 700}, {9, 500}, {32, 900}})});
       },
       {
           // "D3" line 14 (row 5): 900 carried, 400 applied (slot 44), 500.00 left.
           {0, 5, 40, amount("900.00")},
           {0, 5, 53, amount("400.00")},
           {0, 5, 66, amount("500.00")},
           // "D1" against 1,500: line 2 takes its 1,000 (no remaining box), line 3 the other 500
           // and keeps 2,000 - 500 = 1,500.00.
           {1, 4, 53, amount("1,000.00")},
           {1, 4, 66, kBlank},
           {1, 5, 40, amount("2,000.00")},
           {1, 5, 53, amount("500.00")},
           {1, 5, 66, amount("1,500.00")},
           // "D4" line 1 (row 4) its own 300 applied; line 8 (row 11) takes its 700 of the group's
           // 900; after the pause line 9 (row 3) the other 200, 300.00 left; totals (row 17)
           // 300 + 700 + 500 = 1,500.00, 300 + 700 + 200 = 1,200.00, 300.00.
           {2, 4, 53, amount("300.00")},
           {2, 11, 53, amount("700.00")},
           {3, 3, 53, amount("200.00")},
           {3, 3, 66, amount("300.00")},
           {3, 17, 40, amount("1,500.00")},
           {3, 17, 53, amount("1,200.00")},
           {3, 17, 66, amount("300.00")},
       }},
      {"the second group runs on from D1 into D2",
       "17",
       plain,
       [](Desk& d) {
         d.write("D1", {record({{9, 4000}, {37, 1000}})});
         d.write("D2", {record({{1, 2000}, {52, 1500}, {63, 1000}, {54, 1250}})});
         d.write("L4", {record({{16, 800}})});
         d.write("D3", {record({{1, 600}, {31, 600}})});
         d.write("A6", {record({{3, 500}, {4, 300}})});
       },
       {
           // "D1" line 9 (screen 0 row 5): 1,000 of its 4,000 applied, 3,000.00 left.
           {0, 5, 53, amount("1,000.00")},
           {0, 5, 66, amount("3,000.00")},
           // "D2" line 1 (screen 2 row 3): the group has 1,000 applied, so it takes
           // 1,500 - 1,000 = 500.00 and keeps 1,500.00.
           {2, 3, 40, amount("2,000.00")},
           {2, 3, 53, amount("500.00")},
           {2, 3, 66, amount("1,500.00")},
           // Totals after "D2" line 51 (screen 4 row 18): 6,000 / 1,500 / 4,500.
           {4, 18, 40, amount("6,000.00")},
           {4, 18, 53, amount("1,500.00")},
           {4, 18, 66, amount("4,500.00")},
           // The 80 % line 1 (screen 5 row 4): full 1,250, 1,000 creditable, 800 applied, 200 left.
           {5, 4, 27, amount("1,250.00")},
           {5, 4, 40, amount("1,000.00")},
           {5, 4, 53, amount("800.00")},
           {5, 4, 66, amount("200.00")},
           // "D3" line 1 (screen 6 row 4): 600 applied, no remaining box.
           {6, 4, 53, amount("600.00")},
           {6, 4, 66, kBlank},
           // The first capped reduction (screen 7 row 4): 500 entered, 300 applied, 200 not.
           {7, 4, 40, amount("500.00")},
           {7, 4, 53, amount("300.00")},
           {7, 4, 66, amount("200.00")},
       }},
      {"the Canary reserve and a cooperative's negative gross tax",
       "22",
       cooperative,
       [](Desk& d) {
         d.write("D6", {record({{15, 800}, {20, 100}, {25, 100}, {16, 1000}, {21, 300}, {26, 200}})});
         d.write("CO", {record({{1, 11}})});
         d.write("D5", {record({{1, -100}, {2, 700}})});
         d.write("L1", {record({{12, 400}})});
       },
       {
           // Title 3, heading 4; line 15 (row 5) has no remainder; line 16 (row 6)
           // 1,000 - 300 - 200 = 500.00.
           {0, 5, 27, amount("800.00")},
           {0, 5, 66, kBlank},
           {0, 6, 27, amount("1,000.00")},
           {0, 6, 40, amount("300.00")},
           {0, 6, 53, amount("200.00")},
           {0, 6, 66, amount("500.00")},
           // "CO" line 1 (screen 1 row 4).
           {1, 4, 53, amount("11.00")},
           // "D5" (screen 2): line 1 below 0 shown empty (row 4); line 2 (row 5) takes the 400
           // offset, 300.00 left.
           {2, 4, 40, kBlank},
           {2, 5, 40, amount("700.00")},
           {2, 5, 53, amount("400.00")},
           {2, 5, 66, amount("300.00")},
       }},
      {"joint taxation",
       "26",
       joint,
       [](Desk& d) {
         d.write("TR", {record({{1, 100000}, {9, 5000}, {10, 3000}, {11, 2000}})});
         d.write("L5", {record({{4, 1000}})});
       },
       {
           // "TR" slot 1 (row 4); the percentages (row 12): 5000 / 100 = 50.00 first.
           {0, 4, 66, amount("100,000.00")},
           {0, 12, 29, " 50.00"},
           {0, 12, 39, " 30.00"},
           // Split row 1 (screen 1 row 4): the foral amount of 1,000 shared 50 : 30 : 20 : 0 of a
           // sum of 100: 500.00, 300.00, 200.00, the fourth 1,000 - 1,000 = 0; the total 1,000.
           {1, 4, 14, amount("500.00")},
           {1, 4, 27, amount("300.00")},
           {1, 4, 40, amount("200.00")},
           {1, 4, 53, kBlank},
           {1, 4, 66, amount("1,000.00")},
       }},
  };
  for (const Case& c : cases) {
    Desk d;
    c.flags(d.ctx.ws);
    c.data(d);
    expect_shown(run(d, c.code), c.name, c.shown);
  }
}

TEST(TaxViews, BlocksPauseAndEndStops) {
  struct Case {
    const char* name;
    const char* code;
    void (*flags)(store::WorkingSet&);
    std::size_t screens;
  };
  // Every section present: page 15 pauses after "D5" line 11, after "D5", "D7" and "D8" (4);
  // 15 for a cooperative leaves "D5" out (2); 16: "D3", "D1", "D4" twice (4); 17: "D1" twice,
  // "D2" three times, the 80 % credits, "D3", "A6" (8); 22 a cooperative: "D6", "CO", "D5"
  // twice (4); 26: "TR" and the split (2).
  const Case cases[] = {{"15", "15", plain, 4},  {"15 cooperative", "15", cooperative, 2}, {"16", "16", plain, 4},
                        {"17", "17", plain, 8},  {"22", "22", cooperative, 4},          {"26", "26", joint, 2}};
  for (const Case& c : cases) {
    Desk d;
    c.flags(d.ctx.ws);
    fill(d, false);
    EXPECT_EQ(run(d, c.code).screens.size(), c.screens) << c.name;
  }
  // End at the second pause of page 12: the view stops there; the screen keeps what it showed.
  Desk d;
  fill(d, false);
  const Viewed r = run(d, "12", 1);
  EXPECT_EQ(r.screens.size(), 2u);
  EXPECT_TRUE(r.lines.ended);
}

TEST(TaxViews, MissingSectionsShowBlanks) {
  // Without any section the views that read zeros show the same screens as with sections of
  // zeros: blank columns, and only the zeros that must show.
  for (const char* code : {"12", "16", "17"}) {
    Desk none, zeros;
    fill(zeros, true);
    const Viewed a = run(none, code);
    const Viewed b = run(zeros, code);
    ASSERT_EQ(a.screens.size(), b.screens.size()) << code;
    for (std::size_t s = 0; s < a.screens.size(); ++s)
      for (int r = 0; r < 25; ++r) EXPECT_EQ(a.screens[s].at(r, 0, 80), b.screens[s].at(r, 0, 80)) << code << " " << s;
  }
  // Page 12 of an empty return: blank result, "0" at the base and the gross tax.
  Desk d;
  const Viewed r = run(d, "12");
  ASSERT_EQ(r.screens.size(), 11u);
  expect_shown(r, "empty 12", {{0, 4, 66, kBlank}, {0, 7, 66, kBlank}, {6, 8, 66, kZero}, {6, 15, 66, kZero}});
  // The views that skip a block whose section is missing: page 22 of a cooperative without
  // "D6" starts with the cooperative's heading; page 26 without joint taxation shows nothing.
  Desk coop;
  coop.ctx.ws.M_REGTRIBU = "4";
  coop.write("CO", {record({{1, 11}})});
  const Viewed c = run(coop, "22");
  ASSERT_GE(c.screens.size(), 1u);
  EXPECT_EQ(c.screens[0].at(4, 2, 12), "Cooperativas");
  EXPECT_EQ(c.screens[0].at(5, 53, 13), amount("11.00"));
  Desk alone;
  fill(alone, false);
  const Viewed n = run(alone, "26");
  EXPECT_TRUE(n.screens.empty());
  EXPECT_EQ(n.lines.MLIN, 2);
  EXPECT_EQ(alone.row(3), "");
}

TEST(TaxViews, TheCooperativeAndJointPagesNameWhatTheyShow) {
  // Page 22 of a cooperative without the Canary reserve: the cooperative's block from row 4,
  // "CO" slot n holding n. Each line's caption names the figure of the slots beside it, as
  // the cooperative's screen computes them and the form's boxes take them: income (1, 5),
  // specific expenses (2, 6), general expenses (3, 7), the education fund (28, 29), the rest
  // of the result (8), the results (9, 15), the increases (10, 16) and decreases (11, 17), the
  // half of the compulsory reserve (12, 18), the Canary reserve (13, 19), the depletion factor
  // (14, 20), the bases (21, 22).
  Desk coop;
  coop.ctx.ws.M_REGTRIBU = "4";
  Values co(store::kDatosValues, 0.0);
  for (int n = 1; n <= 29; ++n) co[static_cast<std::size_t>(n - 1)] = n;
  coop.write("CO", {co});
  struct Line {
    const char* caption;
    int cooperative, extra;  // the slots shown at columns 53 and 66 (0: none)
  };
  const Line lines[] = {
      {" Ingresos computables [C1] / [E1]", 1, 5},
      {" Gastos específicos [C2] / [E2]", 2, 6},
      {" Gastos generales imputados [C3] / [E3]", 3, 7},
      {" Gastos fondo educación y promoción [C4] / [E4]", 28, 29},
      {" Incrementos y dismin. patrimoniales [E5]", 0, 8},
      {" Resultado [C6] / [E6]", 9, 15},
      {" Aumentos [C7] / [E7]", 10, 16},
      {" Disminuciones [C8] / [E8]", 11, 17},
      {" 50 % dotación obligatoria [C9] / [E9]", 12, 18},
      {" Reserva inversiones Canarias [C10] / [E10]", 13, 19},
      {" Factor de agotamiento [C11] / [E11]", 14, 20},
      {" Base imponible [00553] / [00554]", 21, 22},
  };
  const Viewed c = run(coop, "22");
  ASSERT_GE(c.screens.size(), 1u);
  auto shown = [](int slot) { return slot ? amount(std::to_string(slot) + ".00") : kBlank; };
  for (int i = 0; i < 12; ++i) {
    const Line& l = lines[i];
    const int row = 5 + i;
    EXPECT_EQ(c.screens[0].at(row, 1, 52), text::utf8(text::pad(text::cp850(l.caption), 52))) << "row " << row;
    EXPECT_EQ(c.screens[0].at(row, 53, 13), shown(l.cooperative)) << l.caption;
    EXPECT_EQ(c.screens[0].at(row, 66, 13), shown(l.extra)) << l.caption;
  }

  // Page 26: the volumes in the order of the form's boxes (total, abroad, the four foral
  // administrations, the common territory), "TR" slots 1, 2, 4 to 8 holding 1,000.00 times
  // the slot; the percentages under the names of the administrations and the State's last;
  // the split of the foral part with the three payments on account.
  Desk joint_d;
  joint_d.ctx.ws.M_REGCONJU = "+";
  joint_d.write("TR", {record({{1, 1000}, {2, 2000}, {4, 4000}, {5, 5000}, {6, 6000}, {7, 7000}, {8, 8000}})});
  const Viewed j = run(joint_d, "26");
  ASSERT_EQ(j.screens.size(), 2u);
  const std::pair<const char*, const char*> volumes[] = {
      {" Volumen de operaciones total [00050]", "1,000.00"},
      {" Volumen de operaciones en el extranjero [00051]", "2,000.00"},
      {" Volumen de operaciones en Alava [00052]", "4,000.00"},
      {" Volumen de operaciones en Gipuzkoa [00053]", "5,000.00"},
      {" Volumen de operaciones en Bizkaia [00054]", "6,000.00"},
      {" Volumen de operaciones en Navarra [00055]", "7,000.00"},
      {" Volumen de operaciones en territorio común [00056]", "8,000.00"},
  };
  for (int i = 0; i < 7; ++i) {
    const std::string caption = volumes[i].first;
    const int width = static_cast<int>(text::cp850(caption).size()) + 1;  // and a blank after it
    EXPECT_EQ(j.screens[0].at(4 + i, 1, width), caption + " ");
    EXPECT_EQ(j.screens[0].at(4 + i, 66, 13), amount(volumes[i].second)) << caption;
  }
  // Each name ends where its value ends: the percentages at columns 29, 39 ... 69 (six
  // characters), the split's amounts at 14, 27 ... 66 (thirteen).
  EXPECT_EQ(j.screens[0].at(11, 30, 45), "Alava  Gipuzkoa   Bizkaia   Navarra    Estado");
  EXPECT_EQ(j.screens[1].at(3, 22, 57), "Alava     Gipuzkoa      Bizkaia      Navarra  Total foral");
  const char* const split[] = {" Cuota",      " Pago fracc.1", " Pago fracc.2", " Pago fracc.3", " Cuota difer.",
                               " Incremento", " Int.demora",  " Otros ingr.",  " Resultado"};
  for (int i = 0; i < 9; ++i) {
    const std::string caption = split[i];
    EXPECT_EQ(j.screens[1].at(4 + i, 1, 13), text::utf8(text::pad(text::cp850(caption), 13)));
  }
}

TEST(TaxViews, OnPaperASkippedBlockKeepsItsLines) {
  // A cooperative's page 15 into the text file: the title on line 1, the 26 lines of the
  // negative bases (heading, 23 lines, totals, the year's base) left blank as lines 2-27, so
  // that the double-taxation heading stays on line 28 and its first line on 29.
  Desk d;
  d.ctx.ws.M_REGTRIBU = "4";
  d.write("D5", {record({{1, 10000}})});
  d.write("D7", {record({{1, 8000}})});
  d.ctx.printer.set_memory();
  review::Lines lines;
  lines.output = review::Output::TextFile;
  review::views().at("15")(d.ctx, lines);
  review::flush_line(d.ctx, lines);
  std::vector<std::string> file;
  const std::string all = d.ctx.printer.take();
  for (std::size_t at = 0;;) {
    const std::size_t end = all.find("\r\n", at);
    file.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  ASSERT_GT(file.size(), 29u);
  EXPECT_EQ(file[1], " PAGINA 15: BASES NEGATIVAS Y DEDUCCIONES");
  for (int i = 2; i <= 27; ++i) EXPECT_EQ(file[static_cast<std::size_t>(i)], "") << i;
  EXPECT_EQ(file[28].substr(0, 18), review::F_ALFAMIN(text::cp850("  Doble imposición")));
  // The amount 8,000.00 at column 18 of the first line.
  EXPECT_EQ(file[29].substr(18, 13), amount("8,000.00"));
}

}  // namespace
