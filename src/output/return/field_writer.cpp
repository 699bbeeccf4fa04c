#include "output/return/field_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/cp850.h"
#include "core/money.h"

namespace output::ret {

std::string F_ALFANUM(std::string_view cp850) {
  const std::string_view t = text::trim(cp850);
  std::string out;
  out.reserve(t.size());
  for (unsigned char c : t) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= ';') || c == ' ' || c == '&' || c == '\'' || c == ',' ||
        c == '-' || c == '.' || c == '_')
      out += static_cast<char>(c);
    else if (c == 0xA4 || c == 0xA5)  // ñ Ñ
      out += '\xD1';
    else if (c == 0x87 || c == 0x80)  // ç Ç
      out += '\xC7';
    else
      out += ' ';
  }
  return out;
}

void FieldWriter::start_page(std::string_view code) {
  page_ = std::string(text::trim(code));
  field_ = 0;
}

void FieldWriter::refuse(int width) {
  if (refused_.empty()) refused_ = text::cp850("página ") + page_ + ", campo " + std::to_string(field_);
  bytes_.append(static_cast<std::size_t>(width), '*');
}

namespace {

// A value already rounded (to cents or to units) in `width` characters: its decimal digits
// without the point, padded with "0", or "N" and width - 1 of them when negative; false when
// they do not fit. The digits are those of the decimal text of the value; a product in
// binary gives the same ones only below 10^15 units, and is used only there (above it, it
// loses the last digits of large amounts).
bool digits(double rounded, int decimals, int width, std::string& out) {
  if (!std::isfinite(rounded) || std::fabs(rounded) >= 1e18) return false;
  // The digits of the decimal text, the point left out, at least one before the point.
  char buf[48];
  std::size_t length = 0;
  const double scaled = std::fabs(rounded) * (decimals == 2 ? 100.0 : 1.0);
  if ((decimals == 0 || decimals == 2) && scaled < 1e15) {
    // Below 10^15 units the rounded value lies within a hair of units / 10^decimals, so its
    // whole count of units has the digits the decimal text has, without formatting it.
    unsigned long long units = static_cast<unsigned long long>(std::llround(scaled));
    char* end = buf + sizeof buf;
    char* p = end;
    do {
      *--p = static_cast<char>('0' + units % 10);
      units /= 10;
    } while (units > 0);
    while (end - p < decimals + 1) *--p = '0';
    length = static_cast<std::size_t>(end - p);
    std::memmove(buf, p, length);
  } else {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(rounded));
    for (const char* p = text; *p; ++p)
      if (*p != '.') buf[length++] = *p;
  }
  const std::string_view d(buf, length);
  const bool negative = rounded < 0 && d.find_first_not_of('0') != std::string_view::npos;
  const std::size_t room = static_cast<std::size_t>(negative ? width - 1 : width);
  if (d.size() > room) return false;
  if (negative) out += 'N';
  out.append(room - d.size(), '0');
  out += d;
  return true;
}

}  // namespace

void FieldWriter::amount(double euros) {
  ++field_;
  if (!digits(money::cents(euros), 2, 17, bytes_)) refuse(17);
}

void FieldWriter::number(double value, int width) {
  ++field_;
  if (!digits(money::round_to(value, 0), 0, width, bytes_)) refuse(width);
}

void FieldWriter::text(std::string_view cp850, int width) {
  ++field_;
  // Cleaned, then trimmed again: a character turned into a blank at either end goes too (the
  // leading backslash of a path).
  const std::string clean(text::trim(F_ALFANUM(cp850)));
  if (width < 0) {
    bytes_ += clean;
    return;
  }
  bytes_ += text::pad(clean, static_cast<std::size_t>(width));
}

void FieldWriter::date(value::Date d, int width) {
  ++field_;
  std::string shown;
  if (!d.empty()) {
    char buf[16];
    if (width == 6) std::snprintf(buf, sizeof buf, "%02d%02d%02d", d.day(), d.month(), d.year() % 100);
    else std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year(), d.month(), d.day());
    shown = buf;
  }
  bytes_ += text::pad(shown, static_cast<std::size_t>(width));
}

void FieldWriter::raw(std::string_view bytes) {
  ++field_;
  bytes_ += bytes;
}

}  // namespace output::ret
