#pragma once
// Index key expressions. The tables are indexed on field names, str(field[,width[,decimals]])
// and concatenations of these with "+", for example "CLAVE", "NUMERO",
// "str(EMPRESA)+APARTADO" or "APARTADO+str(EMPRESA,3)". Anything else is refused.
//
// A key is text of a fixed size. Character fields give their bytes; str() gives the number
// right-aligned with blanks, as str() shows it; a date gives "yyyymmdd". A key that is a
// numeric field alone is a numeric key: the figure with its leading blanks written as "0",
// and for a negative number each digit d written as the character ',' - d, so that the keys
// of all numbers sort as the numbers do.

#include <string>
#include <string_view>
#include <vector>

#include "store/xbase/dbf.h"
#include "store/xbase/result.h"

namespace xbase {

class KeyExpr {
 public:
  static Result<KeyExpr> parse(std::string_view text, const DbfLayout& layout);

  const std::string& text() const { return text_; }
  int size() const { return size_; }
  int decimals() const { return decimals_; }
  bool numeric() const { return numeric_; }

  // The key of a record (the record's bytes, flag byte first), written into out[0..size).
  void eval(const char* record, char* out) const;
  std::string eval(const char* record) const;
  // The key a number has in a numeric index.
  std::string number_key(double x) const;

 private:
  struct Part {
    enum Kind { Bytes, Str, Number } kind;
    int offset;    // in the record
    int length;    // of the field
    int width;     // of the key part
    int decimals;
  };
  std::string text_;
  std::vector<Part> parts_;
  int size_ = 0;
  int decimals_ = 0;
  bool numeric_ = false;
};

}  // namespace xbase
