#include "output/return/field_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/cp850.h"

namespace {

using output::ret::F_ALFANUM;
using output::ret::FieldWriter;

TEST(FieldWriter, Amounts) {
  struct Case {
    double euros;
    const char* written;
  };
  const Case cases[] = {
      {1234.5, "00000000000123450"},
      {-0.01, "N0000000000000001"},
      {0, "00000000000000000"},
      // Halves of a cent away from zero, as by hand: 0.015 is 0.02, -2.675 is -2.68.
      {0.015, "00000000000000002"},
      {-2.675, "N0000000000000268"},
      // The widest amounts: 15 integer digits, 14 when negative; every digit exact.
      {999999999999999, "99999999999999900"},
      {-99999999999999, "N9999999999999900"},
      {123456789012.34, "00012345678901234"},
      // Either side of 10^15 cents: 999,999,999,999,999 cents; 12,345,678,901,234.50 is
      // 1,234,567,890,123,450 cents, 16 digits.
      {9999999999999.99, "00999999999999999"},
      {-12345678901234.5, "N1234567890123450"},
  };
  for (const Case& c : cases) {
    FieldWriter w;
    w.amount(c.euros);
    EXPECT_EQ(w.bytes(), c.written) << c.euros;
    EXPECT_EQ(w.refused(), "");
  }
}

TEST(FieldWriter, AValueTooWideIsRefusedNamingItsPageAndField) {
  FieldWriter w;
  w.start_page("4B");
  w.amount(1);
  w.zero_amounts(3);
  // 1,000,000,000,000,000.00 has 16 integer digits: 18 characters of cents.
  w.amount(1e15);
  w.amount(-1e14);  // 15 integer digits and the sign
  EXPECT_EQ(text::utf8(w.refused()), "página 4B, campo 5");
  EXPECT_EQ(w.col(), 6u * 17) << "the field keeps its width";
  FieldWriter n;
  n.start_page("1 ");
  n.number(12345, 4);
  EXPECT_EQ(text::utf8(n.refused()), "página 1, campo 1");
}

TEST(FieldWriter, WholeNumbersTextsAndDates) {
  FieldWriter w;
  w.number(6920, 4);
  w.number(0, 9);
  w.number(-5, 3);
  w.number(1249.5, 5);  // rounded to units, halves away from zero
  EXPECT_EQ(w.bytes(), "6920" "000000000" "N05" "01250");

  // "Muñoz y Cía, S.L." in code page 850: the accented i is a blank, ñ the byte 0xD1, and three
  // blanks fill the field of 20.
  FieldWriter t;
  t.text(text::cp850("Muñoz y Cía, S.L."), 20);
  EXPECT_EQ(t.bytes(), "MU\xD1OZ Y C A, S.L.   ");
  FieldWriter cut;
  cut.text("   CONSTRUCCIONES Y CONTRATAS DEL NORTE", 20);  // leading blanks go, the rest is cut
  EXPECT_EQ(cut.bytes(), "CONSTRUCCIONES Y CON");
  FieldWriter own;
  own.text(" abc ");  // no width: its own length after trimming
  own.text("\\AEAT\\200\\20022007.SOC", 20);  // blanks made of the backslashes at an end go too
  EXPECT_EQ(own.bytes(), "ABC" "AEAT 200 20022007.SO");

  FieldWriter d;
  d.date(value::Date{}, 8);
  d.date(value::Date::from_ymd(2022, 1, 31));
  d.date(value::Date::from_ymd(2022, 1, 31), 6);
  EXPECT_EQ(d.bytes(), "        " "20220131" "310122");
}

TEST(TextCleaning, OnlyTheAllowedBytesPass) {
  struct Case {
    std::string cp850;
    std::string clean;
  };
  const Case cases[] = {
      {text::cp850("ñÑçÇ"), "\xD1\xD1\xC7\xC7"},
      {text::cp850("áéíóú ÁÉÍÓÚ ü"), std::string(13, ' ')},  // trimmed first: the blanks inside stay
      {text::cp850("Nº 3, 1ª planta"), "N  3, 1  PLANTA"},
      {"a/b\\c(d)+e*f", "A B C D  E F"},
      {"0123456789:;&',-._", "0123456789:;&',-._"},
      {"<tag>", " TAG "},
      {std::string("x\0y", 3) + "\r\n\x1A" + "z", "X Y   Z"},
      {"  lower Case  ", "LOWER CASE"},
  };
  for (const Case& c : cases) EXPECT_EQ(F_ALFANUM(c.cp850), c.clean) << text::utf8(c.cp850);
  // Every byte of code page 850 comes out as an allowed byte.
  std::string every;
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
  for (unsigned char c : F_ALFANUM("x" + every + "x")) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= ';') || c == ' ' || c == '&' ||
                         c == '\'' || c == ',' || c == '-' || c == '.' || c == '_' || c == 0xD1 || c == 0xC7;
    EXPECT_TRUE(allowed) << static_cast<int>(c);
  }
}

}  // namespace
