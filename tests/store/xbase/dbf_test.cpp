// The table file format: header bytes, field values, counts after an interrupted append.

#include <fstream>
#include <iterator>

#include "folder.h"
#include "core/value.h"
#include "store/xbase/table.h"

namespace {

using xbase::FieldDef;
using xbase::Table;
using xbase_test::Folder;

// Reads the whole file in binary, so bytes such as 0x0D and 0x1A come back unchanged.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One field of each kind: numbers, text, a date, a logical, and a number with two decimals. A
// record is 1 + 3 + 35 + 8 + 1 + 12 = 60 bytes.
const std::vector<FieldDef> kRegister{
    {"NUMERO", 'N', 3, 0}, {"NOMBRE", 'C', 35, 0}, {"PERINI", 'D', 8, 0},
    {"JURIDICA", 'L', 1, 0}, {"IMPORTE", 'N', 12, 2}};

TEST(Dbf, WritesTheDbaseThreeLayoutByteForByte) {
  Folder dir;
  std::string path = dir / "EMPRE.DBF";
  ASSERT_TRUE(Table::create(path, kRegister).ok());
  {
    auto t = xbase_test::open_table(path);
    auto added = t->append_blank();
    ASSERT_TRUE(added.ok() && *added);
    ASSERT_TRUE(t->put("NUMERO", 7).ok());
    ASSERT_TRUE(t->put("NOMBRE", std::string("ACME, S.L.")).ok());
    ASSERT_TRUE(t->put("PERINI", value::Date::from_ymd(2022, 1, 31)).ok());
    ASSERT_TRUE(t->put("JURIDICA", true).ok());
    ASSERT_TRUE(t->put("IMPORTE", -1234.565).ok());
    ASSERT_TRUE(t->unlock().ok());
  }
  std::string b = file_bytes(path);
  // The header is 32 + 5 * 32 + 1 = 193 bytes: the file header, 32 bytes per field, and the 0x0D
  // terminator. One more byte after the record holds the 0x1A end mark.
  const int header = 32 + 5 * 32 + 1, record = 1 + 3 + 35 + 8 + 1 + 12;
  ASSERT_EQ(b.size(), static_cast<std::size_t>(header + record + 1));
  EXPECT_EQ(b[0], 0x03);
  // The record count is four little-endian bytes at offset 4.
  EXPECT_EQ(b.substr(4, 4), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8, header);
  EXPECT_EQ(static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8, record);
  // Field names are zero-padded to 11 bytes. The type is at offset 11, the length at 16 and the
  // decimals at 17; the fifth descriptor starts at 32 + 4 * 32.
  EXPECT_EQ(b.substr(32, 11), std::string("NUMERO\0\0\0\0\0", 11));
  EXPECT_EQ(b[32 + 11], 'N');
  EXPECT_EQ(b[32 + 16], 3);
  EXPECT_EQ(b[4 * 32 + 32 + 17], 2);  // decimals of IMPORTE
  EXPECT_EQ(b[header - 1], 0x0D);
  // The leading blank is the record's deletion byte, followed by "  7". The name is padded to 35,
  // the date is written as 20220131 and the logical as T. -1234.565 is written right-aligned in 12
  // characters with two decimals.
  EXPECT_EQ(b.substr(header, record),
            std::string("   7ACME, S.L.") + std::string(25, ' ') + "20220131T" + "    -1234.57");
  EXPECT_EQ(b.back(), 0x1A);
}

TEST(Dbf, ReadsBackEveryKindOfField) {
  Folder dir;
  std::string path = dir / "T.DBF";
  ASSERT_TRUE(Table::create(path, kRegister).ok());
  auto t = xbase_test::open_table(path);
  ASSERT_TRUE(t->append_blank().ok());
  // The blank record: blanks, zero, the empty date, false.
  EXPECT_EQ(t->get("NOMBRE").text(), std::string(35, ' '));
  EXPECT_EQ(t->get("NUMERO").number(), 0);
  EXPECT_TRUE(t->get("PERINI").date().empty());
  EXPECT_FALSE(t->get("JURIDICA").flag());
  ASSERT_TRUE(t->put(2, std::string("NOMBRE MUCHO MAS LARGO QUE TREINTA Y CINCO LETRAS")).ok());
  ASSERT_TRUE(t->put(5, 2.675).ok());
  ASSERT_TRUE(t->unlock().ok());
  ASSERT_TRUE(t->go_to(1).ok());
  EXPECT_EQ(t->get(2).text(), "NOMBRE MUCHO MAS LARGO QUE TREINTA ");
  EXPECT_EQ(t->get("importe").number(), 2.68);  // halves away from zero, by field name in any case
  EXPECT_EQ(t->raw(5), "        2.68");
}

TEST(Dbf, RefusesWritesThatWouldLoseData) {
  Folder dir;
  std::string path = dir / "T.DBF";
  ASSERT_TRUE(Table::create(path, kRegister).ok());
  auto t = xbase_test::open_table(path);
  ASSERT_TRUE(t->append_blank().ok());
  EXPECT_FALSE(t->put("NUMERO", 1000).ok()) << "too wide for N3";
  EXPECT_FALSE(t->put("NUMERO", std::string("7")).ok()) << "text into a number";
  EXPECT_FALSE(t->put("NADA", 1).ok());
  EXPECT_FALSE(t->put(6, 1).ok());
  // The refused puts leave the blank record's zero untouched.
  EXPECT_EQ(t->get("NUMERO").number(), 0);
  ASSERT_TRUE(t->unlock().ok());
  EXPECT_FALSE(t->put("NUMERO", 5).ok()) << "a write without the record's lock";
  EXPECT_FALSE(Table::create(path, kRegister).ok()) << "an existing table is not replaced";
  EXPECT_FALSE(Table::create(dir / "B.DBF", {{"1BAD", 'C', 2, 0}}).ok());
  EXPECT_FALSE(Table::create(dir / "B.DBF", {{"X", 'M', 10, 0}}).ok());
}

TEST(Dbf, AnInterruptedAppendLeavesEveryFinishedRecordReadable) {
  Folder dir;
  std::string path = dir / "T.DBF";
  ASSERT_TRUE(Table::create(path, xbase_test::section_fields()).ok());
  {
    auto t = xbase_test::open_table(path);
    for (int i = 1; i <= 3; ++i) xbase_test::add_section(*t, i, "B ");
  }
  // A workstation stopped after writing half of a fourth record, before the header count
  // and the end mark: the header still says 3 but the file holds 3.5 records; another one
  // stopped after writing the header count of a record it never wrote.
  std::string b = file_bytes(path);
  // The record length comes from the test's own sum for section_fields(). The torn copy drops the
  // final end mark and adds 21 bytes of X.
  int record = 1 + 3 + 2 + 36;
  std::string torn = b.substr(0, b.size() - 1) + std::string(record / 2, 'X');
  // The second copy keeps the three records but claims 9 in the header's count byte.
  for (const std::string& bytes : {torn, [&] { std::string c = b; c[4] = 9; return c; }()}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    auto t = xbase_test::open_table(path);
    EXPECT_EQ(t->reccount(), 3u);
    EXPECT_EQ(xbase_test::column(*t, "EMPRESA"), (std::vector<double>{1, 2, 3}));
    // In both cases the new record becomes number 4, and the count reads 4 afterwards.
    xbase_test::add_section(*t, 4, "B ");
    ASSERT_TRUE(t->go_to(4).ok());
    EXPECT_EQ(t->get("EMPRESA").number(), 4);
    EXPECT_EQ(t->reccount(), 4u);
  }
}

}  // namespace
