// Indexes left behind by another program's work: an entry whose record's key was changed
// without the index, and free pages that still show the count they had in the tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/cp850.h"
#include "crafted_index.h"
#include "folder.h"
#include "store/xbase/table.h"

namespace {

using xbase::Table;
using xbase_test::craft_index;
using xbase_test::Folder;
using xbase_test::Item;
using xbase_test::table_with_index;

struct Walked {
  std::vector<std::uint32_t> records;
  xbase::Status status;
};

// A walk from one end, cut off after 50 steps whatever happens.
Walked bounded_walk(Table& t, bool forward) {
  Walked w;
  w.status = forward ? t.go_top() : t.go_bottom();
  for (int steps = 0; w.status && !t.eof() && !t.bof() && steps < 50; ++steps) {
    w.records.push_back(t.recno());
    w.status = t.skip(forward ? 1 : -1);
  }
  return w;
}

bool names_restore(const xbase::Status& s) {
  return s.reason().find(text::cp850("hay que restaurar los índices")) != std::string::npos;
}

// The index was made when the records held A B C D E; another program then changed record 3
// with the index closed. Pages of at most two items: leaves [A1 B2] and [D4 E5] under [C3].
// The walk stops at the entry (C,3) whose record no longer has C, with the damage named, and
// each record it visited it visited once.
TEST(StaleIndex, AWalkEndsAtTheChangedRecordAndNamesTheDamage) {
  struct Case {
    const char* keys;  // the records as they are now
    bool third_deleted;
    bool forward;
    std::vector<std::uint32_t> visited;
  };
  const std::vector<Case> cases = {
      {"ABADE", false, true, {1, 2}},   // a smaller key: the next greater key lay behind
      {"ABZDE", false, true, {1, 2}},   // a greater key: the rest would have been skipped
      {"ABADE", false, false, {5, 4}},  // the same, walked from the bottom
      {"ABZDE", true, true, {1, 2}},    // a hidden record is passed over only when it agrees
      {"ZBCDE", false, true, {}},       // the very first entry
  };
  const std::vector<Item> items = {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 4}, {'E', 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.forward ? " forward" : " backward"));
    Folder dir;
    auto t = table_with_index(dir, c.keys, items, 2);
    if (c.third_deleted) {
      const std::uint32_t changed = c.keys[0] == 'Z' ? 1 : 3;
      ASSERT_TRUE(t->go_to(changed).ok());
      ASSERT_TRUE(t->lock_record());
      ASSERT_TRUE(t->mark_deleted().ok());
      ASSERT_TRUE(t->unlock().ok());
    }
    const Walked w = bounded_walk(*t, c.forward);
    EXPECT_EQ(w.records, c.visited);
    EXPECT_EQ(std::set<std::uint32_t>(w.records.begin(), w.records.end()).size(), w.records.size());
    ASSERT_FALSE(w.status.ok());
    EXPECT_EQ(w.status.file(), dir / "T.NTX");
    EXPECT_TRUE(names_restore(w.status)) << w.status.error();
    // The full check finds the same entry; rebuilding the index cures it.
    xbase::Status checked = t->check_indexes();
    EXPECT_FALSE(checked.ok());
    EXPECT_TRUE(names_restore(checked)) << checked.error();
    ASSERT_TRUE(t->reindex().ok());
    EXPECT_EQ(bounded_walk(*t, true).status.ok(), true);
  }
}

TEST(StaleIndex, ASeekLandingOnTheChangedRecordNamesTheDamage) {
  Folder dir;
  auto t = table_with_index(dir, "ABADE", {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 4}, {'E', 5}}, 2);
  ASSERT_TRUE(t->seek("B").ok());
  EXPECT_EQ(t->recno(), 2u);
  xbase::Status s = t->seek("C");
  EXPECT_FALSE(s.ok());
  EXPECT_TRUE(names_restore(s)) << s.error();
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned get16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t get32(const std::string& b, std::size_t at) {
  return get16(b, at) | (static_cast<std::uint32_t>(get16(b, at + 2)) << 16);
}

// An index on K of A1 B2 C3 D4 in one page (at 1024) of at most four items, and a free page
// at 2048 left as another program leaves one: the first in the free list, its count still 4
// and its old items in it, the first item's child link 0 (the end of the list).
std::unique_ptr<Table> with_used_free_page(const Folder& dir) {
  auto t = table_with_index(dir, "ABCD", {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 4}}, 4);
  t->close_indexes();
  std::string file = read_file(dir / "T.NTX");
  EXPECT_EQ(file.size(), 2048u);
  std::string freed = file.substr(1024, 1024);  // the same layout: count 4, items A1 .. D4
  xbase_test::put32(freed, get16(freed, 2), 0);  // first item's child: end of the list
  file += freed;
  xbase_test::put32(file, 8, 2048);
  std::ofstream(dir / "T.NTX", std::ios::binary | std::ios::trunc) << file;
  EXPECT_TRUE(t->attach_index(dir / "T.NTX").ok());
  return t;
}

