#include "shell/mask.h"

#include <gtest/gtest.h>

#include "core/cp850.h"

using shell::mask::Editor;
using shell::mask::transform;
using value::Value;

namespace {

TEST(Mask, TransformShowsValuesAsTheScreensDo) {
  struct Case { Value v; const char* mask; const char* shown; };
  const Case cases[] = {
      {1250.0, "99,999,999.99", "     1,250.00"},
      {-5.0, "99,999,999.99", "        -5.00"},
      {-9999999.99, "99,999,999.99", "-9,999,999.99"},
      {99999999.99, "99,999,999.99", "99,999,999.99"},
      {100000000.0, "99,999,999.99", "*************"},
      {-10000000.0, "99,999,999.99", "*************"},
      {0.0, "9,999", "    0"},
      {0.5, "999.99", "  0.50"},
      {2.675, "999.99", "  2.68"},
      {12.34567, "999.9999", " 12.3457"},
      {7.0, "999", "  7"},
      {123456789012.0, "999,999,999,999", "123,456,789,012"},
      // A million or more takes every separator where the grouped whole part fits the nine
      // places before the point of "99999,999.99"; where it does not, the mask's own places.
      {1000000.0, "99999,999.99", "1,000,000.00"},
      {9999999.99, "99999,999.99", "9,999,999.99"},
      {12345678.0, "99999,999.99", "12345,678.00"},
      {-1000000.0, "99999,999.99", "-1000,000.00"},
      {-100000.0, "99999,999.99", " -100,000.00"},
      {Value("abc"), "!!!!", "ABC "},
      {Value("abcdef"), "!!!", "ABC"},
      {Value("año x"), "@!", "AÑO X"},
      {Value(value::Date::from_ymd(2022, 12, 31)), "", "31-12-22"},
  };
  for (const Case& c : cases) {
    Value v = c.v;
    if (v.is_text()) v = Value(text::cp850(v.text()));
    EXPECT_EQ(text::utf8(transform(v, c.mask)), c.shown) << c.mask;
  }
}

// Types the keys into an editor and returns the value it holds.
Value typed(Value start, const char* mask, const std::string& keys) {
  Editor ed(start, mask);
  for (char c : keys) {
    if (c == '<') ed.backspace();
    else ed.type(static_cast<unsigned char>(c));
  }
  return ed.value().value_or(Value("invalid"));
}

TEST(Mask, NumbersAreTypedAsOnACalculator) {
  EXPECT_EQ(typed(123.45, "99,999,999.99", "1500").number(), 1500);
  EXPECT_EQ(typed(0.0, "99,999,999.99", "-1500.5").number(), -1500.5);
  EXPECT_EQ(typed(0.0, "99,999,999.99", "12.345").number(), 12.34) << "a third decimal is not taken";
  EXPECT_EQ(typed(0.0, "99,999,999.99", "123456789").number(), 12345678) << "nine digits do not fit";
  EXPECT_EQ(typed(0.0, "99,999,999.99", "-12345678").number(), -1234567) << "the minus takes a place";
  EXPECT_EQ(typed(0.0, "999", "12a").number(), 12) << "letters are refused";
  EXPECT_EQ(typed(250.75, "99,999,999.99", "<").number(), 250.7) << "backspace takes back a digit";
  EXPECT_EQ(typed(0.0, "99,999,999.99", "12<3").number(), 13);
}

TEST(Mask, NumberEditorShowsTheAmountAsItIsTyped) {
  Editor ed(Value(0.0), "99,999,999.99");
  for (char c : std::string("-1234")) ed.type(static_cast<unsigned char>(c));
  EXPECT_EQ(ed.display(), "    -1,234.00");
  EXPECT_EQ(ed.cursor(), 10);
  ed.type('.');
  EXPECT_EQ(ed.type('5'), Editor::Typed::Taken);
  EXPECT_EQ(ed.type('0'), Editor::Typed::Full);
  EXPECT_EQ(ed.display(), "    -1,234.50");
}

TEST(Mask, TextMasksTakeOnlyWhatTheyAllow) {
  EXPECT_EQ(typed(Value("   "), "999", "1a2").text(), "12 ");
  EXPECT_EQ(typed(Value(" "), "#", "+").text(), "+");
  EXPECT_EQ(typed(Value(" "), "#", "x").text(), " ");
  EXPECT_EQ(typed(Value("    "), "!!!!", "ab").text(), "AB  ");
  EXPECT_EQ(typed(Value("abcdef"), "!!", "xy").text(), "XYcdef") << "the tail past the mask is kept";
}

TEST(Mask, TextEditingInsertDeleteBackspace) {
  Editor ed(Value("abcd"), "XXXX");
  ed.right();
  ed.del();
  EXPECT_EQ(ed.display(), "acd ");
  ed.toggle_insert();
  ed.type('Z');
  EXPECT_EQ(ed.display(), "aZcd");
  ed.end();  // the field is full: End stays on its last position
  ed.backspace();
  EXPECT_EQ(ed.display(), "aZd ");
  EXPECT_TRUE(ed.changed());
}

TEST(Mask, DatesAreTypedOverTheirTemplate) {
  EXPECT_EQ(typed(Value(value::Date{}), "", "311222").date().dmy(), "31-12-22");
  EXPECT_EQ(typed(Value(value::Date{}), "", "310422").text(), "invalid");
  EXPECT_EQ(typed(Value(value::Date{}), "", "01013x0").date().year(), 1930);
}

}  // namespace
