// Records cut in the middle of their write: a workstation killed while the system copies a
// record that crosses a page boundary of the file, and the next workstation that puts the
// record back whole from the killed one's journal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "folder.h"
#include "store/xbase/journal.h"
#include "store/xbase/shared_file.h"
#include "store/xbase/table.h"

namespace {

using xbase::Table;
using xbase_test::Folder;

// One character field of 1,000: the header is 32 + 32 + 1 = 65 bytes and a record 1,001, so
// record 5 lies at 65 + 4 * 1,001 = 4,069 and crosses the page boundary at 4,096 after its
// first 27 bytes. Record 1 (65 to 1,065) lies within the first page.
constexpr off_t kRecord5 = 4069;
constexpr std::size_t kLength = 1001;
constexpr std::size_t kFirstPage = 4096 - kRecord5;  // 27

std::string image(char c) { return " " + std::string(1000, c); }

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> journals(const Folder& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().extension() == ".JNL") out.insert(e.path().filename().string());
  return out;
}

// Six records of A's.
std::string six_records(const Folder& dir) {
  const std::string path = dir / "T.DBF";
  EXPECT_TRUE(Table::create(path, {{"T", 'C', 1000, 0}}).ok());
  auto t = xbase_test::open_table(path);
  for (int i = 0; i < 6; ++i) {
    auto added = t->append_blank();
    EXPECT_TRUE(added.ok() && *added);
    EXPECT_TRUE(t->put("T", std::string(1000, 'A')).ok());
    EXPECT_TRUE(t->unlock().ok());
  }
  return path;
}

std::string record(const std::string& table, off_t at) { return read_all(table).substr(at, kLength); }

enum class Kill { BetweenThePages, AfterTheWrite };
// How the writer holds the record: its lock (the old image known from the read under it), the
// table's lock, or the table in exclusive use (the old image read back before the write).
enum class Holding { RecordLock, TableLock, Exclusive };

