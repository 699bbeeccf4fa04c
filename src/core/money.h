#pragma once
// Amounts are euros with two decimals, held in doubles as the tables hold them.
//
// A double cannot hold most decimal fractions exactly: 2.675 is stored as 2.67499999999999982236431605997495353221893310546875,
// so rounding it "naively" (std::round(x * 100) / 100) gives 2.67, where anyone rounding the
// printed figure by hand writes 2.68. Every rounding here therefore works on the decimal
// figure: the value is first written with 15 significant digits (all a double can carry, which
// drops the binary noise), and that decimal text is rounded, halves away from zero. Sums of
// amounts read from tables are rounded the same way, so totals agree with a hand calculation.

#include <string>

namespace money {

// x rounded to `decimals` decimals, halves away from zero, as a person would by hand.
double round_to(double x, int decimals);

// x rounded to cents: cents(0.015) = 0.02, cents(2.675) = 2.68, cents(-0.005) = -0.01.
inline double cents(double x) { return round_to(x, 2); }

// a / b, and 0 when b is 0: a division by zero in any computation gives 0.
inline double divide(double a, double b) { return b == 0 ? 0 : a / b; }

// The number written right-aligned in `width` characters with `decimals` decimals, rounded
// as round_to does; a number too wide for the field gives `width` asterisks.
std::string str(double x, int width, int decimals = 0);

}  // namespace money
