#include "store/xbase/dbf.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>

#include "core/cp850.h"
#include "core/money.h"

namespace xbase {
namespace {

void put16(unsigned char* p, unsigned v) { p[0] = v & 0xFF; p[1] = (v >> 8) & 0xFF; }
void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}
unsigned get16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t get32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool name_ok(std::string_view n) {
  if (n.empty() || n.size() > 10) return false;
  for (char c : n)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return !(n[0] >= '0' && n[0] <= '9');
}

std::string upper_ascii(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

Status check_field(const FieldDef& f) {
  const std::string what = "campo " + f.name;
  switch (f.type) {
    case 'C':
      if (f.length < 1 || f.length > 65535 || f.decimals != 0)
        return Status::fail(what + text::cp850(": un campo de caracteres tiene de 1 a 65535 posiciones"));
      return {};
    case 'N':
      if (f.length < 1 || f.length > 20 || f.decimals < 0 ||
          (f.decimals > 0 && f.decimals > f.length - 2) || f.decimals > 15)
        return Status::fail(what + text::cp850(": un campo numérico tiene de 1 a 20 posiciones, con sitio para sus decimales"));
      return {};
    case 'D':
      if (f.length != 8 || f.decimals != 0) return Status::fail(what + ": un campo de fecha tiene 8 posiciones");
      return {};
    case 'L':
      if (f.length != 1 || f.decimals != 0) return Status::fail(what + text::cp850(": un campo lógico tiene 1 posición"));
      return {};
    default:
      return Status::fail(what + ": tipo de campo desconocido '" + std::string(1, f.type) + "'");
  }
}

}  // namespace

int DbfLayout::position(std::string_view name) const {
  std::string u = upper_ascii(name);
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == u) return static_cast<int>(i + 1);
  return 0;
}

Status check_fields(const std::vector<FieldDef>& fields) {
  if (fields.empty() || fields.size() > 255) return Status::fail("una tabla tiene de 1 a 255 campos");
  std::set<std::string> seen;
  long record = 1;
  for (const FieldDef& f : fields) {
    if (!name_ok(f.name)) return Status::fail(text::cp850("nombre de campo no válido \"") + f.name + "\"");
    if (!seen.insert(f.name).second) return Status::fail("el campo " + f.name + " aparece dos veces");
    if (Status s = check_field(f); !s) return s;
    record += f.length;
  }
  if (record > 65535) return Status::fail(text::cp850("el registro es más largo de 65535 bytes"));
  return {};
}

void stamp_header(unsigned char* h, std::uint32_t count) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  h[1] = static_cast<unsigned char>(tm.tm_year % 256);
  h[2] = static_cast<unsigned char>(tm.tm_mon + 1);
  h[3] = static_cast<unsigned char>(tm.tm_mday);
  put32(h + 4, count);
}

std::string make_header(const std::vector<FieldDef>& fields, std::uint32_t count) {
  std::size_t length = 32 + 32 * fields.size() + 1;
  std::string bytes(length, '\0');
  auto* h = reinterpret_cast<unsigned char*>(bytes.data());
  h[0] = 0x03;
  stamp_header(h, count);
  unsigned record = 1;
  for (const FieldDef& f : fields) record += f.length;
  put16(h + 8, static_cast<unsigned>(length));
  put16(h + 10, record);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    unsigned char* d = h + 32 + 32 * i;
    std::memcpy(d, fields[i].name.data(), fields[i].name.size());
    d[11] = static_cast<unsigned char>(fields[i].type);
    // Character fields wider than 255 keep the high byte of the width in the decimals byte.
    d[16] = fields[i].length & 0xFF;
    d[17] = fields[i].type == 'C' ? (fields[i].length >> 8) & 0xFF : fields[i].decimals;
  }
  h[length - 1] = 0x0D;
  return bytes;
}

