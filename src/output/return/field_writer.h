#pragma once
// The field writer of the internet file: every field of a page record is written at the
// running column, in one of four kinds, into a buffer in memory. Nothing marks a field but its
// position, so each kind always writes exactly its width.
//
// The file holds only upper-case letters, digits, the blank, : ; & ' , - . _ and the tag
// characters, plus the single bytes 0xD1 (Ñ) and 0xC7 (Ç): every text passes the cleaning
// rule (F_ALFANUM) first. Texts come in code page 850 as stored.

#include <string>
#include <string_view>

#include "core/value.h"

namespace output::ret {

// The text cleaning rule: trimmed, a to z made upper case, ñ/Ñ to 0xD1 and ç/Ç to 0xC7, every
// character outside the allowed set a blank.
std::string F_ALFANUM(std::string_view cp850);

class FieldWriter {
 public:
  // An amount in 17 characters: cents, halves away from zero, padded with "0"; a negative one
  // "N" and 16 digits. An amount that does not fit is refused: the first one is remembered
  // (page and field) and the field is written as 17 "*".
  void amount(double euros);
  // A whole number of `width` digits (rounded to units); a negative one "N" and width - 1
  // digits. One that does not fit is refused as an amount is.
  void number(double value, int width);
  // A text: cleaned, trimmed of the blanks left at either end, padded with blanks or cut to
  // `width` (its own length when < 0).
  void text(std::string_view cp850, int width = -1);
  // A date as "yyyymmdd" (width 8) or "ddmmyy" (width 6); blanks for an empty date.
  void date(value::Date d, int width = 8);
  // Bytes written as they are: tags, fixed codes, runs of blanks or zeros.
  void raw(std::string_view bytes);
  void blanks(int n) {
    ++field_;
    bytes_.append(static_cast<std::size_t>(n), ' ');
  }
  void zeros(int n) {
    ++field_;
    bytes_.append(static_cast<std::size_t>(n), '0');
  }
  // A flag: "1" when the condition holds, else "0".
  void flag(bool condition) {
    ++field_;
    bytes_ += condition ? '1' : '0';
  }
  // `n` amounts of 0, seventeen "0" each: `n` fields.
  void zero_amounts(int n) {
    field_ += n;
    bytes_.append(static_cast<std::size_t>(17 * n), '0');
  }

  // The page being written, and the number of the field written next on it (1-based), as a
  // failure names them.
  void start_page(std::string_view code);
  // Room for `n` characters of the page, so that writing it does not grow the buffer.
  void reserve(std::size_t n) { bytes_.reserve(n); }
  // The running column: characters written so far.
  std::size_t col() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }

  // The first value refused, as "página 4B, campo 12" (code page 850); empty when none.
  const std::string& refused() const { return refused_; }

 private:
  void refuse(int width);
  std::string bytes_;
  std::string page_;
  int field_ = 0;
  std::string refused_;
};

}  // namespace output::ret
