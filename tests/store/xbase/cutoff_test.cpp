// Workstations cut off half-way, full disks and damaged free lists: the next look at the
// index finds the damage, and a rebuild repairs it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "core/cp850.h"
#include "folder.h"
#include "store/xbase/shared_file.h"
#include "store/xbase/table.h"

namespace {

using xbase::Table;
using xbase_test::Folder;

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void patch32(const std::string& path, long at, std::uint32_t v) {
  std::string b = read_all(path);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  std::ofstream(path, std::ios::binary) << b;
}

std::uint32_t get32(const std::string& b, long at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Lets `allowed` more writes through, then refuses every write as a killed process would
// never make them; the files then hold exactly what the writes before left.
struct CutOff {
  explicit CutOff(int allowed) {
    xbase::set_write_hook([this, allowed](const std::string&, std::size_t, off_t) {
      return writes++ < allowed ? 0 : EIO;
    });
  }
  ~CutOff() { xbase::set_write_hook({}); }
  int writes = 0;
};

// Whether the index agrees with the table, found out without the engine's own check: the
// walk in index order must give every record once, keys in order, each with its record's
// key (the key is EMPRESA then APARTADO, records hidden or not).
bool agrees(const std::string& table, const std::string& index) {
  auto t = Table::open(table);
  if (!t || !(*t)->attach_index(index)) return false;
  (*t)->set_hide_deleted(false);
  std::vector<std::pair<std::string, std::uint32_t>> walked;
  xbase::Status s = (*t)->go_top();
  while (s && !(*t)->eof()) {
    walked.push_back({std::string((*t)->raw(1)) + std::string((*t)->raw(2)), (*t)->recno()});
    s = (*t)->skip();
    if (walked.size() > 10000) return false;
  }
  if (!s) return false;
  if (!std::is_sorted(walked.begin(), walked.end(),
                      [](auto& a, auto& b) { return a.first < b.first; }))
    return false;
  std::set<std::uint32_t> records;
  for (auto& [k, r] : walked) records.insert(r);
  return records.size() == walked.size() && records.size() == (*t)->reccount() &&
         (records.empty() || (*records.begin() == 1 && *records.rbegin() == (*t)->reccount()));
}

class CutOffs : public ::testing::Test {
 protected:
  // `records` sections, companies 1, 2, ... with code "B ", indexed on company and code.
  void build(int records) {
    path = dir / "DATOS.DBF";
    index = dir / "DATOS.NTX";
    std::remove(path.c_str());
    std::remove(index.c_str());
    ASSERT_TRUE(Table::create(path, xbase_test::section_fields(1)).ok());
    auto t = xbase_test::open_table(path);
    for (int i = 1; i <= records; ++i) xbase_test::add_section(*t, i, "B ");
    ASSERT_TRUE(t->create_index(index, "str(EMPRESA,3)+APARTADO").ok());
  }
  std::unique_ptr<Table> open() {
    auto t = xbase_test::open_table(path);
    EXPECT_TRUE(t->attach_index(index).ok());
    return t;
  }
  // Runs the operation cut off after each of its writes in turn; each time, the next opening
  // either finds the index sound (and it is) or finds it damaged and rebuilds it.
  void cut_at_every_write(int records, const std::function<void(Table&)>& operation) {
    build(records);
    int total;
    {
      auto t = open();
      CutOff counter(1 << 30);
      operation(*t);
      t.reset();
      total = counter.writes;
    }
    ASSERT_GT(total, 3);
    int found = 0;
    for (int allowed = 0; allowed < total; ++allowed) {
      build(records);
      {
        auto t = open();
        CutOff cut(allowed);
        operation(*t);
        t.reset();  // the rest of its writes never happen
      }
      const bool sound = agrees(path, index);
      auto t = open();
      xbase::Status check = t->check_indexes();
      if (!sound) {
        EXPECT_FALSE(check.ok()) << "cut after write " << allowed << " of " << total;
      }
      if (!check) {
        ++found;
        EXPECT_EQ(check.file(), index);
        EXPECT_NE(check.reason().find(text::cp850("hay que restaurar los índices")), std::string::npos)
            << check.error();
        ASSERT_TRUE(t->reindex().ok());
        EXPECT_TRUE(t->check_indexes().ok()) << "after the rebuild, cut " << allowed;
      }
      t.reset();
      EXPECT_TRUE(agrees(path, index)) << "cut after write " << allowed;
    }
    EXPECT_GT(found, 0);
  }
  Folder dir;
  std::string path, index;
};

void append(Table& t) {
  auto added = t.append_blank();
  if (!added || !*added) return;
  (void)t.put("EMPRESA", 500);
  (void)t.put("APARTADO", std::string("PE"));
  (void)t.unlock();
}

TEST_F(CutOffs, AnAppendCutAfterAnyWrite) { cut_at_every_write(10, append); }

TEST_F(CutOffs, AKeyChangeCutAfterAnyWrite) {
  cut_at_every_write(10, [](Table& t) {
    if (!t.go_to(3) || !t.lock_record()) return;
    (void)t.put("EMPRESA", 700);
    (void)t.unlock();
  });
}

// 66 keys of 5 characters fill the root page (items of 13 bytes: (1022 / 15) - 1 = 67, even
// 66); the append splits it into two pages and a new root.
TEST_F(CutOffs, APageSplitCutAfterAnyWrite) { cut_at_every_write(66, append); }

// The free list is checked: a header that names a live page as the first free page, one that
// points past the end of the file, one that points at a page of zeros.
TEST_F(CutOffs, AFreeListIntoTheTreeOrOutOfTheFileIsDamage) {
  build(200);  // 200 keys: a root and 4 leaves of 50
  const std::string good = read_all(index);
  const std::uint32_t root = get32(good, 4);
  // The first leaf: the root's first item's child.
  const unsigned first_item = static_cast<unsigned char>(good[root + 2]) | (static_cast<unsigned char>(good[root + 3]) << 8);
  const std::uint32_t live = get32(good, root + first_item);
  ASSERT_NE(live, 0u);
  const std::uint32_t past_end = static_cast<std::uint32_t>(good.size()) + 10 * 1024;
  const std::uint32_t zeros = static_cast<std::uint32_t>(good.size());
  for (std::uint32_t free_page : {live, past_end, zeros}) {
    std::string bytes = good;
    if (free_page == zeros) bytes += std::string(1024, '\0');
    std::ofstream(index, std::ios::binary) << bytes;
    patch32(index, 8, free_page);
    {
      auto t = open();
      EXPECT_FALSE(t->check_indexes().ok()) << "free page " << free_page;
    }
    {
      // An update that needs a page refuses the list rather than follow it: 30 appends of
      // company 0 fill the first leaf (50 items, at most 66) past its room.
      auto t = open();
      bool refused = false;
      for (int i = 0; i < 30 && !refused; ++i) {
        auto added = t->append_blank();
        if (!added) { refused = true; break; }
        refused = !t->unlock().ok();
      }
      EXPECT_TRUE(refused) << "free page " << free_page;
    }
    std::ofstream(index, std::ios::binary) << good;
  }
}

// With the index file held to its size (a full disk), the key change that needs a new page
// fails: it is reported, the index is known damaged, and after the rebuild the change is
// there; the record stays pending until then.
TEST_F(CutOffs, AFailedIndexUpdateIsReportedAndRepaired) {
  // 200 keys in pages of at most 66: three full leaves under a root of two items. A key
  // moved to the end overflows the last leaf, whose only neighbour is full too: it splits.
  build(200);
  auto t = open();
  const off_t size = static_cast<off_t>(read_all(index).size());
  const std::string limited = index;
  xbase::set_write_hook([&](const std::string& p, std::size_t n, off_t at) {
    return p == limited && at + static_cast<off_t>(n) > size ? ENOSPC : 0;
  });
  // Companies 1, 2, ... move to the end (900 + n): the last leaf grows past 66 and splits at
  // the first change.
  xbase::Status failed;
  int r = 1;
  for (; r <= 40 && failed.ok(); ++r) {
    ASSERT_TRUE(t->go_to(static_cast<std::uint32_t>(r)).ok());
    ASSERT_TRUE(t->lock_record());
    ASSERT_TRUE(t->put("EMPRESA", 900 + r).ok());
    failed = t->unlock();
  }
  xbase::set_write_hook({});
  ASSERT_FALSE(failed.ok()) << "no change needed a page";
  EXPECT_EQ(failed.file(), index);
  EXPECT_NE(failed.reason().find("disco lleno"), std::string::npos) << failed.error();
  --r;
  // A retry does not go through the damaged index.
  EXPECT_FALSE(t->flush().ok());
  EXPECT_FALSE(t->check_indexes().ok());
  {
    auto other = open();
    EXPECT_FALSE(other->check_indexes().ok()) << "another workstation sees the damage";
  }
  ASSERT_TRUE(t->reindex().ok());
  EXPECT_TRUE(t->check_indexes().ok());
  ASSERT_TRUE(t->seek("900").ok());  // nothing: company 900 + r for r >= 1
  ASSERT_TRUE(t->seek(std::to_string(900 + r)).ok());
  EXPECT_TRUE(t->found());
  EXPECT_EQ(t->recno(), static_cast<std::uint32_t>(r));
  t.reset();
  EXPECT_TRUE(agrees(path, index));
}

// 65,536 updates bring the 16-bit counter back to where it was. One update is made and the
// counter set back by hand, as 65,535 more would leave it: a workstation that cached pages
// before must not take them for current.
TEST_F(CutOffs, AWrappedCounterDoesNotValidateStalePages) {
  build(10);
  auto reader = open();
  ASSERT_TRUE(reader->seek("  5").ok());
  ASSERT_TRUE(reader->found());
  const std::string before = read_all(index);
  {
    auto writer = open();
    xbase_test::add_section(*writer, 20, "B ");
  }
  std::string after = read_all(index);
  after[2] = before[2];
  after[3] = before[3];
  std::ofstream(index, std::ios::binary) << after;
  ASSERT_TRUE(reader->seek(" 20").ok());
  EXPECT_TRUE(reader->found());
  EXPECT_EQ(reader->recno(), 11u);
}

// A workstation cut off during exclusive use, before its close: the next opening finds the
// index marked and rebuilds it, and the records it finished are all there.
TEST_F(CutOffs, ExclusiveUseCutOffBeforeTheClose) {
  build(10);
  {
    auto t = xbase_test::open_table(path, xbase::Share::Exclusive);
    ASSERT_TRUE(t->attach_index(index).ok());
    for (int c = 100; c < 105; ++c) xbase_test::add_section(*t, c, "PE");
    CutOff cut(0);
    t.reset();
  }
  auto t = open();
  EXPECT_EQ(t->reccount(), 15u);
  EXPECT_FALSE(t->check_indexes().ok());
  ASSERT_TRUE(t->reindex().ok());
  EXPECT_TRUE(t->check_indexes().ok());
  t.reset();
  EXPECT_TRUE(agrees(path, index));
}

// A blank record left by an append cut off before its first write is marked deleted by the
// rebuild when the caller calls it blank.
TEST_F(CutOffs, TheRebuildMarksBlankRecordsDeleted) {
  build(3);
  {
    auto t = open();
    auto added = t->append_blank();
    ASSERT_TRUE(added.ok() && *added);
    CutOff cut(0);
    (void)t->put("EMPRESA", 9);
    t.reset();
  }
  auto t = open();
  ASSERT_TRUE(t->reindex([](const Table& r) { return r.get("EMPRESA").number() == 0; }).ok());
  ASSERT_TRUE(t->go_to(4).ok());
  EXPECT_TRUE(t->deleted());
  ASSERT_TRUE(t->go_to(3).ok());
  EXPECT_FALSE(t->deleted());
  EXPECT_TRUE(t->check_indexes().ok());
}

// A reader without the record's lock never sees a record half old, half new, while another
// process rewrites it: record 21 of 201 bytes starts at 65 + 20 * 201 = 4,085 and so
// straddles the 4 KiB boundary of the file.
TEST(TornRecords, AReaderNeverSeesAHalfWrittenRecord) {
  Folder dir;
  const std::string path = dir / "T.DBF";
  ASSERT_TRUE(Table::create(path, {{"TEXTO", 'C', 200, 0}}).ok());
  {
    auto t = xbase_test::open_table(path);
    for (int i = 0; i < 25; ++i) {
      auto added = t->append_blank();
      ASSERT_TRUE(added.ok() && *added);
      ASSERT_TRUE(t->put("TEXTO", std::string(200, 'A')).ok());
      ASSERT_TRUE(t->unlock().ok());
    }
  }
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t writer = ::fork();
  if (writer == 0) {
    auto t = Table::open(path);
    if (!t || !(*t)->go_to(21)) ::_exit(1);
    char c = 'R';
    if (::write(ready[1], &c, 1) != 1) ::_exit(2);
    for (long i = 0;; ++i) {
      if (!(*t)->lock_record()) continue;
      if (!(*t)->put("TEXTO", std::string(200, i % 2 ? 'B' : 'A')) || !(*t)->unlock()) ::_exit(3);
    }
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  auto t = xbase_test::open_table(path);
  int torn = 0;
  for (int i = 0; i < 20000; ++i) {
    ASSERT_TRUE(t->go_to(21).ok());
    std::string text = t->get("TEXTO").text();
    if (text != std::string(200, 'A') && text != std::string(200, 'B')) ++torn;
  }
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(torn, 0);
}

}  // namespace