Result<DbfLayout> parse_header(std::string_view bytes, long long file_size, const std::string& path) {
  auto bad = [&](const std::string& why) {
    return Status::fail(path, text::cp850("no es una tabla legible: ") + why);
  };
  if (file_size < 33 || bytes.size() < 32) return bad(text::cp850("el fichero es demasiado corto"));
  const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
  if (h[0] != 0x03 && h[0] != 0x83) return bad(text::cp850("el byte de versión es desconocido"));
  DbfLayout layout;
  layout.header_count = get32(h + 4);
  layout.header_length = static_cast<int>(get16(h + 8));
  layout.record_length = static_cast<int>(get16(h + 10));
  if (layout.header_length < 33 || layout.header_length > file_size)
    return bad("la cabecera tiene una longitud imposible");
  if (bytes.size() < static_cast<std::size_t>(layout.header_length)) return bad(text::cp850("la cabecera está cortada"));
  int offset = 1;
  std::size_t at = 32;
  for (;;) {
    if (at >= static_cast<std::size_t>(layout.header_length)) return bad("falta el final de la lista de campos");
    if (h[at] == 0x0D) break;
    if (at + 32 > static_cast<std::size_t>(layout.header_length)) return bad(text::cp850("la lista de campos está cortada"));
    const unsigned char* d = h + at;
    FieldDef f;
    std::size_t n = 0;
    while (n < 11 && d[n] != 0) ++n;
    f.name = upper_ascii(std::string_view(reinterpret_cast<const char*>(d), n));
    f.type = static_cast<char>(d[11]);
    f.length = d[16];
    f.decimals = d[17];
    if (f.type == 'C') { f.length |= f.decimals << 8; f.decimals = 0; }
    if (f.name.empty()) return bad("un campo sin nombre");
    if (Status s = check_field(f); !s) return bad(s.reason());
    layout.fields.push_back(f);
    layout.offsets.push_back(offset);
    offset += f.length;
    at += 32;
  }
  if (layout.fields.empty()) return bad("no tiene campos");
  if (offset != layout.record_length) return bad("la longitud del registro no corresponde a los campos");
  return layout;
}

double decode_number(std::string_view raw) {
  // The usual field, "[-]digits[.digits]" with at most 15 digits, is read exactly with
  // integers: the digits as one whole number divided by the power of ten of its decimals,
  // which gives the double nearest the written figure, as strtod would, at a fraction of
  // its cost. Anything else goes through strtod.
  {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                         1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0;
    while (i < raw.size() && raw[i] == ' ') ++i;
    bool negative = i < raw.size() && raw[i] == '-';
    if (negative) ++i;
    long long digits = 0;
    int count = 0, decimals = -1;
    bool plain = i < raw.size();
    for (; i < raw.size() && raw[i] != ' '; ++i) {
      char c = raw[i];
      if (c == '.' && decimals < 0) { decimals = 0; continue; }
      if (c < '0' || c > '9' || ++count > 15) { plain = false; break; }
      digits = digits * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    }
    while (plain && i < raw.size()) plain = raw[i++] == ' ';
    if (plain && count > 0) {
      double d = static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
      return negative ? -d : d;
    }
  }
  char buf[32];
  std::size_t n = 0;
  for (char c : raw)
    if (c != ' ' && n + 1 < sizeof buf) buf[n++] = c;
  if (n == 0) return 0;
  buf[n] = '\0';
  char* end = nullptr;
  double d = std::strtod(buf, &end);
  return end == buf ? 0 : d;
}

value::Value decode(const FieldDef& f, std::string_view raw) {
  switch (f.type) {
    case 'N': return money::round_to(decode_number(raw), f.decimals);
    case 'D': {
      auto d = value::Date::parse_dtos(raw);
      return d ? *d : value::Date{};
    }
    case 'L': return !raw.empty() && (raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y');
    default: return std::string(raw);
  }
}

Status encode(const FieldDef& f, const value::Value& v, char* out) {
  auto wrong = [&](const std::string& kind) {
    return Status::fail("el campo " + f.name + " lleva " + kind);
  };
  switch (f.type) {
    case 'N': {
      if (!v.is_number()) return wrong(text::cp850("un número"));
      std::string s = money::str(v.number(), f.length, f.decimals);
      if (s.find('*') != std::string::npos)
        return Status::fail("el campo " + f.name + text::cp850(": el número no cabe en el campo"));
      std::memcpy(out, s.data(), f.length);
      return {};
    }
    case 'D': {
      if (v.type() != value::Type::Date) return wrong("una fecha");
      std::memcpy(out, v.date().dtos().data(), 8);
      return {};
    }
    case 'L':
      if (v.type() != value::Type::Flag) return wrong(text::cp850("un valor lógico"));
      *out = v.flag() ? 'T' : 'F';
      return {};
    default: {
      if (!v.is_text()) return wrong("un texto");
      const std::string& t = v.text();
      std::size_t n = std::min<std::size_t>(t.size(), static_cast<std::size_t>(f.length));
      std::memcpy(out, t.data(), n);
      std::memset(out + n, ' ', f.length - n);
      return {};
    }
  }
}

}  // namespace xbase
