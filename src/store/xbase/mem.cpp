/*
 * Reads and writes memory-variable files. read_mem() loads the whole file and parses each header
 * and its data into a separate map. That map is merged into the caller's variables only when the
 * whole file parsed. mem_bytes() builds the file image from the variables whose names match the
 * mask, and write_mem() hands that image to write_whole_file().
 */
#include "store/xbase/mem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/cp850.h"
#include "core/money.h"
#include "store/xbase/files.h"
#include "store/xbase/ntx_internal.h"

namespace xbase {

// Recursive matching: '*' tries every split of the rest of the name, the empty one included. For
// example, "CF*" matches "CF" and "CFG1", and "?" needs exactly one character.
bool matches_mask(std::string_view name, std::string_view mask) {
  if (mask.empty()) return name.empty();
  if (mask[0] == '*') {
    for (std::size_t i = 0; i <= name.size(); ++i)
      if (matches_mask(name.substr(i), mask.substr(1))) return true;
    return false;
  }
  if (name.empty()) return false;
  if (mask[0] != '?' && mask[0] != name[0]) return false;
  return matches_mask(name.substr(1), mask.substr(1));
}

// Any failure returns before the final merge, so the caller's variables are left untouched.
Status read_mem(const std::string& path, Variables& vars) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::fail(path, "no se puede abrir: " + system_reason(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Status::fail(path, "no es un fichero de variables legible: no es un fichero normal");
  }
  // A configuration is a few hundred bytes: a file far larger is not one.
  if (st.st_size > kMaxMemFile) {
    ::close(fd);
    return Status::fail(path, text::cp850("no es un fichero de variables legible: es demasiado grande"));
  }
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  // Retries reads cut short by signals and stops at end of file; the string is then shrunk to the
  // bytes actually read.
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  auto bad = [&](const std::string& why) {
    return Status::fail(path, "no es un fichero de variables legible: " + why);
  };
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  Variables read;
  std::size_t at = 0;
  for (;;) {
    if (at >= bytes.size()) return bad("falta la marca final");
    // The 0x1A mark ends the file; a file that runs out before it is refused as damaged.
    if (b[at] == 0x1A) break;
    if (at + 32 > bytes.size()) return bad(text::cp850("una variable está cortada"));
    const unsigned char* h = b + at;
    std::size_t n = 0;
    while (n < 11 && h[n] != 0) ++n;
    if (n == 0 || n > 10) return bad(text::cp850("una variable sin nombre válido"));
    std::string name(reinterpret_cast<const char*>(h), n);
    at += 32;
    std::size_t length = h[16];
    switch (h[11]) {
      case 0xC3: {
        // Character data takes its length as a 16-bit count that includes the NUL, so the NUL is
        // checked and then dropped.
        length = le::get16(h + 16);
        if (length == 0 || at + length > bytes.size()) return bad("el texto de " + name + text::cp850(" está cortado"));
        if (b[at + length - 1] != 0) return bad("el texto de " + name + " no termina");
        read[name] = std::string(reinterpret_cast<const char*>(b + at), length - 1);
        break;
      }
      case 0xCE:
      case 0xC4: {
        // Numbers and dates are always read as 8 bytes, whatever length the header gives.
        length = 8;
        if (at + 8 > bytes.size()) return bad("el valor de " + name + text::cp850(" está cortado"));
        double d;
        std::memcpy(&d, b + at, 8);
        if (!std::isfinite(d)) return bad("el valor de " + name + text::cp850(" no es un número"));
        if (h[11] == 0xCE) {
          read[name] = d;
        } else {
          if (d < 0 || d > 1e8) return bad("el valor de " + name + " no es una fecha");
          read[name] = value::Date{static_cast<std::int32_t>(d)};
        }
        break;
      }
      case 0xCC:
        length = 1;
        if (at + 1 > bytes.size()) return bad("el valor de " + name + text::cp850(" está cortado"));
        // Any nonzero byte is read as true.
        read[name] = b[at] != 0;
        break;
      default:
        return bad("la variable " + name + " es de un tipo desconocido");
    }
    at += length;
  }
  // Variables found in the file replace those of the same name; all the others keep their values.
  for (auto& [name, v] : read) vars[name] = std::move(v);
  return {};
}

Result<std::string> mem_bytes(const Variables& vars, std::string_view mask) {
  std::string out;
  for (const auto& [name, v] : vars) {
    if (!matches_mask(name, mask)) continue;
    // The name is checked only after it matches the mask, so a bad name that is not being written
    // does not block the write.
    if (name.empty() || name.size() > 10) return Status::fail("el nombre de variable \"" + name + "\" no tiene de 1 a 10 caracteres");
    unsigned char h[32] = {};
    std::memcpy(h, name.data(), name.size());
    std::string data;
    switch (v.type()) {
      case value::Type::Text: {
        // The text length plus the NUL must fit in the 16-bit count.
        if (v.text().size() > 65534) return Status::fail("la variable " + name + text::cp850(" es demasiado larga"));
        h[11] = 0xC3;
        le::put16(h + 16, static_cast<unsigned>(v.text().size() + 1));
        data = v.text();
        data.push_back('\0');
        break;
      }
      case value::Type::Number: {
        h[11] = 0xCE;
        h[16] = 8;
        // The decimals a person would write the figure with (up to 9).
        int decimals = 0;
        while (decimals < 9 && money::round_to(v.number(), decimals) != v.number()) ++decimals;
        h[17] = static_cast<unsigned char>(decimals);
        double d = v.number();
        data.assign(reinterpret_cast<const char*>(&d), 8);
        break;
      }
      case value::Type::Date: {
        h[11] = 0xC4;
        h[16] = 8;
        double d = v.date().julian;
        data.assign(reinterpret_cast<const char*>(&d), 8);
        break;
      }
      case value::Type::Flag:
        h[11] = 0xCC;
        h[16] = 1;
        data.push_back(v.flag() ? 1 : 0);
        break;
    }
    out.append(reinterpret_cast<const char*>(h), 32);
    out += data;
  }
  // The end mark is written even when no variable matched, so the file is never empty.
  out.push_back(0x1A);
  return out;
}

Status write_mem(const std::string& path, const Variables& vars, std::string_view mask) {
  auto bytes = mem_bytes(vars, mask);
  if (!bytes) return Status::fail(path, bytes.reason());
  // Written beside the old file and renamed over it, so that a crash leaves one or the other.
  return write_whole_file(path, *bytes, true, true);
}

}  // namespace xbase