// A workstation, in a process of its own, writes B's over record `recno` and is killed: either
// when the system has copied the record's first page only, or after the whole write, before
// it clears its journal.
void killed_writer(const std::string& table, std::uint32_t recno, Kill kill,
                   Holding holding = Holding::RecordLock) {
  pid_t pid = ::fork();
  if (pid == 0) {
    auto t = Table::open(table, holding == Holding::Exclusive ? xbase::Share::Exclusive : xbase::Share::Shared);
    if (!t) ::_exit(1);
    bool held = false;
    if (holding == Holding::RecordLock) {
      auto locked = (*t)->lock_at(recno);
      held = locked && *locked;
    } else {
      held = (*t)->lock_table() && (*t)->go_to(recno);
    }
    if (!held || !(*t)->put("T", std::string(1000, 'B'))) ::_exit(2);
    xbase::set_write_hook([&](const std::string& path, std::size_t size, off_t offset) {
      if (kill == Kill::BetweenThePages && path == table && size == kLength) {
        int fd = ::open(table.c_str(), O_WRONLY);
        const std::string first = image('B').substr(0, 4096 - offset % 4096);
        if (::pwrite(fd, first.data(), first.size(), offset) != static_cast<ssize_t>(first.size())) ::_exit(3);
        ::close(fd);
        ::_exit(0);
      }
      if (kill == Kill::AfterTheWrite && path.ends_with(".JNL") && size == 4) ::_exit(0);
      return 0;
    });
    static_cast<void>((*t)->unlock());
    ::_exit(4);  // the kill was never reached
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
}

TEST(CutRecords, ARecordCutBetweenItsPagesIsPutBackWholeFromTheKilledWorkstationsJournal) {
  for (Holding holding : {Holding::RecordLock, Holding::TableLock, Holding::Exclusive}) {
    SCOPED_TRACE(static_cast<int>(holding));
    Folder dir;
    const std::string table = six_records(dir);
    const std::set<std::string> ours = journals(dir);  // this process's, from the appends
    killed_writer(table, 5, Kill::BetweenThePages, holding);
    const std::string cut = image('B').substr(0, kFirstPage) + image('A').substr(kFirstPage);
    ASSERT_EQ(record(table, kRecord5), cut);
    EXPECT_EQ(journals(dir).size(), ours.size() + 1);

    auto mended = xbase::mend_cut_records(dir.path());
    ASSERT_TRUE(mended.ok()) << mended.error();
    ASSERT_EQ(mended->size(), 1u);
    EXPECT_EQ((*mended)[0].table, "T.DBF");
    EXPECT_EQ((*mended)[0].recno, 5u);
    EXPECT_EQ(record(table, kRecord5), image('B'));
    EXPECT_EQ(journals(dir), ours);
  }
}

// The journal is left as it is, or only removed, when the record is not such a mix.
TEST(CutRecords, ARecordNotCutIsLeftAsItIs) {
  struct Case {
    const char* name;
    Kill kill;
    bool rewritten_since;  // another workstation wrote C's over the cut record since
    bool garbled;          // a byte of the journal's entry changed
    std::string expected;
  };
  const std::string cut = image('B').substr(0, kFirstPage) + image('A').substr(kFirstPage);
  const std::vector<Case> cases = {
      {"killed after the whole write", Kill::AfterTheWrite, false, false, image('B')},
      {"written again by another workstation", Kill::BetweenThePages, true, false, image('C')},
      {"a journal that does not read back whole", Kill::BetweenThePages, false, true, cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    const std::string table = six_records(dir);
    const std::set<std::string> ours = journals(dir);
    killed_writer(table, 5, c.kill);
    if (c.rewritten_since) {
      auto t = xbase_test::open_table(table);
      auto locked = t->lock_at(5);
      ASSERT_TRUE(locked.ok() && *locked);
      ASSERT_TRUE(t->put("T", std::string(1000, 'C')).ok());
      ASSERT_TRUE(t->unlock().ok());
    }
    if (c.garbled) {
      for (const std::string& name : journals(dir)) {
        if (ours.count(name)) continue;
        std::string bytes = read_all(dir / name);
        bytes[40] ^= 1;
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
      }
    }
    auto mended = xbase::mend_cut_records(dir.path());
    ASSERT_TRUE(mended.ok()) << mended.error();
    EXPECT_TRUE(mended->empty());
    EXPECT_EQ(record(table, kRecord5), c.expected);
    EXPECT_EQ(journals(dir), ours);
  }
}

// A journal whose record a running workstation holds, and one whose process runs, are kept.
TEST(CutRecords, JournalsOfRunningWorkstationsOrHeldRecordsWait) {
  Folder dir;
  const std::string table = six_records(dir);
  const std::set<std::string> ours = journals(dir);
  killed_writer(table, 5, Kill::BetweenThePages);
  {
    auto holder = xbase_test::open_table(table);
    auto locked = holder->lock_at(5);
    ASSERT_TRUE(locked.ok() && *locked);
    auto mended = xbase::mend_cut_records(dir.path());
    ASSERT_TRUE(mended.ok()) << mended.error();
    EXPECT_TRUE(mended->empty());
    EXPECT_EQ(journals(dir).size(), ours.size() + 1);
  }
  // Meanwhile this process's own journal holds a write of the same record that failed, with
  // nothing written: its process is running.
  auto t = xbase_test::open_table(table);
  auto locked = t->lock_at(5);
  ASSERT_TRUE(locked.ok() && *locked);
  ASSERT_TRUE(t->put("T", std::string(1000, 'D')).ok());
  xbase::set_write_hook([&](const std::string& path, std::size_t size, off_t) {
    return path == table && size == kLength ? EIO : 0;
  });
  EXPECT_FALSE(t->unlock().ok());
  xbase::set_write_hook({});
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_EQ(read_all(dir / *ours.begin()).substr(0, 4), "DVJ1");
  auto mended = xbase::mend_cut_records(dir.path());
  ASSERT_TRUE(mended.ok()) << mended.error();
  ASSERT_EQ(mended->size(), 1u);
  EXPECT_EQ(record(table, kRecord5), image('B'));
  EXPECT_EQ(journals(dir), ours);
}

TEST(CutRecords, OnlyWritesAcrossAPageBoundaryAreJournalled) {
  EXPECT_FALSE(xbase::crosses_page(65, 1001));
  EXPECT_TRUE(xbase::crosses_page(kRecord5, kLength));
  EXPECT_FALSE(xbase::crosses_page(4096, 4096));
  EXPECT_TRUE(xbase::crosses_page(4095, 2));
  EXPECT_FALSE(xbase::crosses_page(4094, 2));
}

}  // namespace
