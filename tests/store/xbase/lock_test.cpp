// Locks between two handles of one process, which behave as two workstations. Every case
// runs with open-file-description locks and again with the classic locks used where a file
// system refuses them.

#include "folder.h"
#include "store/xbase/locking.h"

namespace {

using xbase::Share;
using xbase::Table;
using xbase_test::Folder;

class Locks : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    xbase::force_posix_locks(GetParam());
    path = dir / "EMPRE.DBF";
    ASSERT_TRUE(Table::create(path, xbase_test::section_fields()).ok());
    a = xbase_test::open_table(path);
    for (int i = 1; i <= 3; ++i) xbase_test::add_section(*a, i, "B ");
    b = xbase_test::open_table(path);
  }
  void TearDown() override { xbase::force_posix_locks(false); }
  Folder dir;
  std::string path;
  std::unique_ptr<Table> a, b;
};

TEST_P(Locks, ARecordLockExcludesTheOtherWorkstationUntilReleased) {
  ASSERT_TRUE(a->go_to(2).ok());
  ASSERT_TRUE(b->go_to(2).ok());
  ASSERT_TRUE(a->lock_record());
  EXPECT_FALSE(b->lock_record());
  EXPECT_FALSE(b->lock_table());
  ASSERT_TRUE(b->go_to(3).ok());
  EXPECT_TRUE(b->lock_record()) << "other records stay free";
  ASSERT_TRUE(a->unlock().ok());
  ASSERT_TRUE(b->go_to(2).ok());
  EXPECT_TRUE(b->lock_record());
}

TEST_P(Locks, LockingASecondRecordReleasesTheFirst) {
  ASSERT_TRUE(a->go_to(1).ok());
  ASSERT_TRUE(a->lock_record());
  ASSERT_TRUE(a->go_to(2).ok());
  ASSERT_TRUE(a->lock_record());
  ASSERT_TRUE(b->go_to(1).ok());
  EXPECT_TRUE(b->lock_record());
  ASSERT_TRUE(b->go_to(2).ok());
  EXPECT_FALSE(b->lock_record());
}

TEST_P(Locks, ATableLockExcludesRecordLocksAndAppends) {
  ASSERT_TRUE(a->lock_table());
  ASSERT_TRUE(b->go_to(1).ok());
  EXPECT_FALSE(b->lock_record());
  auto added = b->append_blank();
  ASSERT_TRUE(added.ok());
  EXPECT_FALSE(*added);
  ASSERT_TRUE(a->unlock().ok());
  added = b->append_blank();
  ASSERT_TRUE(added.ok() && *added);
  EXPECT_EQ(b->recno(), 4u);
  EXPECT_TRUE(b->record_locked());
  ASSERT_TRUE(a->go_to(4).ok());
  EXPECT_FALSE(a->lock_record()) << "the appender holds the new record";
  EXPECT_FALSE(a->lock_table());
}

TEST_P(Locks, ClosingOneHandleKeepsTheOtherHandlesLocks) {
  ASSERT_TRUE(a->go_to(1).ok());
  ASSERT_TRUE(a->lock_record());
  b.reset();
  auto c = xbase_test::open_table(path);
  ASSERT_TRUE(c->go_to(1).ok());
  EXPECT_FALSE(c->lock_record());
}

TEST_P(Locks, ALockedRecordIsReadAfreshBeforeItIsWritten) {
  ASSERT_TRUE(a->go_to(1).ok());
  ASSERT_TRUE(b->go_to(1).ok());
  ASSERT_TRUE(b->lock_record());
  ASSERT_TRUE(b->put(3, 11.0).ok());
  ASSERT_TRUE(b->unlock().ok());
  // a still shows the value it read; once it holds the lock, it writes over the new one.
  EXPECT_EQ(a->get(3).number(), 0);
  ASSERT_TRUE(a->lock_record());
  ASSERT_TRUE(a->put(4, 22.0).ok());
  ASSERT_TRUE(a->unlock().ok());
  ASSERT_TRUE(b->go_to(1).ok());
  EXPECT_EQ(b->get(3).number(), 11);
  EXPECT_EQ(b->get(4).number(), 22);
}

TEST_P(Locks, ExclusiveUseExcludesEveryOtherOpening) {
  EXPECT_FALSE(Table::open(path, Share::Exclusive).ok());
  a.reset();
  b.reset();
  auto only = Table::open(path, Share::Exclusive);
  ASSERT_TRUE(only.ok()) << only.error();
  auto refused = Table::open(path, Share::Shared);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find(path), std::string::npos) << refused.error();
}

