// The sequential reader and writer: a table written once reads back as a table, a change laid
// over a record already written lands in it, and a table cut short is refused whole.

#include "store/xbase/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/cp850.h"
#include "store/xbase/folder.h"

namespace {

using xbase_test::Folder;

// A record of the section layout: flag, company (3), section (2), three amounts of 12.
std::string record(int company, const char* section, const char* a, const char* b, const char* c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " %3d%-2s%12s%12s%12s", company, section, a, b, c);
  return buf;
}

TEST(TableStream, WrittenOnceAndPatchedItReadsBackAsATable) {
  Folder f;
  const auto fields = xbase_test::section_fields();
  {
    auto w = xbase::TableWriter::create(f / "T.DBF", fields);
    ASSERT_TRUE(w);
    ASSERT_TRUE((*w)->add(record(1, "B ", "1.00", "2.00", "3.00")));
    const long long second = (*w)->next_offset();
    ASSERT_TRUE((*w)->add(record(1, "EC", "0.00", "0.00", "0.00")));
    ASSERT_TRUE((*w)->add(record(2, "B ", "4.00", "5.00", "6.00")));
    // Record 2's first amount (after the flag, company and section: 6 bytes in).
    ASSERT_TRUE((*w)->patch(second + 6, "       99.50"));
    ASSERT_TRUE((*w)->finish());
  }
  auto t = xbase_test::open_table(f / "T.DBF");
  ASSERT_EQ(t->reccount(), 3u);
  ASSERT_TRUE(t->go_to(2));
  EXPECT_EQ(t->get("IMPORTE1").number(), 99.5);
  EXPECT_EQ(t->get("APARTADO").text(), "EC");
  ASSERT_TRUE(t->go_to(3));
  EXPECT_EQ(t->get("IMPORTE3").number(), 6.0);

  // Read back in file order, flag byte first.
  auto r = xbase::TableReader::open(f / "T.DBF", &fields);
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)->count(), 3u);
  std::string rec;
  int n = 0;
  while ((*r)->next(rec)) ++n;
  EXPECT_TRUE((*r)->status());
  EXPECT_EQ(n, 3);
  EXPECT_EQ(rec, record(2, "B ", "4.00", "5.00", "6.00"));
}

TEST(TableStream, AChangeToARecordAlreadyOnTheDiskLandsToo) {
  // More records than the writer's buffer of 1 MiB holds (41 bytes each): the first one is in
  // the file when it is changed.
  Folder f;
  auto w = xbase::TableWriter::create(f / "T.DBF", xbase_test::section_fields());
  ASSERT_TRUE(w);
  const long long first = (*w)->next_offset();
  for (int i = 0; i < 30000; ++i) ASSERT_TRUE((*w)->add(record(i % 999, "M1", "1.00", "2.00", "3.00")));
  ASSERT_TRUE((*w)->patch(first + 6, "      -12.25"));
  ASSERT_TRUE((*w)->finish());
  auto t = xbase_test::open_table(f / "T.DBF");
  ASSERT_EQ(t->reccount(), 30000u);
  ASSERT_TRUE(t->go_to(1));
  EXPECT_EQ(t->get("IMPORTE1").number(), -12.25);
  EXPECT_EQ(t->get("IMPORTE2").number(), 2.0);
  ASSERT_TRUE(t->go_to(30000));
  EXPECT_EQ(t->get("EMPRESA").number(), 29999 % 999);
}

TEST(TableStream, ACutTableOrOtherFieldsAreRefused) {
  Folder f;
  const auto fields = xbase_test::section_fields();
  {
    auto w = xbase::TableWriter::create(f / "T.DBF", fields);
    ASSERT_TRUE(w);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE((*w)->add(record(i, "B ", "1.00", "2.00", "3.00")));
    ASSERT_TRUE((*w)->finish());
  }
  auto other = xbase_test::section_fields(2);
  auto wrong = xbase::TableReader::open(f / "T.DBF", &other);
  ASSERT_FALSE(wrong);
  EXPECT_EQ(text::utf8(wrong.status().reason()), "la estructura de la tabla no es la esperada");

  // The file ends in the middle of its third record: two whole ones of the three stated.
  const auto size = std::filesystem::file_size(f / "T.DBF");
  std::filesystem::resize_file(f / "T.DBF", size - 20);
  auto cut = xbase::TableReader::open(f / "T.DBF", &fields);
  ASSERT_FALSE(cut);
  EXPECT_EQ(text::utf8(cut.status().reason()), "ESTÁ DAÑADO (2 DE 3 REGISTROS)");
}

}  // namespace

namespace {

// A table read as a snapshot: its records and its index as they stood when it was opened,
// read without locks, so that another workstation may take the table for itself meanwhile;
// what is written afterwards is not seen, and nothing can be written through it.
TEST(TableSnapshot, ReadsTheTableAsItStoodAndWritesNothing) {
  Folder f;
  auto live = xbase::Table::create(f / "D.DBF", xbase_test::section_fields());
  ASSERT_TRUE(live);
  {
    auto t = xbase_test::open_table(f / "D.DBF", xbase::Share::Exclusive);
    ASSERT_TRUE(t->create_index(f / "D.NDX", "str(EMPRESA,3)+APARTADO"));
    for (int company : {3, 1, 2}) xbase_test::add_section(*t, company, "B ", company * 10.0);
    ASSERT_TRUE(t->commit());
  }
  auto shared = xbase_test::open_table(f / "D.DBF");
  ASSERT_TRUE(shared->attach_index(f / "D.NDX"));

  auto snap = xbase::Table::open(f / "D.DBF", xbase::Share::Snapshot);
  ASSERT_TRUE(snap) << snap.error();
  ASSERT_TRUE((*snap)->attach_index(f / "D.NDX"));
  // Another record after the snapshot was taken.
  xbase_test::add_section(*shared, 4, "B ", 40.0);

  EXPECT_EQ(xbase_test::column(**snap, "IMPORTE1"), (std::vector<double>{10, 20, 30}));
  ASSERT_TRUE((*snap)->seek("  2B "));
  EXPECT_TRUE((*snap)->found());
  EXPECT_EQ((*snap)->get("IMPORTE1").number(), 20.0);
  ASSERT_TRUE((*snap)->seek("  4B "));
  EXPECT_FALSE((*snap)->found());
  // No lock is held by it, and nothing can be written through it.
  ASSERT_TRUE((*snap)->go_to(1));
  EXPECT_TRUE((*snap)->lock_record());
  EXPECT_TRUE((*snap)->put("IMPORTE1", 99.0));
  EXPECT_FALSE((*snap)->unlock());
  EXPECT_EQ(xbase_test::column(*shared, "IMPORTE1"), (std::vector<double>{10, 20, 30, 40}));
}

}  // namespace
