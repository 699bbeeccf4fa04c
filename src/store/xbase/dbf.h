#pragma once
// The dBASE III table file: header, field descriptors and the encoding of field values.
//
//   header (32 bytes): 0x03, date of last update (year - 1900, month, day), record count
//   (uint32), header length (uint16), record length (uint16), 20 bytes reserved;
//   one 32-byte descriptor per field: name (11 bytes, NUL-padded), type letter, 4 reserved,
//   length, decimals, 14 reserved; then 0x0D.
//   records: the deletion flag (' ' or '*') and the fields as text, back to back; then 0x1A.
// Little-endian throughout. Text is code page 850 bytes, stored as given.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "store/xbase/result.h"

namespace xbase {

struct FieldDef {
  std::string name;   // upper case, up to 10 characters
  char type = 'C';    // C character, N numeric, D date, L logical
  int length = 1;
  int decimals = 0;
  friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

struct DbfLayout {
  std::vector<FieldDef> fields;
  std::vector<int> offsets;        // of each field inside the record, the flag byte counted
  std::uint32_t header_count = 0;  // the count the header states
  int header_length = 0;
  int record_length = 0;

  int position(std::string_view name) const;  // 1-based; 0 when absent
};

constexpr unsigned char kEndOfFile = 0x1A;
constexpr std::size_t kMaxHeader = 32 + 32 * 255 + 1;

// Checks a field list for a new table: names, types, widths.
Status check_fields(const std::vector<FieldDef>& fields);

// The header bytes of a table with these fields and this record count.
std::string make_header(const std::vector<FieldDef>& fields, std::uint32_t count);

// Reads the header from the first bytes of a file of `file_size` bytes. `path` names the file
// in messages.
Result<DbfLayout> parse_header(std::string_view bytes, long long file_size, const std::string& path);

// The whole records a file of `file_size` bytes holds: the file's size rules over the
// header's count, and a partial last record is not one.
inline std::uint32_t records_in(const DbfLayout& l, long long file_size) {
  if (file_size < l.header_length || l.record_length <= 0) return 0;
  return static_cast<std::uint32_t>((file_size - l.header_length) / l.record_length);
}

// Sets the record count and the date of last update (today) in header bytes.
void stamp_header(unsigned char* header12, std::uint32_t count);

// Field values: text (C), number (N, rounded to the field's decimals), date (D), flag (L).
value::Value decode(const FieldDef& field, std::string_view raw);
double decode_number(std::string_view raw);
// Writes the value into the field's bytes. Text is cut or blank-padded to the width; a number
// too wide for the field or a value of the wrong kind is refused and nothing is written.
Status encode(const FieldDef& field, const value::Value& v, char* out);

}  // namespace xbase
