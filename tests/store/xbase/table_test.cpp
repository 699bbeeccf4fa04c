// Work areas and the operations over many records.

#include <fstream>

#include "folder.h"
#include "store/xbase/files.h"
#include "store/xbase/workspace.h"

namespace {

using xbase::Share;
using xbase::Table;
using xbase_test::Folder;

class Areas : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"CARAC", "DATOS"}) {
      std::string path = dir / (std::string(name) + ".DBF");
      ASSERT_TRUE(Table::create(path, xbase_test::section_fields()).ok());
      auto t = xbase_test::open_table(path);
      for (int company : {3, 1, 2}) xbase_test::add_section(*t, company, "B ", company * 10);
      ASSERT_TRUE(t->create_index(dir / (std::string(name) + ".NDX"), "str(EMPRESA,3)+APARTADO").ok());
    }
    ASSERT_TRUE(ws.use(3, dir / "CARAC.DBF", "carac").ok());
    ASSERT_TRUE(ws.current()->attach_index(dir / "CARAC.NDX").ok());
    ASSERT_TRUE(ws.use(4, dir / "DATOS.DBF", "DATOS").ok());
    ASSERT_TRUE(ws.current()->attach_index(dir / "DATOS.NDX").ok());
  }
  Folder dir;
  xbase::Workspace ws;
};

TEST_F(Areas, SelectingAnotherAreaNeverMovesARecordPointer) {
  ASSERT_TRUE(ws.select("CARAC").ok());
  ASSERT_TRUE(ws.current()->seek("  2").ok());
  ASSERT_TRUE(ws.select(4).ok());
  ASSERT_TRUE(ws.current()->go_bottom().ok());
  EXPECT_EQ(ws.current()->recno(), 1u);
  ASSERT_TRUE(ws.select("carac").ok());
  EXPECT_EQ(ws.current_area(), 3);
  EXPECT_EQ(ws.current()->recno(), 3u);
  EXPECT_TRUE(ws.current()->found());
  EXPECT_FALSE(ws.select("NADA").ok());
  ASSERT_TRUE(ws.select(9).ok());
  EXPECT_EQ(ws.current(), nullptr);
  ws.set_hide_deleted(false);
  EXPECT_FALSE(ws.alias("DATOS")->hide_deleted());
}

TEST_F(Areas, LocateAndContinueHonourTheWhileCondition) {
  Table& t = *ws.alias("DATOS");
  auto at_least = [](double v) { return [v](const Table& r) { return r.get(3).number() >= v; }; };
  ASSERT_TRUE(t.locate(at_least(20)).ok());
  EXPECT_TRUE(t.found());
  EXPECT_EQ(t.get(3).number(), 20);
  ASSERT_TRUE(t.continue_locate().ok());
  EXPECT_EQ(t.get(3).number(), 30);
  ASSERT_TRUE(t.continue_locate().ok());
  EXPECT_FALSE(t.found());
  EXPECT_TRUE(t.eof());
  // With a while-condition the scan starts where the pointer is and stops at the first record
  // failing it, on that record.
  ASSERT_TRUE(t.go_top().ok());
  ASSERT_TRUE(t.locate(at_least(30), [](const Table& r) { return r.get(1).number() < 2; }).ok());
  EXPECT_FALSE(t.found());
  EXPECT_EQ(t.get(1).number(), 2);
}

TEST_F(Areas, EvalAppendFromAndCopyTo) {
  Table& t = *ws.alias("DATOS");
  ASSERT_TRUE(t.eval([](Table& r) {
                 if (!r.lock_record()) return xbase::Status::fail("lock");
                 if (auto s = r.put("EMPRESA", r.get(1).number() + 100); !s) return s;
                 return r.unlock();
               }, [](const Table& r) { return r.get(1).number() != 2; }).ok());
  EXPECT_EQ(xbase_test::column(t, "EMPRESA"), (std::vector<double>{2, 101, 103}));

  // Deleted source records are left out; fields are matched by name.
  std::string other = dir / "OTRA.DBF";
  ASSERT_TRUE(Table::create(other, {{"APARTADO", 'C', 2, 0}, {"EMPRESA", 'N', 3, 0}, {"X", 'C', 1, 0}}).ok());
  {
    auto o = xbase_test::open_table(other);
    for (int company : {7, 8, 9}) {
      ASSERT_TRUE(o->append_blank().ok());
      ASSERT_TRUE(o->put("EMPRESA", company).ok());
      ASSERT_TRUE(o->put("APARTADO", std::string("PE")).ok());
      if (company == 8) {
        ASSERT_TRUE(o->mark_deleted().ok());
      }
    }
  }
  ASSERT_TRUE(t.append_from(other, [](const Table& r) { return r.get("EMPRESA").number() < 9; }).ok());
  EXPECT_EQ(xbase_test::column(t, "EMPRESA"), (std::vector<double>{2, 7, 101, 103}));
  EXPECT_TRUE(t.check_indexes().ok());

  std::string copy = dir / "COPIA.DBF";
  ASSERT_TRUE(t.copy_to(copy, {"APARTADO", "EMPRESA"}).ok());
  auto c = xbase_test::open_table(copy);
  ASSERT_EQ(c->fields().size(), 2u);
  EXPECT_EQ(c->fields()[0].name, "APARTADO");
  EXPECT_EQ(xbase_test::column(*c, "EMPRESA"), (std::vector<double>{2, 7, 101, 103}));
}

