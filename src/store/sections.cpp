#include "store/sections.h"

#include <cstdio>

#include "core/cp850.h"
#include "core/money.h"
#include "store/tables.h"

namespace store {

using xbase::Result;
using xbase::Status;
using xbase::Table;

std::string section_key(int company, std::string_view code) {
  char number[8];
  std::snprintf(number, sizeof number, "%3d", company);
  return std::string(number) + text::pad(code, 2);
}

Result<bool> Sections::find(const char* alias, int company, std::string_view code) {
  Table* t = table(alias);
  if (!t) return Status::fail(std::string(alias) + ": la tabla no está abierta");
  if (Status s = t->seek(section_key(company, code)); !s) return s;
  return t->found();
}

void Sections::until_read(const std::function<Status()>& read) {
  for (;;) {
    Status s = read();
    if (s) return;
    if (!on_read_failure_ || !on_read_failure_(s)) throw ReadFailed(s);
  }
}

bool Sections::exists(const char* alias, int company, std::string_view code) {
  bool found = false;
  until_read([&] {
    Result<bool> r = find(alias, company, code);
    if (r) found = *r;
    return r.status();
  });
  return found;
}

// Whether the current record still belongs to the section.
static bool in_section(Table& t, int company, std::string_view code) {
  return !t.eof() && static_cast<int>(t.get(1).number()) == company &&
         t.get(2).text() == text::pad(code, 2);
}

// Reads the section's records from its first one, each through `take`, until `take` says
// enough or the section ends. A failed step is a failed read, never the section's end.
static Status read_records(Table& t, Result<bool> found, int company, std::string_view code,
                           const std::function<bool(Table&)>& take) {
  if (!found) return found.status();
  if (!*found) return {};
  while (in_section(t, company, code)) {
    if (!take(t)) return {};
    if (Status s = t.skip(1); !s) return s;
  }
  return {};
}

std::vector<Values> Sections::read_data(int company, std::string_view code, int records, int values,
                                        bool* found) {
  std::vector<Values> out;
  bool exists_now = false;
  until_read([&] {
    out.assign(records, Values(values, 0.0));
    Result<bool> f = find("DATOS", company, code);
    exists_now = false;
    int r = 0;
    return read_records(*table("DATOS"), f, company, code, [&](Table& t) {
      if (r == records) return false;
      // A deleted record (a deleted company's, while deleted records are visible) reads as zeros
      // in its place; a section of deleted records only is a missing one.
      exists_now = exists_now || !t.deleted();
      if (!t.deleted())
        for (int v = 0; v < values && v < kDatosValues; ++v) out[r][v] = money::cents(t.get(v + 3).number());
      return ++r < records;
    });
  });
  if (found) *found = exists_now;
  return out;
}

std::vector<std::string> Sections::read_text(int company, std::string_view code, int records) {
  std::vector<std::string> out;
  until_read([&] {
    out.assign(records, std::string(kTextoWidth, ' '));
    int r = 0;
    return read_records(*table("CARAC"), find("CARAC", company, code), company, code, [&](Table& t) {
      if (r == records) return false;
      if (!t.deleted()) out[r] = text::pad(t.get(3).text(), kTextoWidth);  // deleted: blanks
      return ++r < records;
    });
  });
  return out;
}

std::vector<std::string> Sections::read_list(int company, std::string_view code) {
  std::vector<std::string> out;
  for (ListRecord& r : read_list_records(company, code)) out.push_back(std::move(r.text));
  return out;
}

std::vector<Sections::ListRecord> Sections::read_list_records(int company, std::string_view code) {
  std::vector<ListRecord> out;
  until_read([&] {
    out.clear();
    return read_records(*table("CARAC"), find("CARAC", company, code), company, code, [&](Table& t) {
      out.push_back({text::pad(t.get(3).text(), kTextoWidth), t.deleted()});
      return true;
    });
  });
  return out;
}

Status Sections::lock(Table& t) {
  if (xbase::reclock(t, lock_seconds_, wait_)) return {};
  return Status::fail(t.path() + ": record " + std::to_string(t.recno()) + " cannot be locked");
}

Status Sections::lock_at(Table& t, std::uint32_t recno) {
  auto locked = xbase::reclock_at(t, recno, lock_seconds_, wait_);
  if (!locked) return locked.status();
  if (*locked) return {};
  return Status::fail(t.path() + ": record " + std::to_string(recno) + " cannot be locked");
}

// Every field after the key reads as zero or blanks.
static Status clear_values(Table& t) {
  const std::vector<xbase::FieldDef>& fields = t.fields();
  for (int f = 3; f <= static_cast<int>(fields.size()); ++f) {
    const char type = fields[f - 1].type;
    if (type != 'N' && type != 'C') continue;
    if (Status s = t.put(f, type == 'N' ? value::Value(0.0) : value::Value(std::string())); !s) return s;
  }
  return {};
}

Status Sections::next_record(Table& t, int company, std::string_view code, bool first) {
  // Equal keys follow record-number order, so a record appended to the section is its last
  // one and the step after it leaves the section: the next record is appended too.
  if (Status s = first ? t.seek(section_key(company, code)) : t.skip(1); !s) return s;
  if (in_section(t, company, code)) {
    if (Status s = lock(t); !s) return s;
    if (!t.deleted()) return {};
    // A deleted record of the section is reused, emptied first: what a writer leaves as it
    // is must not bring back the values of the company the record belonged to.
    if (Status s = t.recall(); !s) return s;
    return clear_values(t);
  }
  if (!xbase::addrec(t, lock_seconds_, wait_)) return Status::fail(t.path() + ": a record cannot be appended");
  if (Status s = t.put(1, value::Value(company)); !s) return s;
  return t.put(2, value::Value(text::pad(code, 2)));
}

Status Sections::write_data(int company, std::string_view code, const std::vector<Values>& records) {
  Table& t = *table("DATOS");
  for (std::size_t r = 0; r < records.size(); ++r) {
    if (Status s = next_record(t, company, code, r == 0); !s) return s;
    for (std::size_t v = 0; v < records[r].size() && v < static_cast<std::size_t>(kDatosValues); ++v)
      if (Status s = t.put(static_cast<int>(v) + 3, value::Value(money::cents(records[r][v]))); !s) return s;
    if (Status s = t.unlock(); !s) return s;
  }
  return {};
}

Status Sections::write_text(int company, std::string_view code, const std::vector<std::string>& lines) {
  Table& t = *table("CARAC");
  for (std::size_t r = 0; r < lines.size(); ++r) {
    if (Status s = next_record(t, company, code, r == 0); !s) return s;
    if (Status s = t.put(3, value::Value(lines[r])); !s) return s;
    if (Status s = t.unlock(); !s) return s;
  }
  return {};
}

Status Sections::write_list(int company, std::string_view code, const std::vector<std::string>& lines,
                            bool keep_blank) {
  Table& t = *table("CARAC");
  const bool hidden = t.hide_deleted();
  t.set_hide_deleted(false);
  Status result;
  bool first = true;
  for (const std::string& line : lines) {
    if (!keep_blank && text::trim(line.substr(0, 78)).empty()) continue;  // a blank entry is not stored
    if (!(result = next_record(t, company, code, first))) break;
    first = false;
    if (!(result = t.put(3, value::Value(line)))) break;
    if (!(result = t.unlock())) break;
  }
  // The section's records after the last stored entry are marked deleted.
  if (result) {
    result = first ? t.seek(section_key(company, code)) : t.skip(1);
    while (result && in_section(t, company, code)) {
      if (!t.deleted()) {
        if (!(result = lock(t))) break;
        if (!(result = t.mark_deleted())) break;
        if (!(result = t.unlock())) break;
      }
      result = t.skip(1);
    }
  }
  t.set_hide_deleted(hidden);
  return result;
}

StatusReset status_reset(std::string_view code) {
  static const char* kAll[] = {"", "I3", "I2", "I4", "P1", "B ", "PE", "EC"};
  static const char* kReturn[] = {"P2", "VI", "T1", "GR", "FU", "A1", "A2", "A3", "A4", "A5", "A6",
                                  "CO", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "T2", "TR",
                                  "L1", "L2", "L4", "L7"};
  static const char* kNotes[] = {"M1", "M2", "M3", "M4", "M5", "M6", "ME", "IG", "CE", "CJ"};
  for (const char* c : kAll)
    if (code == c) return {"  ", "  ", "  "};
  for (const char* c : kReturn)
    if (code == c) return {"  ", nullptr, nullptr};
  if (code == "L5") return {"L ", nullptr, nullptr};
  for (const char* c : kNotes)
    if (code == c) return {nullptr, nullptr, "  "};
  return {nullptr, nullptr, nullptr};  // "L6", "BA"
}

Status Sections::set_status(std::uint32_t register_recno, StatusReset codes) {
  if (!codes.estado && !codes.cuenta && !codes.memoria) return {};
  Table& t = *table("EMPRE");
  if (Status s = lock_at(t, register_recno); !s) return s;
  Status s;
  if (s && codes.estado) s = t.put("ESTADO", value::Value(codes.estado));
  if (s && codes.cuenta) s = t.put("CUENTA", value::Value(codes.cuenta));
  if (s && codes.memoria) s = t.put("MEMORIA", value::Value(codes.memoria));
  // The lock is released whatever happened to the writes.
  Status u = t.unlock();
  return s ? u : s;
}

Status Sections::stored(std::uint32_t register_recno, std::string_view code) {
  if (Status s = set_status(register_recno, status_reset(code)); !s) return s;
  return commit();
}

Status Sections::commit() { return commit_each_ ? db_.commit_all() : Status(); }

}  // namespace store
