#pragma once
// Memory-variable files (.MEM), which hold the configuration: per variable a 32-byte header
// (name of up to 10 characters NUL-padded to 11 bytes; the type letter with its high bit set
// at offset 11: 0xC3 character, 0xCE numeric, 0xC4 date, 0xCC logical; at offset 16 the
// data length, for character data the text length plus one as a 16-bit count; at offset 17
// the decimals; the rest zero), then the data (character: the text and a NUL; numeric and
// date: an 8-byte IEEE double, a date as its Julian day number; logical: one byte); the file
// ends with 0x1A.

#include <map>
#include <string>
#include <string_view>

#include "core/value.h"
#include "store/xbase/result.h"

namespace xbase {

using Variables = std::map<std::string, value::Value>;

// The largest file read_mem() accepts.
constexpr long kMaxMemFile = 64 * 1024;

// Reads the file into `vars`: a variable in the file replaces the one of the same name, the
// others keep their values. A damaged file changes nothing and gives an error naming it.
Status read_mem(const std::string& path, Variables& vars);

// Writes every variable whose name matches the mask ("*" any run of characters, "?" any one
// character), in name order. The file is replaced whole or not at all.
Status write_mem(const std::string& path, const Variables& vars, std::string_view mask);

// The bytes write_mem() writes.
Result<std::string> mem_bytes(const Variables& vars, std::string_view mask);

bool matches_mask(std::string_view name, std::string_view mask);

}  // namespace xbase
