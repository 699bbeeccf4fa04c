#include "tax/credits.h"

#include <gtest/gtest.h>

#include <set>

#include "store/working_set.h"

namespace {

using tax::Slots;

Slots record(std::initializer_list<std::pair<int, double>> set) {
  Slots s(70, 0.0);
  for (auto [k, x] : set) s[k - 1] = x;
  return s;
}

const tax::CreditScreen& screen(const char* section, int block, bool cooperative = false) {
  for (const tax::CreditScreen& s : tax::credit_screens(cooperative))
    if (s.section == section && s.block == block) return s;
  ADD_FAILURE() << section;
  return tax::credit_screens(cooperative).front();
}

TEST(CreditPages, ElevenScreensInTheirOrderEachSlotOnce) {
  std::string order;
  for (const tax::CreditScreen& s : tax::credit_screens(false)) order += s.section + " ";
  EXPECT_EQ(order, "D5 D1 D1 D2 D2 D2 D3 D7 D8 D4 D6 ");
  // No slot is typed on two screens of one section, nor twice on one screen, and no two fields
  // share a place.
  for (bool coop : {false, true}) {
    std::set<std::pair<std::string, int>> slots;
    std::set<std::pair<int, int>> places;
    std::string section;
    for (const tax::CreditScreen& s : tax::credit_screens(coop)) {
      places.clear();
      for (const tax::CreditField& f : s.fields) {
        EXPECT_TRUE(slots.insert({s.section, f.slot}).second) << s.section << " slot " << f.slot;
        EXPECT_TRUE(places.insert({f.row, f.col}).second) << s.section << " row " << f.row;
        EXPECT_LE(f.col + (f.percent ? 5 : 12), 79) << s.section << " slot " << f.slot;
      }
    }
  }
}

TEST(CreditPages, LossesTotalIsWhatTheFinalAdjustmentPageTakes) {
  // Slots 1 = 5,000.00 and 23 = 1,000.00: the total 6,000.00 in slot 29 (value 29 is field 31,
  // the offset available on page "A6"). A negative line is nothing pending: -300.00 counts 0.
  Slots s = record({{1, 5000.00}, {23, 1000.00}, {5, -300.00}});
  tax::F_DEDUC_totals(screen("D5", 0), s, false);
  EXPECT_DOUBLE_EQ(s[28], 6000.00);
  // A cooperative's negative gross tax: slots 1 to 20, total in slot 30.
  Slots c = record({{1, 700.00}, {20, 300.00}});
  tax::F_DEDUC_totals(screen("D5", 1, true), c, true);
  EXPECT_DOUBLE_EQ(c[29], 1000.00);
}

TEST(CreditPages, EightyPerCentOfTheThirdScreenOfTheSecondPage) {
  // 1,000.00 - cents(1,000.00 x 0.20) = 800.00; 333.33 - cents(66.666) = 333.33 - 66.67 = 266.66.
  Slots s = record({{54, 1000.00}, {55, 333.33}, {56, -50.00}});
  const tax::CreditScreen& third = screen("D2", 6);
  tax::F_DEDUC_totals(third, s, false);
  EXPECT_DOUBLE_EQ(s[62], 800.00);
  EXPECT_DOUBLE_EQ(s[63], 266.66);
  EXPECT_DOUBLE_EQ(s[64], 0.00);
  // The totals shown on row 16: 1,333.33 typed (the negative line counts 0) and 1,066.66.
  EXPECT_DOUBLE_EQ(tax::shown_value(third.shown[0], s, {}), 1333.33);
  EXPECT_DOUBLE_EQ(tax::shown_value(third.shown[1], s, {}), 1066.66);
}

TEST(CreditPages, SecondPageShowsTheSecondGroupOfTheFirst) {
  // A_DEDUC slot 3 (the second group of "D1") 2,000.00 on row 5; the credits 1 + 51 =
  // 100.00 + 50.00 on row 20 and 2,150.00 on row 21.
  std::vector<double> deduc(33, 0.0);
  deduc[2] = 2000.00;
  Slots s = record({{1, 100.00}, {51, 50.00}});
  const tax::CreditScreen& first = screen("D2", 4);
  std::vector<double> shown;
  for (const auto& v : first.shown) shown.push_back(tax::shown_value(v, s, deduc));
  EXPECT_EQ(shown, (std::vector<double>{2000.00, 150.00, 2150.00}));
}

// The credits summary from stored pages, as the loader and every store of a page derive it.
struct SummaryCase {
  const char* what;
  std::vector<std::pair<std::string, Slots>> pages;  // stored pages, by section
  std::vector<std::pair<int, double>> deduc;  // A_DEDUC slots expected (the others 0)
};

Slots stored(std::initializer_list<std::pair<int, double>> set) { return record(set); }

store::TaxPages pages_of(const std::vector<std::pair<std::string, Slots>>& stored_pages) {
  store::TaxPages p;
  std::pair<const char*, store::TaxPages::Page*> named[] = {
      {"D1", &p.D1}, {"D2", &p.D2}, {"D3", &p.D3}, {"D4", &p.D4}, {"D5", &p.D5}, {"D6", &p.D6}, {"D7", &p.D7},
      {"D8", &p.D8}, {"A1", &p.A1}, {"A2", &p.A2}, {"A3", &p.A3}, {"A4", &p.A4}, {"A5", &p.A5}, {"A6", &p.A6}};
  for (auto [code, page] : named) {
    page->v.assign(70, 0.0);
    for (const auto& [c, v] : stored_pages)
      if (c == code) *page = {true, v};
  }
  return p;
}

TEST(CreditSummary, FromThePagesWithNegativeLinesAsNothing) {
  const std::vector<SummaryCase> cases = {
      // "D1": slot 1 alone; 2..8 = 300.00 + 200.00; 9..34 = 1,000.00 (the -400.00 counts 0).
      {"first groups", {{"D1", stored({{1, 50.00}, {2, 300.00}, {8, 200.00}, {9, 1000.00}, {34, -400.00}})}},
       {{1, 50.00}, {2, 500.00}, {3, 1000.00}}},
      // "D4": slots 1..7 one each into 11..17, 8..22 (10.00 + 20.00 + 30.00) together into 18;
      // slot 24 into 10.
      {"own limits", {{"D4", stored({{1, 1.00}, {6, 6.00}, {7, 7.00}, {8, 10.00}, {21, 20.00}, {22, 30.00}, {24, 99.00}})}},
       {{10, 99.00}, {11, 1.00}, {16, 6.00}, {17, 7.00}, {18, 60.00}}},
      // "D2": 63..70 (800.00) into 5, 1..51 (100.00 + 50.00) into 6, 53 into 7.
      {"second page", {{"D2", stored({{1, 100.00}, {51, 50.00}, {53, 5.00}, {54, 1000.00}, {63, 800.00}})}},
       {{5, 800.00}, {6, 150.00}, {7, 5.00}}},
      // "D3" into 8 and 24; "D7" 12..18 into 28, 45..48 into 32, 44 into 33; "D8" 15..22 into
      // 29, 23..26 into 30, 13 + 14 into 31.
      {"unlimited and double taxation",
       {{"D3", stored({{1, 10.00}, {12, 2.00}, {14, 3.00}, {27, 4.00}})},
        {"D7", stored({{12, 1.50}, {18, 2.50}, {44, 9.00}, {45, 1.00}, {48, 1.00}})},
        {"D8", stored({{1, 1.00}, {15, 5.00}, {22, 5.00}, {23, 7.00}, {13, 1.00}, {14, 2.00}})}},
       {{8, 12.00}, {24, 7.00}, {28, 4.00}, {32, 2.00}, {33, 9.00}, {29, 10.00}, {30, 7.00}, {31, 3.00}}},
      // Losses alone set only flag 1, and the summary is built only for a credit page.
      {"losses alone", {{"D1", stored({{1, 50.00}})}, {"D5", stored({{1, 900.00}})}}, {}},
  };
  for (const SummaryCase& c : cases) {
    store::WorkingSet ws;
    store::derive_tax_flags(pages_of(c.pages), ws);
    std::vector<double> expected(33, 0.0);
    for (auto [k, x] : c.deduc) expected[k - 1] = x;
    EXPECT_EQ(ws.A_DEDUC, expected) << c.what;
  }
}

}  // namespace
