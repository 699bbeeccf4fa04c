// Indexes whose equal keys stand out of record order, as other programs leave them: every
// record is reached once, key changes find their old entry, and the check accepts them.
// The index files are written byte by byte here, as another program would have left them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/cp850.h"
#include "crafted_index.h"
#include "folder.h"
#include "store/xbase/table.h"

namespace {

using xbase::Table;
using xbase_test::Folder;
using xbase_test::Item;
using xbase_test::table_with_index;
using xbase_test::walk;

xbase::Status change(Table& t, std::uint32_t recno, char key) {
  if (xbase::Status s = t.go_to(recno); !s) return s;
  if (!t.lock_record()) return xbase::Status::fail("no lock");
  if (xbase::Status s = t.put("K", std::string(1, key)); !s) return s;
  return t.unlock();
}

TEST(EqualKeys, TwoRecordsOutOfOrder) {
  Folder dir;
  // Record 1 was "B" and record 2 "A"; another program changed record 1 to "A" and put it
  // after the equal key already there: ("A",2), ("A",1).
  auto t = table_with_index(dir, "AA", {{'A', 2}, {'A', 1}}, 4);
  EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{2, 1}));
  EXPECT_EQ(walk(*t, false), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_TRUE(t->check_indexes().ok()) << t->check_indexes().error();
  // Our change of record 1 to "C" takes ("A",1) out.
  ASSERT_TRUE(change(*t, 1, 'C').ok());
  EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{2, 1}));
  ASSERT_TRUE(t->seek("A").ok());
  EXPECT_EQ(t->recno(), 2u);
  ASSERT_TRUE(t->skip().ok());
  EXPECT_EQ(t->recno(), 1u);
  EXPECT_EQ(t->get("K").text(), "C");
  EXPECT_TRUE(t->check_indexes().ok()) << t->check_indexes().error();
}

// Runs of equal keys spread over many pages of four items, in no record order, then key
// changes and deletions, each checked against a model of the index: keys in order, and a
// changed record after the equal keys already there.
TEST(EqualKeys, LongRunsOverSeveralPages) {
  Folder dir;
  // 60 records: keys cycle A, B, B, B, C (so 12 A, 36 B, 12 C); the index lists each run in a
  // shuffled record order.
  std::string keys;
  for (int r = 0; r < 60; ++r) keys.push_back("ABBBC"[r % 5]);
  std::map<char, std::vector<std::uint32_t>> model;
  for (std::uint32_t r = 1; r <= 60; ++r) model[keys[r - 1]].push_back(r);
  std::mt19937 rng(7);
  for (auto& [k, run] : model) std::shuffle(run.begin(), run.end(), rng);
  std::vector<Item> items;
  for (auto& [k, run] : model)
    for (std::uint32_t r : run) items.push_back({k, r});
  // 60 items in pages of at most 4: 12 leaves of 4 with 11 items between them, and so on
  // upwards, three levels in all; the run of B crosses 8 leaves and the pages above them.
  auto t = table_with_index(dir, keys, items, 4);
  std::vector<bool> deleted(61, false);
  auto expected = [&](bool forward) {
    std::vector<std::uint32_t> out;
    for (auto& [k, run] : model)
      for (std::uint32_t r : run)
        if (!deleted[r]) out.push_back(r);
    if (!forward) std::reverse(out.begin(), out.end());
    return out;
  };
  auto check = [&](const std::string& when) {
    EXPECT_EQ(walk(*t), expected(true)) << when;
    EXPECT_EQ(walk(*t, false), expected(false)) << when;
    for (const char k : std::string("ABCD")) {
      ASSERT_TRUE(t->seek(std::string(1, k)).ok());
      std::uint32_t first = 0;
      for (std::uint32_t r : model[k])
        if (!deleted[r]) { first = r; break; }
      EXPECT_EQ(t->found(), first != 0) << when << " seek " << k;
      if (first != 0) {
        EXPECT_EQ(t->recno(), first) << when << " seek " << k;
      }
    }
    xbase::Status s = t->check_indexes();
    EXPECT_TRUE(s.ok()) << when << ": " << s.error();
  };
  check("as crafted");
  for (int step = 0; step < 120; ++step) {
    const std::uint32_t r = 1 + rng() % 60;
    if (step % 4 == 3) {
      ASSERT_TRUE(t->go_to(r).ok());
      ASSERT_TRUE(t->lock_record());
      ASSERT_TRUE((deleted[r] ? t->recall() : t->mark_deleted()).ok());
      ASSERT_TRUE(t->unlock().ok());
      deleted[r] = !deleted[r];
    } else {
      const char to = "ABCD"[rng() % 4];
      ASSERT_TRUE(t->go_to(r).ok());
      const char from = t->get("K").text()[0];
      ASSERT_TRUE(change(*t, r, to).ok()) << "step " << step;
      if (from != to) {
        auto& run = model[from];
        run.erase(std::find(run.begin(), run.end(), r));
        model[to].push_back(r);
      }
    }
    if (step % 10 == 9) check("after step " + std::to_string(step));
  }
}

// A key change whose old entry is not in the index: a damaged index, never a silent success.
TEST(EqualKeys, AnEntryNotFoundIsDamage) {
  Folder dir;
  auto t = table_with_index(dir, "AAB", {{'A', 2}, {'B', 3}}, 4);
  xbase::Status s = change(*t, 1, 'C');
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.file(), dir / "T.NTX");
  EXPECT_NE(s.reason().find(text::cp850("dañado")), std::string::npos) << s.error();
}

}  // namespace
