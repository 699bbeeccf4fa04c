#include "store/supplied.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/cp850.h"
#include "store/tables.h"
#include "store/xbase/table.h"

namespace {

std::string source_file(const std::string& name) {
  std::ifstream in(std::string(DORVANE_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SuppliedTexts, EveryBlockKeyInItsOrderWithItsRecords) {
  auto blocks = store::parse_texts(source_file("soctexto.txt"), "soctexto.txt");
  ASSERT_TRUE(blocks) << blocks.error();
  // The keyed blocks in order, and how many screen blocks follow each without a key.
  struct Expected { const char* key; int followers; int records; };
  const Expected expected[] = {
      {"I ", 3, 19}, {"B ", 6, 19}, {"PE", 6, 19}, {"EC", 3, 19}, {"AC", 1, 19}, {"AJ", 5, 19},
      {"CO", 0, 19}, {"D ", 11, 19}, {"FU", 0, 19}, {"GR", 0, 19}, {"L ", 4, 19}, {"L6", 0, 19},
      {"TF", 1, 19}, {"TR", 0, 19}, {"PA", 1, 19}, {"PF", 0, 19}, {"VI", 0, 19},
      {" 1", 0, 41}, {" 2", 0, 26}, {"12", 0, 93}, {"14", 0, 50}, {"15", 0, 60}, {"16", 0, 50},
      {"17", 0, 114}, {"21", 0, 11}, {"22", 0, 43}, {"23", 0, 10}, {"24", 0, 35}, {"26", 0, 20},
      {"b ", 0, 93}, {"pe", 0, 109}, {"ec", 0, 136}, {"cb", 0, 73}, {"cp", 0, 33}, {"CJ", 0, 49}, {"IG", 0, 26},
      {"ME", 0, 247},
      {"M1", 0, 53}, {"M2", 0, 67}, {"M3", 0, 70}, {"M4", 0, 27}, {"M5", 0, 29}, {"M6", 0, 8},
      {"NE", 0, 1},
  };
  std::size_t i = 0;
  for (const Expected& e : expected) {
    for (int k = 0; k <= e.followers; ++k, ++i) {
      ASSERT_LT(i, blocks->size());
      const auto& b = (*blocks)[i];
      EXPECT_EQ(b.key, k == 0 ? e.key : "  ") << "block " << i << " after " << e.key;
      EXPECT_EQ(static_cast<int>(b.lines.size()), e.records) << e.key;
      EXPECT_FALSE(text::trim(b.lines[0]).empty()) << "every block has its title, " << e.key;
    }
  }
  EXPECT_EQ(i, blocks->size());
}

TEST(SuppliedTexts, SourceFormatErrorsNameTheLine) {
  struct Case { const char* source; const char* error; };
  const Case cases[] = {
      {"=== AB === 2\nuno\ndos\ntres\n", "the last block has more lines"},
      {"=== AB === 1\nuno\ndos\n=== CD === 1\nx\n", "line 4: the block before has more lines"},
      {"texto suelto\n", "line 1: text before the first block"},
      {"=== AB ==\n", "line 1: a block header"},
      {"=== AB === 0\n", "needs its number of records"},
  };
  for (const Case& c : cases) {
    auto r = store::parse_texts(c.source, "t.txt");
    ASSERT_FALSE(r) << c.source;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
  auto ok = store::parse_texts("# nota\n=== ~~ === 3\nTítulo\n", "t.txt");
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)[0].key, "  ");
  EXPECT_EQ((*ok)[0].lines, (std::vector<std::string>{text::cp850("Título"), "", ""}));
}

TEST(SuppliedTexts, TableHoldsTheKeyOnTheFirstRecordOfEachBlock) {
  char dir[] = "/tmp/dorvane-texts-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string path = std::string(dir) + "/SOCTEXTO.DBF";
  auto blocks = store::parse_texts("=== B  === 3\nBALANCE\n\nlínea\n=== ~~ === 2\nSIGUE\n", "t");
  ASSERT_TRUE(blocks);
  ASSERT_TRUE(store::write_texts(*blocks, path));
  auto t = xbase::Table::open(path);
  ASSERT_TRUE(t) << t.error();
  ASSERT_TRUE((*t)->create_index(std::string(dir) + "/SOCTEXTO.NDX", "CLAVE"));
  ASSERT_TRUE((*t)->seek("B "));
  ASSERT_TRUE((*t)->found());
  EXPECT_EQ((*t)->recno(), 1u);
  EXPECT_EQ((*t)->get("TEXTO").text(), text::pad("BALANCE", store::kTextoWidth));
  ASSERT_TRUE((*t)->set_order(0));
  ASSERT_TRUE((*t)->go_to(3));
  EXPECT_EQ(text::rtrim((*t)->get("TEXTO").text()), text::cp850("línea"));
  ASSERT_TRUE((*t)->go_to(4));
  EXPECT_EQ((*t)->get("CLAVE").text(), "  ");
  EXPECT_EQ((*t)->reccount(), 5u);
  t->reset();
  std::filesystem::remove_all(dir);
}

TEST(SuppliedMemory, StartConfigurationSource) {
  auto vars = store::parse_memory(source_file("socmemor.txt"), "socmemor.txt");
  ASSERT_TRUE(vars) << vars.error();
  EXPECT_EQ((*vars)["MMEMAVISO"].text(), "\a");
  EXPECT_EQ((*vars)["MMEMCONFIR"].text(), "-");
  EXPECT_EQ((*vars)["MMEMCOLOR"].text(), "+");
  EXPECT_EQ((*vars)["MMEMCURSOR"].number(), 1);
  EXPECT_EQ((*vars)["MMEMPAGINA"].number(), 66);
  EXPECT_EQ((*vars)["MMEMDIRANT"].text(), "DORV21  ");
  EXPECT_FALSE(store::parse_memory("MMEMX Q 1\n", "m"));
  EXPECT_FALSE(store::parse_memory("MMEMX C sin comillas\n", "m"));
}

}  // namespace
