/*
 * Parses index key expressions into a list of parts and turns a record's bytes into its fixed-size
 * key text. parse() reads the expression through a small lexer, looks each field up in the table
 * layout, and keeps per part the field's offset, its length and the width it takes in the key.
 * eval() walks those parts in order and appends each one's text to the output. It tries a
 * plain-integer path first and falls back to decimal conversion. A numeric key has a single part,
 * so number_key() can format a value to the whole key size.
 */
#include "store/xbase/key_expr.h"

#include <cctype>
#include <cstring>

#include "core/cp850.h"
#include "core/money.h"

namespace xbase {
namespace {

// Reads words and punctuation from the expression, skipping only spaces; the cursor never moves
// back.
class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}
  void blanks() { while (i_ < s_.size() && s_[i_] == ' ') ++i_; }
  bool eat(char c) {
    blanks();
    if (i_ < s_.size() && s_[i_] == c) { ++i_; return true; }
    return false;
  }
  // Upper-cases what it reads, so field names and STR match in any case; an empty result means no
  // letter, digit or underscore was next.
  std::string word() {
    blanks();
    std::string w;
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
      w += static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_++])));
    return w;
  }
  bool number(int& n) {
    std::string w = word();
    // More than three characters is refused before the digits are summed, so n stays below 1000.
    if (w.empty() || w.size() > 3) return false;
    n = 0;
    for (char c : w) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    return true;
  }
  bool done() { blanks(); return i_ == s_.size(); }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

// Any refusal returns at once; a KeyExpr is returned only when every part and the whole expression
// pass.
Result<KeyExpr> KeyExpr::parse(std::string_view text, const DbfLayout& layout) {
  KeyExpr k;
  k.text_ = std::string(text);
  auto refuse = [&](const std::string& why) {
    return Status::fail(text::cp850("expresión de clave \"") + std::string(text) + "\": " + why);
  };
  Lexer lx(text);
  do {
    std::string w = lx.word();
    if (w.empty()) return refuse("se esperaba un nombre de campo o str()");
    Part p{};
    if (w == "STR" && lx.eat('(')) {
      std::string name = lx.word();
      int pos = layout.position(name);
      if (pos == 0) return refuse("no hay campo " + name);
      const FieldDef& f = layout.fields[pos - 1];
      if (f.type != 'N') return refuse(text::cp850("str() lleva un campo numérico"));
      // str(field) shows the field as it is declared; str(field, w) without decimals.
      p = {Part::Str, layout.offsets[pos - 1], f.length, f.length, f.decimals};
      // With a width given, decimals drop to 0 unless a third argument follows: str(F,5) gives 5
      // characters without decimals, and str(F,5,2) allows at most 3 decimals.
      if (lx.eat(',')) {
        if (!lx.number(p.width) || p.width < 1 || p.width > 20) return refuse(text::cp850("anchura no válida"));
        p.decimals = 0;
        if (lx.eat(',') && (!lx.number(p.decimals) || p.decimals > p.width - 2))
          return refuse(text::cp850("decimales no válidos"));
      }
      if (!lx.eat(')')) return refuse("se esperaba \")\"");
    } else {
      int pos = layout.position(w);
      if (pos == 0) return refuse("no hay campo " + w);
      const FieldDef& f = layout.fields[pos - 1];
      if (f.type == 'L') return refuse(text::cp850("los campos lógicos no se indexan"));
      p = {f.type == 'N' ? Part::Number : Part::Bytes, layout.offsets[pos - 1], f.length, f.length,
           f.decimals};
    }
    k.parts_.push_back(p);
    k.size_ += p.width;
  } while (lx.eat('+'));
  if (!lx.done()) return refuse("texto inesperado");
  // A numeric part is accepted only when it is alone, which keeps numeric keys to a single field.
  bool has_number = false;
  for (const Part& p : k.parts_) has_number |= p.kind == Part::Number;
  if (has_number && k.parts_.size() > 1) return refuse(text::cp850("un campo numérico no se puede sumar a un texto"));
  if (k.size_ > 250) return refuse(text::cp850("la clave es más larga de 250 caracteres"));
  k.numeric_ = has_number;
  // With one part, the key's decimals are those of its field, and number_key() uses them.
  if (has_number) k.decimals_ = k.parts_[0].decimals;
  return k;
}

namespace {

// A whole number stored as plain digits (the usual case: company numbers), read without the
// general decimal conversion, which dominates index creation otherwise.
bool plain_integer(const char* field, int length, long long& value) {
  // Leading blanks are skipped and an optional '-' is read; at most 17 digits are read, which
  // stays inside long long.
  int i = 0;
  while (i < length && field[i] == ' ') ++i;
  bool negative = i < length && field[i] == '-';
  if (negative) ++i;
  if (i == length || length - i > 17) return false;
  long long v = 0;
  for (; i < length; ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    v = v * 10 + (field[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

// v right-aligned in `width` characters with `fill` before it; false when it does not fit.
bool write_integer(long long v, int width, char fill, char* out) {
  // Fills from the right: 42 in width 5 with fill ' ' gives "   42". A zero value still writes its
  // last digit, so 0 gives "  0" or "000". A negative value, or 12345 in width 3, gives false.
  if (v < 0) return false;
  for (int i = width - 1; i >= 0; --i) {
    out[i] = v == 0 && i < width - 1 ? fill : static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return v == 0;
}

}  // namespace

// The fast path is taken only for fields without decimals whose text is a plain integer that fits.
// Anything else, negative numbers in particular, goes through decode_number() and the general
// formatting.
void KeyExpr::eval(const char* record, char* out) const {
  for (const Part& p : parts_) {
    const char* field = record + p.offset;
    long long v;
    if (p.kind == Part::Bytes) {
      std::memcpy(out, field, p.length);
    } else if (p.decimals == 0 && plain_integer(field, p.length, v) &&
               write_integer(v, p.width, p.kind == Part::Str ? ' ' : '0', out)) {
      // done
    } else {
      double x = decode_number(std::string_view(field, p.length));
      std::string s = p.kind == Part::Str ? money::str(x, p.width, p.decimals) : number_key(x);
      std::memcpy(out, s.data(), p.width);
    }
    out += p.width;
  }
}

std::string KeyExpr::eval(const char* record) const {
  std::string key(size_, ' ');
  eval(record, key.data());
  return key;
}

// Negatives are formatted by their absolute value; blanks become '0', and each digit then becomes
// ',' minus the digit. The digits of a negative key therefore fall below '0', and a larger
// magnitude gives smaller characters.
std::string KeyExpr::number_key(double x) const {
  double r = money::round_to(x, decimals_);
  std::string s = money::str(r < 0 ? -r : r, size_, decimals_);
  for (char& c : s) {
    if (c == ' ') c = '0';
    if (r < 0 && c >= '0' && c <= '9') c = static_cast<char>(',' - (c - '0'));
  }
  return s;
}

}  // namespace xbase