// RECLOCK: one attempt, then four more each followed by a half-second wait; 0 keeps trying;
// a key shortens a wait and the routine goes on.
TEST_P(Locks, ReclockCountsItsWaitsAndKeysDoNotEndIt) {
  ASSERT_TRUE(a->go_to(2).ok());
  ASSERT_TRUE(b->go_to(2).ok());
  ASSERT_TRUE(a->lock_record());
  std::vector<double> waits;
  auto wait = [&](double s) { waits.push_back(s); return true; };  // a key every time
  EXPECT_FALSE(xbase::reclock(*b, 2, wait));
  EXPECT_EQ(waits, (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
  waits.clear();
  EXPECT_FALSE(xbase::reclock(*b, 0.5, wait));
  EXPECT_EQ(waits.size(), 1u);
  // Without limit: the other workstation lets go during the seventh wait.
  waits.clear();
  auto release_later = [&](double s) {
    waits.push_back(s);
    if (waits.size() == 7) {
      EXPECT_TRUE(a->unlock().ok());
    }
    return waits.size() % 2 == 0;
  };
  EXPECT_TRUE(xbase::reclock(*b, 0, release_later));
  EXPECT_EQ(waits.size(), 7u);
  EXPECT_TRUE(b->record_locked());
  // At end of file there is nothing to lock: it says so at once instead of waiting forever.
  ASSERT_TRUE(b->go_to(99).ok());
  EXPECT_FALSE(xbase::reclock(*b, 0, [](double) -> bool { ADD_FAILURE() << "waited"; return false; }));
}

// A move and a lock in one: the record is read once, under the lock, so a value another
// workstation wrote meanwhile is there; a record held elsewhere is current all the same.
TEST_P(Locks, LockAtMovesLocksAndReadsTheRecordAfresh) {
  ASSERT_TRUE(a->go_to(1).ok());
  auto held = b->lock_at(1);
  ASSERT_TRUE(held.ok() && *held);
  ASSERT_TRUE(b->put(3, 11.0).ok());
  ASSERT_TRUE(b->unlock().ok());
  EXPECT_EQ(a->get(3).number(), 0) << "a has not looked again";
  auto locked = a->lock_at(1);
  ASSERT_TRUE(locked.ok() && *locked);
  EXPECT_EQ(a->recno(), 1u);
  EXPECT_EQ(a->get(3).number(), 11);
  // Locking another record lets the first go.
  locked = a->lock_at(2);
  ASSERT_TRUE(locked.ok() && *locked);
  held = b->lock_at(1);
  ASSERT_TRUE(held.ok() && *held);
  // Busy: false, with the record current and readable.
  held = b->lock_at(2);
  ASSERT_TRUE(held.ok());
  EXPECT_FALSE(*held);
  EXPECT_EQ(b->recno(), 2u);
  EXPECT_FALSE(b->eof());
  EXPECT_EQ(b->get(1).number(), 2);
  EXPECT_FALSE(b->record_locked());
  // Past the last record there is nothing to lock.
  held = b->lock_at(99);
  ASSERT_TRUE(held.ok());
  EXPECT_FALSE(*held);
  EXPECT_TRUE(b->eof());
  // Waiting as reclock() waits: four half seconds, or until the other lets go.
  std::vector<double> waits;
  held = xbase::reclock_at(*b, 2, 2, [&](double s) { waits.push_back(s); return false; });
  ASSERT_TRUE(held.ok());
  EXPECT_FALSE(*held);
  EXPECT_EQ(waits, (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
  waits.clear();
  held = xbase::reclock_at(*b, 2, 0, [&](double s) {
    waits.push_back(s);
    if (waits.size() == 3) {
      EXPECT_TRUE(a->unlock().ok());
    }
    return false;
  });
  ASSERT_TRUE(held.ok());
  EXPECT_TRUE(*held);
  EXPECT_TRUE(b->record_locked());
  EXPECT_EQ(waits.size(), 3u);
}

TEST_P(Locks, AddrecWaitsForATableLock) {
  ASSERT_TRUE(a->lock_table());
  int waits = 0;
  EXPECT_FALSE(xbase::addrec(*b, 1, [&](double) { ++waits; return false; }));
  EXPECT_EQ(waits, 2);
  EXPECT_TRUE(xbase::addrec(*b, 0, [&](double) { if (++waits == 4) (void)a->unlock(); return false; }));
  EXPECT_EQ(b->recno(), 4u);
  EXPECT_TRUE(b->record_locked());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Locks, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PosixLocks" : "OfdLocks"; });

}  // namespace
