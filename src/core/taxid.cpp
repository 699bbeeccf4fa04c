#include "core/taxid.h"

#include "core/cp850.h"

namespace taxid {

namespace {

constexpr std::string_view kPersonLetters = "TRWAGMYFPDXBNJZSQVHLCKE";
constexpr std::string_view kEntityLetters = "JABCDEFGHI";

bool digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

long number(std::string_view s) {
  long n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

int entity_check(std::string_view seven) {
  int sum = 0;
  for (std::size_t i = 0; i < seven.size(); ++i) {
    const int d = seven[i] - '0';
    if (i % 2 == 0) {  // the first, third, fifth and seventh digits are doubled
      const int twice = 2 * d;
      sum += twice / 10 + twice % 10;
    } else {
      sum += d;
    }
  }
  return (10 - sum % 10) % 10;
}

bool valid(std::string_view nif) {
  const std::string_view t = text::trim(nif);
  if (t.size() != 9) return false;
  const char first = t[0], last = t[8];
  if (digits(t.substr(0, 8))) return last == kPersonLetters[static_cast<std::size_t>(number(t.substr(0, 8)) % 23)];
  const std::string_view middle = t.substr(1, 7);
  if (!digits(middle)) return false;
  if (first == 'X' || first == 'Y' || first == 'Z') {
    const long n = (first - 'X') * 10000000L + number(middle);
    return last == kPersonLetters[static_cast<std::size_t>(n % 23)];
  }
  if (first == 'K' || first == 'L' || first == 'M') return last == kPersonLetters[static_cast<std::size_t>(number(middle) % 23)];
  if (std::string_view("ABCDEFGHJNPQRSUVW").find(first) == std::string_view::npos) return false;
  const int check = entity_check(middle);
  const bool as_digit = last == static_cast<char>('0' + check), as_letter = last == kEntityLetters[static_cast<std::size_t>(check)];
  if (std::string_view("ABEH").find(first) != std::string_view::npos) return as_digit;
  if (std::string_view("NPQRSW").find(first) != std::string_view::npos) return as_letter;
  return as_digit || as_letter;
}

}  // namespace taxid
