#include "review/lines.h"

#include "console/keys.h"
#include "core/cp850.h"
#include "shell/kit.h"
#include "shell/mask.h"

namespace review {

std::string F_ALFAMIN(std::string_view cp850) {
  const std::string_view t = text::rtrim(cp850);
  std::string out;
  out.reserve(t.size());
  for (unsigned char c : t) {
    if ((c >= 32 && c <= 93) || c == 95 || (c >= 97 && c <= 122)) {
      out += static_cast<char>(c);
      continue;
    }
    // A letter of the code page (the ordinal signs º and ª among them) becomes its byte in the
    // Windows code page, which for these is its Latin-1 code; ƒ has a byte of its own there.
    // Whatever the Windows code page lacks (ı, the line characters, other signs) is a blank.
    const char32_t u = c >= 128 ? text::to_unicode(c) : 0;
    const bool letter = (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7) || u == 0xAA || u == 0xBA || u == 0xB5;
    if (letter) out += static_cast<char>(u);
    else if (u == 0x192) out += '\x83';
    else out += ' ';
  }
  return out;
}

namespace {

// Writes at (row, col) where the view's output goes.
void put(shell::Context& ctx, Lines& lines, int row, int col, const std::string& bytes) {
  if (lines.output == Output::Screen) {
    ctx.con.say(row, col, bytes);
    return;
  }
  if (lines.output == Output::Printer) {
    ctx.printer.say(row, col, bytes);
    return;
  }
  if (row != lines.line_row) {
    flush_line(ctx, lines);
    lines.line_row = row;
  }
  const std::size_t at = static_cast<std::size_t>(col < 0 ? 0 : col);
  if (lines.line.size() < at + bytes.size()) lines.line.resize(at + bytes.size(), ' ');
  lines.line.replace(at, bytes.size(), bytes);
}

}  // namespace

void flush_line(shell::Context& ctx, Lines& lines) {
  if (lines.line_row < 0) return;
  ctx.printer.say(lines.line_row, 0, std::string(text::rtrim(lines.line)));
  lines.line.clear();
  lines.line_row = -1;
}

void F_VISSO(shell::Context& ctx, Lines& lines, int skip, int add, int col, const value::Value& value,
             int position, int length) {
  lines.MLIN += add;
  const bool text_file = lines.output == Output::TextFile;
  if (skip > 0 || position > 0) {
    std::string record;
    if (ctx.texts) {
      for (int i = 0; i < skip; ++i) ctx.texts->skip();
      record = ctx.texts->line();
    }
    if (skip > 0 && lines.output == Output::Screen) put(ctx, lines, lines.MLIN, 1, text::pad(record, 78));
    if (skip > 0 && lines.output == Output::Printer) put(ctx, lines, lines.MLIN, 1, std::string(text::rtrim(record)));
    if (text_file) {
      if (position > 0) {
        const std::string part = record.size() >= static_cast<std::size_t>(position)
                                     ? record.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(length))
                                     : std::string();
        put(ctx, lines, lines.MLIN, position, F_ALFAMIN(part));
      } else {
        put(ctx, lines, lines.MLIN, 1, F_ALFAMIN(record));  // trimmed on the right: the indent stays
      }
    }
  }
  if (value.type() == value::Type::Number) {
    const double x = value.number();
    if (x == 0) return;
    const int at = text_file && col > 66 ? 66 : col;
    const std::string_view mask = x > 99999999.99 || x < -9999999.99 ? "999999,999.99" : "99,999,999.99";
    put(ctx, lines, lines.MLIN, at, shell::mask::transform(value, mask));
  } else if (value.type() == value::Type::Text) {
    const std::string& t = value.text();
    if (t.empty()) return;
    put(ctx, lines, lines.MLIN, col, text_file ? F_ALFAMIN(t) : t);
  }
}

bool F_CORTAR(shell::Context& ctx, Lines& lines) {
  if (lines.output != Output::Screen) return false;
  for (int row = lines.MLIN + 1; row <= 21; ++row) ctx.con.say(row, 1, std::string(78, ' '));
  const int k = ctx.con.wait_key();
  if (k == console::key::kEnd) {
    lines.ended = true;
    return true;
  }
  lines.MLIN = 2;
  return false;
}

}  // namespace review
