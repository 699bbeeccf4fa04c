/*
 * Tests that F_DATOSINI fills a WorkingSet from a company's stored sections. These cover the
 * balance and profit-and-loss arrays, the regime marks read from the "I3" text record, the
 * deduction flags and their summary, and the transparency shares from the "T1" list. It also
 * checks the defaults left for a company with nothing stored. Station opens every table of a
 * Folder and wraps the workspace in Sections, whose writers each test calls before load(). The
 * last test also runs refresh_tax_flags after each page store and compares it against a fresh
 * load.
 */
#include "store/working_set.h"

#include <gtest/gtest.h>

#include "core/cp850.h"
#include "store/sections.h"
#include "store/tables_fixture.h"

namespace {

using store::Sections;
using store::Values;
using store::WorkingSet;
using testing_tables::Folder;

// Given to Sections as its callback taking a double; it answers false every time.
bool no_wait(double) { return false; }

// db is declared before sec because sec is built from db, and members are built in declaration
// order.
struct Station {
  xbase::Workspace db;
  Sections sec{db, no_wait};
  WorkingSet ws;
  explicit Station(const Folder& f) { testing_tables::open_all(db, f); }
  void load(int company) { ASSERT_TRUE(store::F_DATOSINI(sec, db, ws, company)); }
  // A section of one record with the given values (1-based positions) set.
  void data(int company, const char* code, std::initializer_list<std::pair<int, double>> values) {
    // Every other value is zero, so writing a code again replaces all its earlier values; for
    // example {{29, 999.99}} sets v[28] and clears the rest.
    Values v(store::kDatosValues, 0.0);
    for (auto [k, x] : values) v[k - 1] = x;
    ASSERT_TRUE(sec.write_data(company, code, {v}));
  }
  // An "I3" first record with characters at the given positions.
  void i3(int company, std::initializer_list<std::pair<int, char>> marks) {
    // Position p goes to index p - 1, so {{1, '3'}} puts '3' in the first column.
    std::string line(store::kTextoWidth, ' ');
    for (auto [p, c] : marks) line[p - 1] = c;
    ASSERT_TRUE(sec.write_text(company, "I3", {line}));
  }
  // Each member line has "SOCIO " in columns 1 to 6, the share padded to 8 characters at indexes
  // 51 to 58, and the mark at index 60. All lines are written as the list section "T1".
  void t1(int company, std::initializer_list<std::pair<const char*, char>> members) {
    std::vector<std::string> lines;
    for (auto [share, mark] : members) {
      std::string line(store::kTextoWidth, ' ');
      line.replace(0, 6, "SOCIO ");
      line.replace(51, 8, text::pad(share, 8));
      line[60] = mark;
      lines.push_back(line);
    }
    ASSERT_TRUE(sec.write_list(company, "T1", lines));
  }
  bool flag(int k) const { return ws.M_REGDEDU[k - 1] == "+"; }
};

// M_TIPOTRAN is set to "1" first, so the " " checked afterwards shows that loading overwrites it.
// The current area is expected to be back on EMPRE.
TEST(WorkingSet, ACompanyWithoutSections) {
  Folder f;
  Station s(f);
  s.ws.M_TIPOTRAN = "1";
  s.load(5);
  EXPECT_EQ(s.ws.A_ACTI1, std::vector<double>(21, 0.0));
  EXPECT_EQ(s.ws.A_DIST2, std::vector<double>(13, 0.0));
  EXPECT_EQ(s.ws.M_REGTRIBU, "0");
  EXPECT_EQ(s.ws.M_REDUDIME, "0");
  EXPECT_EQ(s.ws.M_TIPOTRAN, " ");
  EXPECT_EQ(s.ws.M_NOIDTRAN, 100);
  for (int k = 1; k <= 9; ++k) EXPECT_FALSE(s.flag(k));
  EXPECT_EQ(s.db.current(), s.db.alias("EMPRE"));
}

// The four "B " records fill A_ACTI1, A_PASI1, A_ACTI2 and A_PASI2 in turn. From "PE", index 53
// still lands in A_RESU1, while values 55 to 67 fill the 13 slots of A_DIST1.
TEST(WorkingSet, BalanceAndProfitAndLossSlots) {
  Folder f;
  Station s(f);
  Values assets(21, 1.0), liabilities(33, 2.0), pe1(67, 3.0), pe2(67, 4.0);
  liabilities[9] = 1234.56;
  pe1[54] = 55;  // distribution slot 1 is value 55 (field 57)
  pe1[66] = 67;
  ASSERT_TRUE(s.sec.write_data(5, "B ", {assets, liabilities, Values(21, 5.0), Values(33, 6.0)}));
  ASSERT_TRUE(s.sec.write_data(5, "PE", {pe1, pe2}));
  s.data(5, "A2", {{29, 999.99}});
  s.load(5);
  EXPECT_EQ(s.ws.A_PASI1[9], 1234.56);
  EXPECT_EQ(s.ws.A_ACTI2[20], 5);
  EXPECT_EQ(s.ws.A_PASI2[32], 6);
  EXPECT_EQ(s.ws.A_RESU1[53], 3);
  EXPECT_EQ(s.ws.A_DIST1[0], 55);
  EXPECT_EQ(s.ws.A_DIST1[12], 67);
  EXPECT_EQ(s.ws.A_RESU2[0], 4);
  EXPECT_EQ(s.ws.M_BASETRAN, 999.99);
}

TEST(WorkingSet, ReducedRateClassByTheFirstRuleThatMatches) {
  struct Case { std::initializer_list<std::pair<int, char>> marks; const char* expected; };
  // Rule order, read from the cases: a '+' at 7 beats a '2' at 53, giving "0"; a '+' at 47 beats a
  // '+' at 4, giving "0". A '2' at 53 gives "5" even with a '+' at 4. A '1' at 53 gives "4", and a
  // '+' at 4 alone gives "1".
  const Case cases[] = {
      {{{7, '+'}, {53, '2'}}, "0"}, {{{47, '+'}, {4, '+'}}, "0"}, {{{53, '2'}, {4, '+'}}, "5"},
      {{{53, '1'}}, "4"},           {{{4, '+'}}, "1"},            {{{1, '3'}}, "0"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh Folder, so no I3 record carries over between cases.
    Folder f;
    Station s(f);
    s.i3(5, c.marks);
    s.load(5);
    EXPECT_EQ(s.ws.M_REDUDIME, c.expected);
  }
}

TEST(WorkingSet, RegimeAndMarksFromTheCharacteristics) {
  Folder f;
  Station s(f);
  // Positions 43 and 44 hold "02" and are read as the number 2 in M_TIPOCOOP.
  s.i3(5, {{1, '3'}, {2, '+'}, {3, '+'}, {43, '0'}, {44, '2'}, {45, '4'}, {46, '+'}});
  s.load(5);
  EXPECT_EQ(s.ws.M_REGTRIBU, "3");
  EXPECT_EQ(s.ws.M_REGGRUPO, "+");
  EXPECT_EQ(s.ws.M_REGCONJU, "+");
  EXPECT_EQ(s.ws.M_TIPOCOOP, 2);
  EXPECT_EQ(s.ws.M_TIPOTRAN, "4");
  EXPECT_EQ(s.ws.M_REGFUSIO, "+");
}

TEST(WorkingSet, LossesAloneGiveTheirFlagAndNoSummary) {
  Folder f;
  Station s(f);
  s.data(5, "D5", {{1, 5000}});
  s.load(5);
  EXPECT_TRUE(s.flag(1));
  for (int k = 2; k <= 9; ++k) EXPECT_FALSE(s.flag(k)) << k;
  EXPECT_EQ(s.ws.A_DEDUC, std::vector<double>(33, 0.0));

  // The same WorkingSet is loaded again; each load replaces the earlier results.
  s.i3(5, {{1, '4'}});
  s.load(5);
  EXPECT_FALSE(s.flag(1)) << "regime 4 takes no flag from D5";
  s.data(5, "A6", {{40, -10}});
  s.load(5);
  EXPECT_TRUE(s.flag(1)) << "a negative base sets it all the same";
}

TEST(WorkingSet, CreditFlagsAndSummary) {
  Folder f;
  Station s(f);
  s.data(5, "D1", {{1, 10}, {2, 20}, {8, 30}, {9, 40}, {34, 50}});
  s.data(5, "D4", {{3, 7}, {8, 1}, {22, 2}, {24, 99}});
  s.data(5, "D8", {{9, 5}, {23, -5}});  // value 9 and value 23 cancel: no flag from them
  s.data(5, "D7", {{12, 1}, {18, 2}, {44, 3}, {45, 4}, {48, 5}});
  s.load(5);
  EXPECT_TRUE(s.flag(2)) << "D7 exists";
  EXPECT_TRUE(s.flag(3));
  EXPECT_TRUE(s.flag(4));
  EXPECT_TRUE(s.flag(5));
  EXPECT_TRUE(s.flag(7));
  EXPECT_FALSE(s.flag(6));
  const auto& d = s.ws.A_DEDUC;
  EXPECT_EQ(d[0], 10);
  EXPECT_EQ(d[1], 50);
  EXPECT_EQ(d[2], 90);
  EXPECT_EQ(d[9], 99);
  EXPECT_EQ(d[12], 7) << "element 10 + k is D4 value k";
  EXPECT_EQ(d[17], 3);
  EXPECT_EQ(d[27], 3);
  EXPECT_EQ(d[31], 9);
  EXPECT_EQ(d[32], 3);
}

TEST(WorkingSet, AdjustmentTotalsSetTheirFlag) {
  Folder f;
  Station s(f);
  // Only A2's values 8 and 29 are set here, and neither counts toward flag 9.
  s.data(5, "A2", {{8, 100}, {29, 100}});  // value 8 and value 29 (k = 9, second sum) are left out
  s.load(5);
  EXPECT_FALSE(s.flag(9));
  s.data(5, "A3", {{2, 100}, {22, -100}});
  s.load(5);
  EXPECT_FALSE(s.flag(9)) << "the two sums cancel";
  s.data(5, "A1", {{3, 0.01}});
  s.load(5);
  // A single cent in A1 value 3 is enough to set flag 9.
  EXPECT_TRUE(s.flag(9));
}

TEST(WorkingSet, TransparencySharesOnlyUnderRegime3) {
  Folder f;
  Station s(f);
  // Only the 'R' and 'X' marks count. Under regime 3, M_NOIDTRAN = 100 - 60 - 30.1234 = 9.8766,
  // and the blank-marked 5.0000 is not subtracted.
  s.t1(5, {{" 60.0000", 'R'}, {" 30.1234", 'X'}, {"  5.0000", ' '}});
  s.load(5);
  EXPECT_EQ(s.ws.M_NOIDTRAN, 100);
  EXPECT_EQ(s.ws.M_RESITRAN, 0);
  s.i3(5, {{1, '3'}});
  s.load(5);
  EXPECT_EQ(s.ws.M_RESITRAN, 60);
  EXPECT_EQ(s.ws.M_NORETRAN, 30.1234);
  EXPECT_EQ(s.ws.M_NOIDTRAN, 9.8766);
}

TEST(WorkingSet, LoadingAnotherCompanyLeavesNothingOfTheFirst) {
  Folder f;
  Station s(f);
  // Company 1 has every kind of section filled, so loading company 2 must clear each one.
  ASSERT_TRUE(s.sec.write_data(1, "B ", {Values(21, 1.0), Values(33, 1.0), Values(21, 1.0), Values(33, 1.0)}));
  ASSERT_TRUE(s.sec.write_data(1, "PE", {Values(67, 1.0), Values(67, 1.0)}));
  s.data(1, "A2", {{29, 5}});
  s.data(1, "D1", {{2, 5}});
  s.data(1, "D6", {{15, 5}});
  s.i3(1, {{1, '3'}, {2, '+'}, {3, '+'}, {4, '+'}, {44, '1'}, {45, '2'}, {46, '+'}});
  s.t1(1, {{" 50.0000", 'R'}});
  s.load(1);
  EXPECT_EQ(s.ws.M_RESERCAN, "+");
  s.load(2);
  // The expected state is a default WorkingSet whose M_TIPOTRAN is " ", the value a load gives.
  WorkingSet empty;
  empty.M_TIPOTRAN = " ";
  EXPECT_EQ(s.ws.A_ACTI1, empty.A_ACTI1);
  EXPECT_EQ(s.ws.A_PASI2, empty.A_PASI2);
  EXPECT_EQ(s.ws.A_RESU1, empty.A_RESU1);
  EXPECT_EQ(s.ws.A_DIST2, empty.A_DIST2);
  EXPECT_EQ(s.ws.A_DEDUC, empty.A_DEDUC);
  EXPECT_EQ(s.ws.M_BASETRAN, 0);
  // Each field is one character, so the string reads field by field: regime "0", two blanks, class
  // "0", then three blanks.
  EXPECT_EQ(s.ws.M_REGTRIBU + s.ws.M_REGGRUPO + s.ws.M_REGCONJU + s.ws.M_REDUDIME + s.ws.M_TIPOTRAN +
                s.ws.M_REGFUSIO + s.ws.M_RESERCAN,
            "0  0   ");
  EXPECT_EQ(s.ws.M_TIPOCOOP, 0);
  EXPECT_EQ(s.ws.M_RESITRAN, 0);
  EXPECT_EQ(s.ws.M_NOIDTRAN, 100);
  for (int k = 1; k <= 9; ++k) EXPECT_FALSE(s.flag(k));
}

}  // namespace

namespace {

// The flags as one string: M_REGDEDU1 to 9, then M_REGDEDUB and M_RESERCAN ("+" or ".").
std::string flags(const WorkingSet& ws) {
  std::string out;
  for (const std::string& f : ws.M_REGDEDU) out += f == "+" ? '+' : '.';
  out += ws.M_REGDEDUB == "+" ? '+' : '.';
  out += ws.M_RESERCAN == "+" ? '+' : '.';
  return out;
}

TEST(WorkingSet, FlagsFollowEveryStoreOfAPage) {
  Folder f;
  Station s(f);
  s.load(7);
  // Each step stores one page as a screen would and derives the flags again, as every store of a
  // credit or adjustment page does; the flags are those a fresh load gives.
  struct Step {
    const char* code;
    std::initializer_list<std::pair<int, double>> values;
    const char* flags;  // 1 to 9, B, reserve
  };
  // The steps run in order on company 7, and each store of a code replaces its earlier values. So
  // the second "A6" drops value 29, which removes flag 8 and the "B" flag while setting flag 1.
  const Step steps[] = {
      {"D4", {{3, 500.00}}, "...+......."},       // own-limit credits: flag 4
      {"D4", {}, "..........."},                  // its data gone: cleared
      {"A6", {{29, 100.00}}, ".......+.+."},      // a capped reduction: flag 8 and page "2B"
      {"A6", {{40, -10.00}}, "+.........."},      // a negative base: flag 1; the reduction gone
      {"A1", {{3, 10.00}, {23, 10.00}}, "+.......+.."},  // adjustment totals: flag 9
      {"D6", {{15, 1.00}}, "+.......+.+"},        // the reserve
      {"A1", {}, "+.........+"},
  };
  for (const Step& step : steps) {
    s.data(7, step.code, step.values);
    store::refresh_tax_flags(s.sec, s.ws, 7);
    EXPECT_EQ(flags(s.ws), step.flags) << step.code;
    // A new WorkingSet keeps anything refresh_tax_flags left behind from hiding a difference.
    WorkingSet fresh;
    ASSERT_TRUE(store::F_DATOSINI(s.sec, s.db, fresh, 7));
    EXPECT_EQ(flags(fresh), step.flags) << step.code << " on loading";
  }
}

}  // namespace
