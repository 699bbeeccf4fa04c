// The index: seeks, order, keys, and the tree staying sound through many updates.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "crafted_index.h"
#include "folder.h"
#include "store/xbase/ntx.h"
#include "store/xbase/table.h"

namespace {

using xbase::Table;
using xbase_test::Folder;

class Sections : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir / "DATOS.DBF";
    ASSERT_TRUE(Table::create(path, xbase_test::section_fields()).ok());
    t = xbase_test::open_table(path);
    // Company 70 before company 7, and section "B " of company 7 twice.
    xbase_test::add_section(*t, 70, "B ", 1);
    xbase_test::add_section(*t, 7, "PE", 2);
    xbase_test::add_section(*t, 7, "B ", 3);
    xbase_test::add_section(*t, 12, "PE", 4);
    xbase_test::add_section(*t, 7, "B ", 5);
    ASSERT_TRUE(t->create_index(dir / "DATOS.NDX", "str(EMPRESA)+APARTADO").ok());
  }
  Folder dir;
  std::string path;
  std::unique_ptr<Table> t;
};

TEST_F(Sections, SeeksAnExactPrefixAndNeverStopsOnAGreaterKey) {
  struct Case { std::string key; bool found; double first; };
  const Case cases[] = {
      {"  7B ", true, 3},  // equal keys in record order: record 3 before record 5
      {"  7", true, 3},    // the company part alone lands on the company's first section
      {"  7PE", true, 2},
      {" 70", true, 1},
      {"  8", false, 0},   // nothing there: end of file, not company 12
      {"999", false, 0},
      {"  7X", false, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(t->seek(c.key).ok());
    EXPECT_EQ(t->found(), c.found) << '"' << c.key << '"';
    EXPECT_EQ(t->eof(), !c.found) << '"' << c.key << '"';
    EXPECT_EQ(t->get(3).number(), c.first) << '"' << c.key << '"';
  }
}

TEST_F(Sections, SkipsInKeyOrderAndStopsAtBothEnds) {
  EXPECT_EQ(xbase_test::column(*t, "IMPORTE1"), (std::vector<double>{3, 5, 2, 4, 1}));
  ASSERT_TRUE(t->go_bottom().ok());
  EXPECT_EQ(t->get(3).number(), 1);
  ASSERT_TRUE(t->skip(-2).ok());
  EXPECT_EQ(t->get(3).number(), 2);
  ASSERT_TRUE(t->skip(-10).ok());
  EXPECT_TRUE(t->bof());
  EXPECT_EQ(t->recno(), 3u);
  ASSERT_TRUE(t->skip(10).ok());
  EXPECT_TRUE(t->eof());
  EXPECT_EQ(t->recno(), 6u);
  EXPECT_EQ(t->get("APARTADO").text(), "  ");
  ASSERT_TRUE(t->skip(-1).ok());
  EXPECT_EQ(t->get(3).number(), 1);
}

TEST_F(Sections, HidesDeletedRecordsOnlyWhileTheSwitchIsOn) {
  ASSERT_TRUE(t->seek("  7B ").ok());
  ASSERT_TRUE(t->lock_record());
  ASSERT_TRUE(t->mark_deleted().ok());
  ASSERT_TRUE(t->unlock().ok());
  ASSERT_TRUE(t->seek("  7B ").ok());
  EXPECT_EQ(t->recno(), 5u);
  EXPECT_EQ(xbase_test::column(*t, "IMPORTE1"), (std::vector<double>{5, 2, 4, 1}));
  t->set_hide_deleted(false);
  ASSERT_TRUE(t->seek("  7B ").ok());
  EXPECT_EQ(t->recno(), 3u);
  EXPECT_TRUE(t->deleted());
}

TEST_F(Sections, KeepsTheIndexUpToDateWhenKeyFieldsChange) {
  ASSERT_TRUE(t->seek(" 70").ok());
  ASSERT_TRUE(t->lock_record());
  ASSERT_TRUE(t->put("EMPRESA", 6).ok());
  ASSERT_TRUE(t->unlock().ok());
  ASSERT_TRUE(t->seek(" 70").ok());
  EXPECT_FALSE(t->found());
  ASSERT_TRUE(t->seek("  6B ").ok());
  EXPECT_EQ(t->recno(), 1u);
  EXPECT_TRUE(t->check_indexes().ok());
}

TEST(Index, NumericKeysSortAsNumbersAndAreStoredAsText) {
  Folder dir;
  std::string path = dir / "EMPRE.DBF";
  ASSERT_TRUE(Table::create(path, {{"NUMERO", 'N', 5, 1}}).ok());
  auto t = xbase_test::open_table(path);
  for (double n : {12.0, -3.5, 7.0, -12.0, 0.0, 998.0}) {
    ASSERT_TRUE(t->append_blank().ok());
    ASSERT_TRUE(t->put(1, n).ok());
  }
  ASSERT_TRUE(t->unlock().ok());
  ASSERT_TRUE(t->create_index(dir / "EMPRE.NDX", "NUMERO").ok());
  EXPECT_EQ(xbase_test::column(*t, "NUMERO"), (std::vector<double>{-12, -3.5, 0, 7, 12, 998}));
  ASSERT_TRUE(t->seek(7.0).ok());
  EXPECT_TRUE(t->found());
  EXPECT_EQ(t->recno(), 3u);
  ASSERT_TRUE(t->seek(8.0).ok());
  EXPECT_TRUE(t->eof());
  EXPECT_FALSE(t->seek(std::string("7")).ok()) << "a numeric index is sought with a number";
  auto layout = xbase::parse_header(xbase::make_header({{"NUMERO", 'N', 5, 1}}, 0), 100, "x");
  auto key = xbase::KeyExpr::parse("numero", *layout);
  ASSERT_TRUE(key.ok());
  EXPECT_EQ(key->number_key(7), "007.0");
  EXPECT_EQ(key->number_key(-12), ",+*.,");  // each digit d as ',' - d
}

TEST(Index, RefusesKeyExpressionsItCannotEvaluate) {
  auto layout = xbase::parse_header(xbase::make_header(xbase_test::section_fields(), 0), 1000, "x");
  ASSERT_TRUE(layout.ok());
  for (const char* ok : {"str(EMPRESA)+APARTADO", "APARTADO+str(EMPRESA,3)", "STR( empresa , 3 ) + apartado"}) {
    auto k = xbase::KeyExpr::parse(ok, *layout);
    ASSERT_TRUE(k.ok()) << ok << ": " << k.error();
    EXPECT_EQ(k->size(), 5) << ok;
  }
  for (const char* bad : {"", "EMPRESA+APARTADO", "upper(APARTADO)", "str(APARTADO)", "NOEXISTE",
                          "APARTADO+", "str(EMPRESA,3", "APARTADO APARTADO"})
    EXPECT_FALSE(xbase::KeyExpr::parse(bad, *layout).ok()) << bad;
}

TEST(Index, WritesTheNtxHeaderAndPageLayout) {
  Folder dir;
  std::string path = dir / "D.DBF";
  ASSERT_TRUE(Table::create(path, xbase_test::section_fields()).ok());
  auto t = xbase_test::open_table(path);
  xbase_test::add_section(*t, 7, "B ");
  ASSERT_TRUE(t->create_index(dir / "D.NDX", "str(EMPRESA)+APARTADO").ok());
  std::ifstream in(dir / "D.NDX", std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](int at) { return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8; };
  ASSERT_EQ(b.size(), 2048u);
  EXPECT_EQ(u16(0), 6);       // signature
  EXPECT_EQ(u16(4), 1024);    // root page
  EXPECT_EQ(u16(12), 13);     // item size
  EXPECT_EQ(u16(14), 5);      // key size
  EXPECT_EQ(u16(18), 66);     // items per page
  EXPECT_EQ(u16(20), 33);
  EXPECT_EQ(b.substr(22, 22), std::string("str(EMPRESA)+APARTADO\0", 22));
  EXPECT_EQ(u16(1024), 1);    // one item in the root
  int item = u16(1026);
  EXPECT_EQ(b.substr(1024 + item, 13), std::string("\0\0\0\0\1\0\0\0  7B ", 13));
}

// Random appends, key changes and deletions, checked against a plain model: keys in order,
// and a new entry after the equal keys already there (as other programs place it). The tree
// must stay in order and balanced through splits, borrowing and merging.
TEST(Index, StaysInStepWithItsTableThroughManyUpdates) {
  Folder dir;
  std::string path = dir / "D.DBF";
  ASSERT_TRUE(Table::create(path, xbase_test::section_fields(1)).ok());
  auto t = xbase_test::open_table(path);
  ASSERT_TRUE(t->create_index(dir / "D.NDX", "APARTADO+str(EMPRESA,3)").ok());
  std::mt19937 rng(22);
  std::map<std::string, std::vector<std::uint32_t>> model;
  std::vector<std::string> key_of(1, "");
  auto key = [](int company, const std::string& code) {
    std::string c = std::to_string(company);
    return code + std::string(3 - c.size(), ' ') + c;
  };
  for (int step = 0; step < 3000; ++step) {
    int company = static_cast<int>(rng() % 200);
    std::string code{static_cast<char>('A' + rng() % 3), static_cast<char>('0' + rng() % 3)};
    if (key_of.size() < 20 || rng() % 3 == 0) {
      xbase_test::add_section(*t, company, code);
      key_of.push_back(key(company, code));
      model[key_of.back()].push_back(static_cast<std::uint32_t>(key_of.size() - 1));
    } else {
      std::uint32_t r = 1 + rng() % (key_of.size() - 1);
      ASSERT_TRUE(t->go_to(r).ok());
      ASSERT_TRUE(t->lock_record());
      ASSERT_TRUE(t->put("EMPRESA", company).ok());
      ASSERT_TRUE(t->put("APARTADO", code).ok());
      ASSERT_TRUE(t->unlock().ok());
      if (key(company, code) == key_of[r]) continue;  // an unchanged key keeps its entry
      auto& run = model[key_of[r]];
      run.erase(std::find(run.begin(), run.end(), r));
      key_of[r] = key(company, code);
      model[key_of[r]].push_back(r);
    }
  }
  ASSERT_TRUE(t->check_indexes().ok()) << t->check_indexes().error();
  std::vector<std::uint32_t> order, expected;
  ASSERT_TRUE(t->go_top().ok());
  while (!t->eof()) {
    order.push_back(t->recno());
    ASSERT_TRUE(t->skip().ok());
  }
  for (auto& [k, run] : model) expected.insert(expected.end(), run.begin(), run.end());
  EXPECT_EQ(order, expected);
}

// Pages of at most four items: leaves [A B C] and [E F G] under [D]. H fills the right leaf;
// I overflows it, and the left leaf has room: D goes down to it, E up, and no page is added
// (header and three pages: 4096 bytes). J overflows the right leaf [F G H I] again with the
// left one full: it splits into [F G] and [I J], H going up beside E, and one page is added.
// Record n holds the n-th letter; "0", the eleventh record, sorts before them all.
TEST(Index, AFullPageHandsAnItemToANeighbourWithRoomBeforeItSplits) {
  xbase_test::Folder dir;
  auto t = xbase_test::table_with_index(dir, "ABCDEFG",
                                        {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 4}, {'E', 5}, {'F', 6}, {'G', 7}}, 4);
  ASSERT_EQ(std::filesystem::file_size(dir / "T.NTX"), 4096u);
  auto add = [&](char k) {
    auto added = t->append_blank();
    ASSERT_TRUE(added.ok() && *added) << added.error();
    ASSERT_TRUE(t->put("K", std::string(1, k)).ok());
    xbase::Status released = t->unlock();
    ASSERT_TRUE(released.ok()) << released.error();
  };
  add('H');
  add('I');
  EXPECT_EQ(std::filesystem::file_size(dir / "T.NTX"), 4096u);
  EXPECT_EQ(xbase_test::walk(*t), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(t->check_indexes().ok());
  add('J');
  EXPECT_EQ(std::filesystem::file_size(dir / "T.NTX"), 5120u);
  EXPECT_EQ(xbase_test::walk(*t), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(xbase_test::walk(*t, false), (std::vector<std::uint32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  xbase::Status s = t->check_indexes();
  EXPECT_TRUE(s.ok()) << s.error();
  // Through the right neighbour: "0" overflows the left leaf [A B C D] (the root is now
  // [E H]); the middle leaf [F G] has room: E goes down to its front, D up, no page added.
  add('0');
  EXPECT_EQ(std::filesystem::file_size(dir / "T.NTX"), 5120u);
  EXPECT_EQ(xbase_test::walk(*t), (std::vector<std::uint32_t>{11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  s = t->check_indexes();
  EXPECT_TRUE(s.ok()) << s.error();
}

}  // namespace
