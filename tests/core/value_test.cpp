#include "core/value.h"

#include <gtest/gtest.h>

using value::Date;

namespace {

TEST(Date, TwoDigitYearsFallIn1930To2029) {
  EXPECT_EQ(Date::parse_dmy("01-01-22")->year(), 2022);
  EXPECT_EQ(Date::parse_dmy("30-03-29")->year(), 2029);
  EXPECT_EQ(Date::parse_dmy("30-03-30")->year(), 1930);
  EXPECT_EQ(Date::parse_dmy("31-12-99")->year(), 1999);
}

TEST(Date, RefusesWhatIsNotADate) {
  for (const char* bad : {"31-04-22", "29-02-22", "00-01-22", "01-13-22", "1-1-22", "ab-01-22"})
    EXPECT_FALSE(Date::parse_dmy(bad)) << bad;
  EXPECT_TRUE(Date::parse_dmy("29-02-24"));
  EXPECT_TRUE(Date::parse_dmy("  -  -  ")->empty());
}

TEST(Date, ArithmeticAndTexts) {
  Date start = *Date::parse_dmy("01-01-22");
  Date end = *Date::parse_dmy("31-12-22");
  EXPECT_EQ(end - start, 364);
  EXPECT_EQ((start + 365).dmy(), "01-01-23");
  EXPECT_EQ(end.dtos(), "20221231");
  EXPECT_EQ(Date::parse_dtos("20220228")->dmy(), "28-02-22");
  EXPECT_EQ(Date{}.dmy(), "  -  -  ");
  EXPECT_EQ(Date::from_ymd(2000, 1, 1).julian, 2451545);
}

TEST(Value, TypedAccessOfAnotherTypeReadsAsEmpty) {
  value::Value v(12.5);
  EXPECT_TRUE(v.is_number());
  EXPECT_EQ(v.text(), "");
  EXPECT_EQ(value::Value("x").number(), 0);
}

}  // namespace
