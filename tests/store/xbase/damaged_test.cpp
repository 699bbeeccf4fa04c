// Truncated and corrupted files: every reader gives an error naming the file, never a crash
// and never a change to the file. Each good file is cut at every length and has bytes
// overwritten at every offset of its header and first page.

#include <fstream>
#include <iterator>

#include "folder.h"
#include "store/xbase/mem.h"

namespace {

using xbase::Table;
using xbase_test::Folder;

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void write_all(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every variant of `good`: cut to every `cut_step`-th length below cut_limit, and each byte in
// [0, poke_limit) set to a few hostile values.
std::vector<std::string> variants(const std::string& good, std::size_t cut_limit, std::size_t poke_limit,
                                  std::size_t cut_step = 1) {
  std::vector<std::string> out;
  for (std::size_t n = 0; n < std::min(cut_limit, good.size()); n += cut_step) out.push_back(good.substr(0, n));
  for (std::size_t at = 0; at < std::min(poke_limit, good.size()); ++at)
    for (unsigned char v : {0x00, 0xFF, 0x7F, 0x0D, 0x1A}) {
      std::string bad = good;
      bad[at] = static_cast<char>(v);
      if (bad != good) out.push_back(bad);
    }
  return out;
}

TEST(Damaged, TablesAreRefusedOrReadWithoutHarm) {
  Folder dir;
  std::string path = dir / "T.DBF";
  ASSERT_TRUE(Table::create(path, xbase_test::section_fields()).ok());
  {
    auto t = xbase_test::open_table(path);
    xbase_test::add_section(*t, 7, "B ", 1);
  }
  const std::string good = read_all(path);
  for (const std::string& bad : variants(good, good.size(), 32 + 5 * 32 + 1)) {
    write_all(path, bad);
    auto t = Table::open(path);
    if (!t) {
      EXPECT_NE(t.error().find(path), std::string::npos) << t.error();
      continue;
    }
    // A header that still parses: every record can be visited.
    (void)xbase_test::column(**t, "EMPRESA");
    t->reset();
    EXPECT_EQ(read_all(path), bad) << "opening a damaged table changed it";
  }
  std::remove(path.c_str());
  auto missing = Table::open(path);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find(path), std::string::npos);
}

TEST(Damaged, IndexesAreRefusedOrFoundOutAndRebuilt) {
  Folder dir;
  std::string path = dir / "T.DBF", index = dir / "T.NDX";
  ASSERT_TRUE(Table::create(path, xbase_test::section_fields(1)).ok());
  auto t = xbase_test::open_table(path);
  for (int i = 0; i < 300; ++i) xbase_test::add_section(*t, i % 997, i % 2 ? "B " : "PE");
  ASSERT_TRUE(t->create_index(index, "str(EMPRESA)+APARTADO").ok());
  t->close_indexes();
  const std::string good = read_all(index);
  std::size_t root = static_cast<unsigned char>(good[4]) | static_cast<unsigned char>(good[5]) << 8;
  // The header, and the root page, which the reader must never trust blindly.
  auto bad_files = variants(good, 2048, 280, 31);
  for (const std::string& v : variants(good.substr(root), 0, 200))
    bad_files.push_back(good.substr(0, root) + v);
  for (const std::string& bad : bad_files) {
    write_all(index, bad);
    xbase::Status s = t->attach_index(index);
    if (s) s = t->seek("  7B ");
    if (s) s = t->go_bottom();
    if (s) s = t->check_indexes();
    if (!s) {
      EXPECT_NE(s.error().find(index), std::string::npos) << s.error();
    }
    t->close_indexes();
  }
  // A stale index (the table grew behind its back) is found out and rebuilt.
  write_all(index, good);
  xbase_test::add_section(*t, 998, "ZZ");
  ASSERT_TRUE(t->attach_index(index).ok());
  xbase::Status stale = t->check_indexes();
  ASSERT_FALSE(stale.ok());
  EXPECT_NE(stale.error().find(index), std::string::npos);
  ASSERT_TRUE(t->reindex().ok());
  EXPECT_TRUE(t->check_indexes().ok());
  ASSERT_TRUE(t->seek("998ZZ").ok());
  EXPECT_TRUE(t->found());
}

TEST(Damaged, MemoryVariableFilesChangeNothingWhenRefused) {
  Folder dir;
  std::string path = dir / "C.MEM";
  ASSERT_TRUE(xbase::write_mem(path, {{"MMEMA", std::string("abc")}, {"MMEMB", 1.5},
                                      {"MMEMC", value::Date{2459581}}, {"MMEMD", true}}, "*").ok());
  const std::string good = read_all(path);
  for (const std::string& bad : variants(good, good.size(), good.size())) {
    write_all(path, bad);
    xbase::Variables vars{{"MMEMA", std::string("kept")}};
    xbase::Status s = xbase::read_mem(path, vars);
    if (!s) {
      EXPECT_NE(s.error().find(path), std::string::npos) << s.error();
      EXPECT_EQ(vars.size(), 1u);
      EXPECT_EQ(vars["MMEMA"].text(), "kept");
    }
  }
}

}  // namespace
