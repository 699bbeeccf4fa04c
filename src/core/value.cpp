#include "core/value.h"

#include <cstdio>

namespace value {
namespace {

bool digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

int number_of(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

int days_in_month(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

void civil(std::int32_t jd, int& y, int& m, int& d) {
  // Julian day number to the Gregorian calendar (Fliegel and Van Flandern).
  long l = jd + 68569;
  long n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  long i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  long j = 80 * l / 2447;
  d = static_cast<int>(l - 2447 * j / 80);
  l = j / 11;
  m = static_cast<int>(j + 2 - 12 * l);
  y = static_cast<int>(100 * (n - 49) + i + l);
}

}  // namespace

int expand_year(int yy) { return yy >= 30 ? 1900 + yy : 2000 + yy; }

Date Date::from_ymd(int y, int m, int d) {
  long a = (14 - m) / 12;
  long yy = y + 4800 - a;
  long mm = m + 12 * a - 3;
  return Date{static_cast<std::int32_t>(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 +
                                        yy / 400 - 32045)};
}

int Date::year() const { int y, m, d; civil(julian, y, m, d); return julian ? y : 0; }
int Date::month() const { int y, m, d; civil(julian, y, m, d); return julian ? m : 0; }
int Date::day() const { int y, m, d; civil(julian, y, m, d); return julian ? d : 0; }

std::string Date::dmy() const {
  if (empty()) return "  -  -  ";
  int y, m, d;
  civil(julian, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d % 100, m % 100, y % 100);
  return buf;
}

std::string Date::dtos() const {
  if (empty()) return "        ";
  int y, m, d;
  civil(julian, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y % 10000, m % 100, d % 100);
  return buf;
}

std::optional<Date> Date::parse_dmy(std::string_view t) {
  if (t.size() != 8 || t[2] != '-' || t[5] != '-') return std::nullopt;
  auto dd = t.substr(0, 2), mm = t.substr(3, 2), yy = t.substr(6, 2);
  if (dd == "  " && mm == "  " && yy == "  ") return Date{};
  if (!digits(dd) || !digits(mm) || !digits(yy)) return std::nullopt;
  int d = number_of(dd), m = number_of(mm), y = expand_year(number_of(yy));
  if (m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return std::nullopt;
  return from_ymd(y, m, d);
}

std::optional<Date> Date::parse_dtos(std::string_view t) {
  if (t.size() != 8) return std::nullopt;
  if (t == "        ") return Date{};
  if (!digits(t)) return std::nullopt;
  int y = number_of(t.substr(0, 4)), m = number_of(t.substr(4, 2)), d = number_of(t.substr(6, 2));
  if (m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return std::nullopt;
  return from_ymd(y, m, d);
}

const std::string& Value::text() const {
  static const std::string kEmpty;
  auto* s = std::get_if<std::string>(&v_);
  return s ? *s : kEmpty;
}
double Value::number() const {
  auto* d = std::get_if<double>(&v_);
  return d ? *d : 0.0;
}
Date Value::date() const {
  auto* d = std::get_if<Date>(&v_);
  return d ? *d : Date{};
}
bool Value::flag() const {
  auto* b = std::get_if<bool>(&v_);
  return b ? *b : false;
}

}  // namespace value