TEST_F(Areas, RemovingAllRecordsNeedsExclusiveUse) {
  EXPECT_FALSE(ws.alias("DATOS")->zap().ok());
  ws.close_all();
  auto t = xbase_test::open_table(dir / "DATOS.DBF", Share::Exclusive);
  ASSERT_TRUE(t->attach_index(dir / "DATOS.NDX").ok());
  ASSERT_TRUE(t->zap().ok());
  EXPECT_EQ(t->reccount(), 0u);
  EXPECT_TRUE(t->eof());
  xbase_test::add_section(*t, 5, "B ");
  ASSERT_TRUE(t->seek("  5B ").ok());
  EXPECT_TRUE(t->found());
}

TEST(Files, RenameCopyEraseExists) {
  Folder dir;
  std::string a = dir / "SOCEMPRE.RES", b = dir / "SOCEMPRE.DBF";
  ASSERT_TRUE(Table::create(a, xbase_test::section_fields()).ok());
  ASSERT_TRUE(xbase::copy_file(a, dir / "COPIA.RES").ok());
  ASSERT_TRUE(xbase::rename_file(a, b).ok());
  EXPECT_FALSE(xbase::file_exists(a));
  EXPECT_TRUE(xbase::file_exists(b));
  EXPECT_FALSE(xbase::rename_file(dir / "COPIA.RES", b).ok()) << "never renamed over a file";
  EXPECT_TRUE(xbase::file_exists(dir / "COPIA.RES"));
  ASSERT_TRUE(xbase::erase_file(b).ok());
  EXPECT_FALSE(xbase::erase_file(b).ok());
  EXPECT_FALSE(xbase::copy_file(b, a).ok());
}

}  // namespace

namespace {

// Appends in exclusive use reach the file and the index at their release, and the header's
// count at the close: another opening afterwards finds them all, in key order.
TEST(Exclusive, AppendsReachTheFileTheIndexAndTheHeader) {
  xbase_test::Folder dir;
  const std::string path = dir / "T.DBF", index = dir / "T.NTX";
  ASSERT_TRUE(xbase::Table::create(path, xbase_test::section_fields(1)).ok());
  {
    auto t = xbase_test::open_table(path);
    ASSERT_TRUE(t->create_index(index, "str(EMPRESA,3)+APARTADO").ok());
  }
  {
    auto t = xbase_test::open_table(path, xbase::Share::Exclusive);
    ASSERT_TRUE(t->attach_index(index).ok());
    // Companies 300, 299, ..., 1: 300 appends, each splitting pages in turn.
    for (int c = 300; c >= 1; --c) xbase_test::add_section(*t, c, "B ");
    EXPECT_EQ(t->reccount(), 300u);
  }
  auto t = xbase_test::open_table(path);
  ASSERT_TRUE(t->attach_index(index).ok());
  EXPECT_TRUE(t->check_indexes().ok()) << t->check_indexes().error();
  EXPECT_EQ(t->reccount(), 300u);
  std::vector<double> companies = xbase_test::column(*t, "EMPRESA");
  ASSERT_EQ(companies.size(), 300u);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(companies[i], i + 1);
  // The header's count, bytes 4 to 7.
  std::ifstream in(path, std::ios::binary);
  unsigned char h[8];
  in.read(reinterpret_cast<char*>(h), 8);
  EXPECT_EQ(h[4] | (h[5] << 8), 300);
}

}  // namespace
