// Another xBase program reads our files and we read its: Perl's XBase module stands in for
// the other programs of the office. Skipped where perl or the module is missing.

#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "folder.h"
#include "support/perl_xbase.h"

namespace {

using xbase::Table;
using xbase_test::Folder;

using testing_perl::have_perl_xbase;

std::string run_perl(const Folder& dir, const std::string& script) {
  return testing_perl::run_perl(dir.path(), script);
}

TEST(OutsideReader, ReadsOurTableAndWalksOurIndexInKeyOrder) {
  if (!have_perl_xbase()) GTEST_SKIP() << "perl with the XBase module is not installed";
  Folder dir;
  std::string path = dir / "DATOS.DBF";
  std::vector<xbase::FieldDef> fields{{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0},
                                      {"IMPORTE", 'N', 12, 2}, {"FECHA", 'D', 8, 0}, {"SI", 'L', 1, 0}};
  ASSERT_TRUE(Table::create(path, fields).ok());
  auto t = xbase_test::open_table(path);
  // Enough records for a tree of several levels, added out of key order.
  const int kRecords = 5000;
  for (int i = 0; i < kRecords; ++i) {
    ASSERT_TRUE(t->append_blank().ok());
    ASSERT_TRUE(t->put(1, (i * 7919) % 997 + 1).ok());
    ASSERT_TRUE(t->put(2, std::string(i % 2 ? "B " : "PE")).ok());
    ASSERT_TRUE(t->put(3, i * -0.5).ok());
    ASSERT_TRUE(t->put(4, value::Date::from_ymd(2022, 1 + i % 12, 1 + i % 28)).ok());
    ASSERT_TRUE(t->put(5, i % 3 == 0).ok());
    if (i == 1) {
      ASSERT_TRUE(t->mark_deleted().ok());
    }
  }
  ASSERT_TRUE(t->unlock().ok());
  ASSERT_TRUE(t->create_index(dir / "DATOS.NDX", "str(EMPRESA)+APARTADO").ok());
  // Some updates after creation, so that the pages the reader walks were split and merged.
  for (std::uint32_t r = 1; r <= 400; ++r) {
    ASSERT_TRUE(t->go_to(r * 7).ok());
    ASSERT_TRUE(t->lock_record());
    ASSERT_TRUE(t->put(1, 998 - static_cast<int>(r % 50)).ok());
  }
  ASSERT_TRUE(t->unlock().ok());
  t.reset();
  ASSERT_EQ(::symlink((dir / "DATOS.NDX").c_str(), (dir / "DATOS.ntx").c_str()), 0);

  std::string out = run_perl(dir,
      "my $t = XBase->new('" + path + "') or die XBase->errstr;\n"
      "print $t->last_record + 1, \"\\n\";\n"
      "for my $i (0, 1, 4999) { my @r = $t->get_record($i); print join('|', @r), \"\\n\"; }\n"
      "my $ix = XBase::Index->new('" + (dir / "DATOS.ntx") + "', type => 'C') or die XBase::Index->errstr;\n"
      "$ix->prepare_select; my ($n, $prev, $bad) = (0, '', 0);\n"
      "while (my ($k, $v) = $ix->fetch) { $n++; $bad++ if $k lt $prev; $prev = $k; }\n"
      "print \"$n $bad\\n\";\n");
  // Record 1: company 1, the deleted record 2, the last one; then the index walk.
  auto reopened = xbase_test::open_table(path);
  ASSERT_TRUE(reopened->go_to(5000).ok());
  std::string last = "0|" + std::to_string(static_cast<int>(reopened->get(1).number())) + "|B|-2499.5|20220816|0";
  EXPECT_EQ(out, "5000\n0|1|PE|0|20220101|1\n1|941|B|-0.5|20220202|0\n" + last + "\n5000 0\n")
      << out;
}

TEST(OutsideReader, WeReadATableItWrote) {
  if (!have_perl_xbase()) GTEST_SKIP() << "perl with the XBase module is not installed";
  Folder dir;
  std::string path = dir / "suya.dbf";  // the module adds ".dbf" to any other name
  std::string out = run_perl(dir,
      "my $t = XBase->create(name => '" + path + "', field_names => ['NUMERO','NOMBRE','PERINI','JURIDICA','IMPORTE'],"
      " field_types => ['N','C','D','L','N'], field_lengths => [3,35,8,1,12], field_decimals => [0,0,0,0,2])"
      " or die XBase->errstr;\n"
      "$t->set_record(0, 7, 'ACME, S.L.', '20220131', 1, -1234.5);\n"
      "$t->set_record(1, 12, 'BORRADA', '20221231', 0, 3);\n"
      "$t->delete_record(1);\n"
      "$t->close; print \"ok\\n\";\n");
  ASSERT_EQ(out, "ok\n");
  auto t = xbase_test::open_table(path);
  ASSERT_EQ(t->reccount(), 2u);
  EXPECT_EQ(t->get("NUMERO").number(), 7);
  EXPECT_EQ(t->get("NOMBRE").text(), "ACME, S.L." + std::string(25, ' '));
  EXPECT_EQ(t->get("PERINI").date(), value::Date::from_ymd(2022, 1, 31));
  EXPECT_TRUE(t->get("JURIDICA").flag());
  EXPECT_EQ(t->get("IMPORTE").number(), -1234.5);
  ASSERT_TRUE(t->skip().ok());
  EXPECT_TRUE(t->eof()) << "the deleted record is hidden";
  t->set_hide_deleted(false);
  ASSERT_TRUE(t->go_to(2).ok());
  EXPECT_TRUE(t->deleted());
  EXPECT_EQ(t->get("NOMBRE").text().substr(0, 7), "BORRADA");
}

}  // namespace
