#include "core/money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace money {
namespace {

// The decimal digits of |x| rounded half away from zero to `decimals` decimals, as an
// integer count of 10^-decimals units. Works on the 15-significant-digit decimal form.
bool decimal_units(double x, int decimals, long double& units_out) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
  if (res.ec != std::errc()) return false;
  std::string s(buf, res.ptr);
  auto e = s.find('e');
  int exponent = std::atoi(s.c_str() + e + 1);
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  // value = 0.d1d2d3... * 10^(exponent + 1)
  int point = exponent + 1;           // digits before the decimal point
  int keep = point + decimals;        // digits kept
  if (keep < 0) { units_out = 0; return true; }
  if (keep >= static_cast<int>(digits.size())) {
    long double v = 0;
    for (char d : digits) v = v * 10 + (d - '0');
    for (int k = static_cast<int>(digits.size()); k < keep; ++k) v *= 10;
    units_out = v;
    return true;
  }
  long double v = 0;
  for (int k = 0; k < keep; ++k) v = v * 10 + (digits[k] - '0');
  if (digits[keep] >= '5') v += 1;
  units_out = v;
  return true;
}

}  // namespace

double round_to(double x, int decimals) {
  if (!std::isfinite(x) || x == 0) return x == 0 ? 0.0 : x;
  // Fast path: away from a half, the binary product rounds the same way as the decimal
  // figure, and the division of two exact integers gives the double nearest the result.
  // Only values within a hair of a half take the decimal road below.
  if (decimals >= 0 && decimals <= 15) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double scale = kPowers[decimals];
    const double scaled = std::fabs(x) * scale;
    if (scaled < 1e15) {
      const double whole = std::floor(scaled);
      const double fraction = scaled - whole;
      // The band covers what 15 significant digits can move a figure of this size.
      if (std::fabs(fraction - 0.5) > std::max(1e-7, scaled * 1e-14)) {
        double r = (fraction > 0.5 ? whole + 1 : whole) / scale;
        return std::signbit(x) && r != 0 ? -r : r;
      }
    }
  }
  long double units;
  if (!decimal_units(x, decimals, units)) return x;
  // Back through decimal text, so the result is the double nearest the rounded figure.
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.0Lfe-%d", units, decimals);
  double r = std::strtod(buf, nullptr);
  return std::signbit(x) && r != 0 ? -r : r;
}

std::string str(double x, int width, int decimals) {
  double r = round_to(x, decimals);
  // The figure written from its whole count of units: for counts below 10^15 the rounded
  // double lies within a hair of units / 10^decimals, so this gives the digits the general
  // formatting below would, without its cost (tables write numbers by the million).
  if (decimals >= 0 && decimals <= 15 && width > 0 && width <= 64 && std::isfinite(r)) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double scaled = std::fabs(r) * kPowers[decimals];
    if (scaled < 1e15) {
      unsigned long long units = static_cast<unsigned long long>(std::llround(scaled));
      char buf[80];
      char* end = buf + sizeof buf;
      char* p = end;
      for (int d = 0; d < decimals; ++d) {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
      }
      if (decimals > 0) *--p = '.';
      do {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
      } while (units > 0);
      // -0.00 is written as 0.00: a minus only before a figure that is not zero.
      if (std::signbit(r) && r != 0) *--p = '-';
      const int n = static_cast<int>(end - p);
      if (n > width) return std::string(static_cast<std::size_t>(width), '*');
      std::string out(static_cast<std::size_t>(width - n), ' ');
      out.append(p, end);
      return out;
    }
  }
  char buf[128];
  int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, r);
  std::string s(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  if (s == std::string(width, ' ')) return s;
  // -0.00 is written as 0.00
  if (r == 0 && !s.empty()) {
    auto minus = s.find('-');
    if (minus != std::string::npos) s[minus] = ' ';
    if (static_cast<int>(s.size()) > width && s[0] == ' ') s.erase(0, 1);
  }
  if (static_cast<int>(s.size()) > width) return std::string(width, '*');
  return s;
}

}  // namespace money
