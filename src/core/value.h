#pragma once
// The values the program's variables hold: text (code page 850), numbers, dates and flags,
// as in the tables and the configuration file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace value {

// A calendar date held as its Julian day number; 0 is the empty date.
struct Date {
  std::int32_t julian = 0;

  static Date from_ymd(int year, int month, int day);
  bool empty() const { return julian == 0; }
  int year() const;
  int month() const;
  int day() const;

  // "dd-mm-yy"; the empty date is "  -  -  ".
  std::string dmy() const;
  // "yyyymmdd" as dBASE stores it; the empty date is eight blanks.
  std::string dtos() const;
  // "dd-mm-yy" read with the two-digit years falling in 1930 to 2029. A blank date
  // ("  -  -  ") gives the empty date; anything that is not a real date gives nothing.
  static std::optional<Date> parse_dmy(std::string_view text);
  // "yyyymmdd"; blanks give the empty date.
  static std::optional<Date> parse_dtos(std::string_view text);

  friend auto operator<=>(const Date&, const Date&) = default;
  Date operator+(int days) const { return Date{julian + days}; }
  int operator-(const Date& other) const { return julian - other.julian; }
};

// The year a two-digit year stands for: 30..99 -> 1930..1999, 00..29 -> 2000..2029.
int expand_year(int two_digits);

enum class Type { Text, Number, Date, Flag };

// One variable's value.
class Value {
 public:
  Value() : v_(std::string()) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(double d) : v_(d) {}
  Value(int i) : v_(static_cast<double>(i)) {}
  Value(Date d) : v_(d) {}
  Value(bool b) : v_(b) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool is_text() const { return type() == Type::Text; }
  bool is_number() const { return type() == Type::Number; }

  // Typed access; a value of another type reads as blank, zero, the empty date or false.
  const std::string& text() const;
  double number() const;
  Date date() const;
  bool flag() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::string, double, Date, bool> v_;
};

}  // namespace value