TEST(FreePages, APageOnTheFreeListIsReusedWhateverItsCount) {
  Folder dir;
  auto t = with_used_free_page(dir);
  // The new record's entry, put in at its release, makes five items in the full page: it
  // splits, the right half going to the free page at 2048 and the new root to the end of the
  // file (3072), so the file ends at 4096. Without the reuse the two would take 3072 and 4096
  // (size 5120).
  auto added = t->append_blank();
  ASSERT_TRUE(added.ok() && *added) << added.error();
  ASSERT_TRUE(t->put("K", std::string("E")).ok());
  xbase::Status released = t->unlock();
  ASSERT_TRUE(released.ok()) << released.error();
  EXPECT_EQ(std::filesystem::file_size(dir / "T.NTX"), 4096u);
  EXPECT_EQ(xbase_test::walk(*t), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  xbase::Status s = t->check_indexes();
  EXPECT_TRUE(s.ok()) << s.error();
}

TEST(FreePages, TheCheckAcceptsSuchAPageAndLeavesItClean) {
  Folder dir;
  auto t = with_used_free_page(dir);
  xbase::Status s = t->check_indexes();
  ASSERT_TRUE(s.ok()) << s.error();
  // Vouched for, with the free page now empty and still chained to the end of the list.
  const std::string file = read_file(dir / "T.NTX");
  EXPECT_EQ(get32(file, 8), 2048u);
  EXPECT_EQ(get16(file, 2048), 0u);
  EXPECT_EQ(get32(file, 2048 + get16(file, 2048 + 2)), 0u);
  EXPECT_TRUE(t->check_indexes().ok());
  EXPECT_EQ(xbase_test::walk(*t), (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

// A free list that names a page of the tree is still damage.
TEST(FreePages, AFreeListNamingTheTreeIsDamage) {
  Folder dir;
  auto t = table_with_index(dir, "ABC", {{'A', 1}, {'B', 2}, {'C', 3}}, 4);
  t->close_indexes();
  std::string file = read_file(dir / "T.NTX");
  std::string copy = file.substr(1024, 1024);
  file += copy;  // a second page, at 2048
  xbase_test::put32(file, 4, 2048);  // the root is now the copy ...
  xbase_test::put32(file, 8, 2048);  // ... and the free list names it too
  std::ofstream(dir / "T.NTX", std::ios::binary | std::ios::trunc) << file;
  ASSERT_TRUE(t->attach_index(dir / "T.NTX").ok());
  xbase::Status s = t->check_indexes();
  EXPECT_FALSE(s.ok());
  EXPECT_TRUE(names_restore(s)) << s.error();
}

// Another program appends record 4 with the index closed; then this workstation changes a key
// or appends a record of its own. The index must not vouch for record 4 afterwards: the check
// still finds it missing. Without the other program, this workstation's append right after
// the three vouched records is vouched for at once (the header's count at 1008 becomes 4).
TEST(StaleIndex, AnUpdateVouchesOnlyForRecordsItKnowsAreIn) {
  struct Case {
    const char* name;
    bool other_appends;
    bool own_append;  // else record 1's key changes
    std::uint32_t stamp;
  };
  const std::vector<Case> cases = {
      {"own append after the vouched ones", false, true, 4},
      {"key changed, record 4 appended elsewhere", true, false, 3},
      {"own append, record 4 appended elsewhere", true, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    const std::string path = dir / "T.DBF", index = dir / "T.NTX";
    ASSERT_TRUE(Table::create(path, {{"K", 'C', 1, 0}}).ok());
    auto t = xbase_test::open_table(path);
    for (char k : std::string("ABC")) {
      auto added = t->append_blank();
      ASSERT_TRUE(added.ok() && *added);
      ASSERT_TRUE(t->put("K", std::string(1, k)).ok());
      ASSERT_TRUE(t->unlock().ok());
    }
    ASSERT_TRUE(t->create_index(index, "K").ok());
    ASSERT_EQ(get32(read_file(index), 1008), 3u);
    if (c.other_appends) {
      auto other = xbase_test::open_table(path);
      auto added = other->append_blank();
      ASSERT_TRUE(added.ok() && *added);
      ASSERT_TRUE(other->put("K", std::string("D")).ok());
      ASSERT_TRUE(other->unlock().ok());
    }
    if (c.own_append) {
      auto added = t->append_blank();
      ASSERT_TRUE(added.ok() && *added);
      ASSERT_TRUE(t->put("K", std::string("E")).ok());
    } else {
      auto locked = t->lock_at(1);
      ASSERT_TRUE(locked.ok() && *locked);
      ASSERT_TRUE(t->put("K", std::string("Z")).ok());
    }
    ASSERT_TRUE(t->unlock().ok());
    const std::string file = read_file(index);
    EXPECT_EQ(file[1002], 0);  // left sound
    EXPECT_EQ(get32(file, 1008), c.stamp);
    auto fresh = xbase_test::open_table(path);
    ASSERT_TRUE(fresh->attach_index(index).ok());
    xbase::Status s = fresh->check_indexes();
    if (c.other_appends) {
      EXPECT_FALSE(s.ok());
      EXPECT_NE(s.reason().find(text::cp850("un registro que falta en el índice")), std::string::npos) << s.error();
    } else {
      EXPECT_TRUE(s.ok()) << s.error();
    }
  }
}

}  // namespace
