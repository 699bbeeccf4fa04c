/*
 * Tests the CP850 text helpers: converting UTF-8 to one byte per character and back, replacing
 * what CP850 lacks with "?", upper-casing Spanish letters, and trimming and padding to a width.
 */
#include "core/cp850.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp850, RoundTripsTheProgramsCharacters) {
  const std::string utf = "╔═╗║╝╚░▄█▀┌│ ¿Sí? ¡AÑO! Declaración Ç ü";
  std::string cp = text::cp850(utf);
  // Each box character becomes one byte, so index 0 is ╔ (0xC9) and index 6 is ░ (0xB0).
  EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xC9);
  EXPECT_EQ(static_cast<unsigned char>(cp[6]), 0xB0);
  EXPECT_EQ(text::utf8(cp), utf);
}

TEST(Cp850, ReplacesWhatItCannotHold) {
  // Both a character CP850 lacks and an invalid UTF-8 byte become "?".
  EXPECT_EQ(text::cp850("€ \xff x"), "? ? x");
}

TEST(Cp850, UpperCaseKnowsSpanishLetters) {
  EXPECT_EQ(text::utf8(text::upper(text::cp850("año señor ático"))), "AÑO SEÑOR ÁTICO");
}

TEST(Cp850, TrimAndPad) {
  EXPECT_EQ(text::trim("  ab  "), "ab");
  EXPECT_EQ(text::pad("abc", 5), "abc  ");
  // pad also cuts a longer text to the width.
  EXPECT_EQ(text::pad("abcdef", 3), "abc");
}

}  // namespace
