#include "core/money.h"

#include <gtest/gtest.h>

namespace {

TEST(Money, CentsRoundsDecimalHalvesAwayFromZero) {
  struct Case { double in, out; };
  const Case cases[] = {
      {0.015, 0.02},   {2.675, 2.68},     {-0.005, -0.01},   {-2.675, -2.68},
      {1.005, 1.01},   {0.014999, 0.01},  {1234567.125, 1234567.13},
      {99999999.995, 100000000.00},       {0.1 + 0.2, 0.3},  {0, 0},
      {1.0049999999, 1.0}, {-0.004, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(money::cents(c.in), c.out) << c.in;
}

TEST(Money, LargeFiguresNearAHalfRoundAsWritten) {
  EXPECT_EQ(money::cents(9999999999.995), 10000000000.00);
  EXPECT_EQ(money::cents(-99999999.995), -100000000.00);
  EXPECT_EQ(money::cents(12345678.905), 12345678.91);
  EXPECT_EQ(money::round_to(0.00005, 4), 0.0001);
  EXPECT_EQ(money::round_to(123.45674999, 4), 123.4567);
}

TEST(Money, RoundsAComputedProductAsItsPrintedFigure) {
  // 1.15 * 3 is 3.4499999999999997 in binary; by hand it is 3.45 and rounds to 3.5.
  EXPECT_EQ(money::round_to(1.15 * 3, 1), 3.5);
  // A tax rate applied to a base: 25 % of 1234.10 is 308.525, 308.53 by hand.
  EXPECT_EQ(money::cents(1234.10 * 0.25), 308.53);
}

TEST(Money, DivisionByZeroGivesZero) {
  EXPECT_EQ(money::divide(10, 0), 0);
  EXPECT_EQ(money::divide(10, 4), 2.5);
}

TEST(Money, StrWritesRightAlignedAndMarksOverflow) {
  EXPECT_EQ(money::str(7, 3), "  7");
  EXPECT_EQ(money::str(2.675, 8, 2), "    2.68");
  EXPECT_EQ(money::str(-0.001, 6, 2), "  0.00");
  EXPECT_EQ(money::str(1000, 3), "***");
  EXPECT_EQ(money::str(-12.5, 6, 1), " -12.5");
}

// Each figure rounded by hand (halves away from zero), then written right-aligned; a figure
// wider than its field is all asterisks.
TEST(Money, StrFiguresAsWrittenByHand) {
  struct Case {
    double x;
    int width, decimals;
    const char* written;
  };
  const Case cases[] = {
      {1234.56, 12, 2, "     1234.56"},
      {-1234.565, 12, 2, "    -1234.57"},        // the half goes away from zero
      {99999.995, 8, 2, "********"},             // 100000.00 needs nine places
      {99999.994, 8, 2, "99999.99"},
      {0.5, 3, 0, "  1"},
      {-0.5, 3, 0, " -1"},
      {-0.004, 5, 2, " 0.00"},                   // rounds to zero: no minus
      {5, 4, 2, "5.00"},
      {-5, 4, 2, "****"},                        // "-5.00" is five places
      {123456789012.34, 15, 2, "123456789012.34"},
      {0.125, 6, 3, " 0.125"},
      {1e20, 12, 2, "************"},
  };
  for (const Case& c : cases) EXPECT_EQ(money::str(c.x, c.width, c.decimals), c.written) << c.x;
}

}  // namespace
