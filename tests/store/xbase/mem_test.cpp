// The configuration file format: byte-exact writing, additive reading, the name mask.

#include <cstring>
#include <fstream>
#include <iterator>

#include "folder.h"
#include "store/xbase/mem.h"

namespace {

using xbase::Variables;
using xbase_test::Folder;

// Builds one 32-byte variable header: the name from byte 0 with zeros after it, the type at 11,
// the length at 16, and at 17 the decimals OR'd with a high length byte used only for long text.
std::string header(const std::string& name, unsigned char type, unsigned char len, unsigned char dec,
                   unsigned char len_high = 0) {
  std::string h(32, '\0');
  std::memcpy(h.data(), name.data(), name.size());
  h[11] = static_cast<char>(type);
  h[16] = static_cast<char>(len);
  h[17] = static_cast<char>(dec | len_high);
  return h;
}

// The double's eight bytes in host memory order, so the expected stream follows the machine's byte
// order.
std::string double_bytes(double d) { return std::string(reinterpret_cast<const char*>(&d), 8); }

TEST(Mem, WritesEachKindOfVariableByteForByte) {
  Variables vars{{"MMEMCONFIR", std::string("+")},
                 {"MMEMPAGINA", 66},
                 {"MMEMTASA", 2.5},
                 {"MMEMFECHA", value::Date::from_ymd(2022, 12, 31)},
                 {"MMEMSI", true},
                 {"MNUMERO", 7}};  // outside the mask
  auto bytes = xbase::mem_bytes(vars, "MMEM*");
  ASSERT_TRUE(bytes.ok());
  // Variables come out in name order, not the order given, and MNUMERO is left out by the mask;
  // text length counts a closing zero byte ("+" takes 2), and the stream ends with 0x1A.
  std::string expected = header("MMEMCONFIR", 0xC3, 2, 0) + "+" + std::string(1, '\0') +
                         header("MMEMFECHA", 0xC4, 8, 0) +
                         double_bytes(value::Date::from_ymd(2022, 12, 31).julian) +
                         header("MMEMPAGINA", 0xCE, 8, 0) + double_bytes(66) +
                         header("MMEMSI", 0xCC, 1, 0) + std::string(1, '\1') +
                         header("MMEMTASA", 0xCE, 8, 1) + double_bytes(2.5) + "\x1A";
  EXPECT_EQ(*bytes, expected);
  // Text longer than 254 characters keeps its length in two bytes.
  auto wide = xbase::mem_bytes({{"MMEMLARGO", std::string(300, 'x')}}, "*");
  ASSERT_TRUE(wide.ok());
  // 300 characters plus the closing zero make 301: low byte 45 at offset 16, high byte 1 at offset
  // 17.
  EXPECT_EQ(wide->substr(0, 32), header("MMEMLARGO", 0xC3, 301 & 0xFF, 0, 301 >> 8));
}

TEST(Mem, ReadsAdditivelyWhatItWrote) {
  Folder dir;
  std::string path = dir / "SOCMEMOR.MEM";
  Variables saved{{"MMEMDIRWIN", std::string("C:\\WINDOWS\\NOTEPAD") + std::string(21, ' ')},
                  {"MMEMPAGINA", 72}, {"MMEMFECHA", value::Date{}}, {"MMEMLASER", false},
                  {"MMEMAVISO", std::string("")}};
  ASSERT_TRUE(xbase::write_mem(path, saved, "MMEM*").ok());
  Variables vars{{"MMEMPAGINA", 60}, {"MMEMLIMI2", std::string("+")}};
  ASSERT_TRUE(xbase::read_mem(path, vars).ok());
  // Six names: the five saved plus MMEMLIMI2, which the file lacks; MMEMPAGINA's 60 is replaced by
  // the file's 72.
  EXPECT_EQ(vars.size(), 6u);
  EXPECT_EQ(vars["MMEMPAGINA"].number(), 72);
  EXPECT_EQ(vars["MMEMLIMI2"].text(), "+");  // absent from the file: kept
  EXPECT_EQ(vars["MMEMDIRWIN"], saved["MMEMDIRWIN"]);
  EXPECT_EQ(vars["MMEMFECHA"], saved["MMEMFECHA"]);
  EXPECT_EQ(vars["MMEMLASER"], value::Value(false));
  EXPECT_EQ(vars["MMEMAVISO"], value::Value(""));
}

TEST(Mem, MasksMatchLikeTheOldCommandsDid) {
  EXPECT_TRUE(xbase::matches_mask("MMEMAVISO", "MMEM*"));
  // A trailing * also matches an empty rest.
  EXPECT_TRUE(xbase::matches_mask("MMEM", "MMEM*"));
  EXPECT_FALSE(xbase::matches_mask("MNUMERO", "MMEM*"));
  // ? stands for exactly one character, and the name must end where the mask ends, so A_XY fails.
  EXPECT_TRUE(xbase::matches_mask("A_X", "A?X"));
  EXPECT_FALSE(xbase::matches_mask("A_XY", "A?X"));
}

}  // namespace
