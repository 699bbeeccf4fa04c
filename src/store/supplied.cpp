/*
 * Turns the readable sources into the shipped files. parse_texts reads the block source into
 * blocks, text_records flattens them with a key only on each block's first record, and write_texts
 * stores those in a new TEXTO table. parse_memory reads typed variable lines into a map, and
 * write_empty_tables creates every other defined table with no records. Each parser stops at the
 * first error and names the source and the line.
 */
#include "store/supplied.h"

#include <sstream>

#include "core/cp850.h"
#include "store/tables.h"
#include "store/xbase/table.h"

namespace store {

using xbase::Result;
using xbase::Status;

Result<std::vector<TextBlock>> parse_texts(const std::string& source, const std::string& name) {
  std::vector<TextBlock> blocks;
  std::vector<int> declared;
  std::istringstream in(source);
  int line_number = 0;
  auto fail = [&](const std::string& what) {
    return Status::fail(name + ", line " + std::to_string(line_number) + ": " + what);
  };
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("=== ", 0) == 0) {
      // A header must reach column 11 and hold " === " at offsets 6 to 10; "=== AB === 4" gives
      // the key "AB" and reads the count from offset 11.
      if (line.size() < 11 || line.compare(6, 5, " === ") != 0)
        return fail("a block header is written \"=== XX === N\"");
      std::string key = line.substr(4, 2);
      // atoi stops at the first non-digit and gives 0 when there is none, which the check below
      // rejects.
      int count = std::atoi(line.c_str() + 11);
      if (count < 1) return fail("the block needs its number of records");
      // A block's line count is checked only when the next header arrives; the last block is
      // checked after the loop.
      if (!blocks.empty() && static_cast<int>(blocks.back().lines.size()) > declared.back())
        return fail("the block before has more lines than it declares");
      // "~~" becomes two blanks; any other key is converted to code page 850, like the lines.
      blocks.push_back({key == "~~" ? "  " : text::cp850(key), {}});
      declared.push_back(count);
      continue;
    }
    if (blocks.empty()) {
      // Empty lines and lines beginning with '#' are skipped only before the first header; inside
      // a block an empty line is a record.
      if (line.empty() || line[0] == '#') continue;
      return fail("text before the first block");
    }
    std::string cp = text::cp850(line);
    // The width is checked after conversion, on code page 850 bytes rather than UTF-8 bytes.
    if (static_cast<int>(cp.size()) > kTextoWidth) return fail("a line is longer than 80 characters");
    blocks.back().lines.push_back(cp);
  }
  if (!blocks.empty() && static_cast<int>(blocks.back().lines.size()) > declared.back())
    return Status::fail(name + ": the last block has more lines than it declares");
  // A short block is padded with empty strings to its declared count: a block declared 4 with 2
  // lines gets two empty records.
  for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i].lines.resize(declared[i]);
  return blocks;
}

std::vector<TextRecord> text_records(const std::vector<TextBlock>& blocks) {
  std::vector<TextRecord> out;
  for (const auto& b : blocks)
    for (std::size_t i = 0; i < b.lines.size(); ++i) out.push_back({i == 0 ? b.key : "  ", b.lines[i]});
  return out;
}

Status write_texts(const std::vector<TextBlock>& blocks, const std::string& path) {
  const TableDef& def = table("TEXTO");
  if (Status s = xbase::Table::create(path, def.fields, true); !s) return s;
  auto opened = xbase::Table::open(path, xbase::Share::Exclusive);
  if (!opened) return opened.status();
  xbase::Table& t = **opened;
  for (const TextRecord& r : text_records(blocks)) {
    auto added = t.append_blank();
    if (!added) return added.status();
    if (Status s = t.put("CLAVE", value::Value(r.key)); !s) return s;
    if (Status s = t.put("TEXTO", value::Value(r.text)); !s) return s;
  }
  // Nothing is committed until every record is put; an error partway returns without the commit.
  return t.commit();
}

Result<xbase::Variables> parse_memory(const std::string& source, const std::string& name) {
  xbase::Variables vars;
  std::istringstream in(source);
  int line_number = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string var, type;
    words >> var >> type;
    std::string rest;
    std::getline(words, rest);
    // The value is the rest of the line after the type, trimmed at both ends, so spaces inside
    // quotes are kept.
    rest = std::string(text::trim(rest));
    auto fail = [&](const std::string& what) {
      return Status::fail(name + ", line " + std::to_string(line_number) + ": " + what);
    };
    if (var.size() > 10) return fail("a variable name has at most 10 characters");
    if (type == "C") {
      if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return fail("text goes in double quotes");
      std::string t = rest.substr(1, rest.size() - 2);
      // Each two-character \a becomes the bell character; the search restarts after every
      // replacement and ends because the bell cannot form another \a.
      for (std::size_t p; (p = t.find("\\a")) != std::string::npos;) t.replace(p, 2, "\a");
      // A later line with the same name overwrites the earlier value.
      vars[var] = value::Value(text::cp850(t));
    } else if (type == "N") {
      // atof gives 0 for text that is not a number, so a bad N value is not reported.
      vars[var] = value::Value(std::atof(rest.c_str()));
    } else if (type == "L") {
      // Only exactly "T" is true; any other value is false.
      vars[var] = value::Value(rest == "T");
    } else if (type == "D") {
      auto d = value::Date::parse_dmy(rest);
      if (!d) return fail("a date is written dd-mm-yy");
      vars[var] = value::Value(*d);
    } else {
      return fail("the type is C, N, L or D");
    }
  }
  return vars;
}

Status write_empty_tables(const std::string& folder) {
  for (const TableDef& def : tables()) {
    // TEXTO is skipped because write_texts builds it from the text source; every other table is
    // created under its file name plus ".RES".
    if (std::string(def.alias) == "TEXTO") continue;
    if (Status s = xbase::Table::create(folder + "/" + def.file + ".RES", def.fields, true); !s) return s;
  }
  return Status();
}

}  // namespace store
