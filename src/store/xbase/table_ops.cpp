// Operations over many records: locate and continue, evaluate, append from another table,
// copy to a new table.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/cp850.h"
#include "store/xbase/files.h"
#include "store/xbase/ntx_internal.h"
#include "store/xbase/table.h"

namespace xbase {

// The conditions are kept so that continue_locate() can resume the search; each call replaces any
// earlier search.
Status Table::locate(Condition condition, Condition while_condition) {
  locate_condition_ = std::move(condition);
  locate_while_ = std::move(while_condition);
  if (!locate_while_)
    if (Status s = go_top(); !s) return s;
  return scan(false);
}

Status Table::continue_locate() {
  if (!locate_condition_) return Status::fail(path(), text::cp850("continuar sin una búsqueda previa"));
  return scan(true);
}

// continue_locate() first steps past the current match, so it never finds the same record twice.
// found_ is cleared on each pass, so stopping at end of file or on a failed while-condition
// reports not found.
Status Table::scan(bool from_next) {
  if (from_next)
    if (Status s = skip(1); !s) return s;
  for (;;) {
    found_ = false;
    if (eof_) return {};
    if (locate_while_ && !locate_while_(*this)) return {};
    if (locate_condition_(*this)) {
      found_ = true;
      return {};
    }
    if (Status s = skip(1); !s) return s;
  }
}

// order_ is set to 0 here without set_order(), and the saved order is restored afterwards even
// when the action fails. Only on success does the pointer go back to the top in that order.
Status Table::eval(const std::function<Status(Table&)>& action, const Condition& condition) {
  int order = order_;
  order_ = 0;
  Status s = go_top();
  while (s && !eof_) {
    if (!condition || condition(*this)) s = action(*this);
    if (s) s = skip(1);
  }
  order_ = order;
  if (s) s = go_top();
  return s;
}

Status Table::append_from(const std::string& source_path, const Condition& condition) {
  auto source = Table::open(source_path, Share::Shared);
  if (!source) return source.status();
  Table& from = **source;
  // With deleted records shown in this table, the source shows them too; they are copied and then
  // marked deleted below.
  from.set_hide_deleted(hide_deleted_);
  // Fields are matched by name; values are converted through their kind (text, number, date,
  // flag), so widths may differ between the two tables.
  std::vector<std::pair<int, int>> pairs;
  for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
    int at = from.field_position(layout_.fields[i].name);
    // A field missing from the source (position 0) or of another type is left blank in the copy.
    if (at != 0 && from.fields()[at - 1].type == layout_.fields[i].type)
      pairs.emplace_back(static_cast<int>(i + 1), at);
  }
  for (Status s = from.go_top(); ; s = from.skip(1)) {
    if (!s) return s;
    if (from.eof()) break;
    if (condition && !condition(from)) continue;
    Result<bool> added = false;
    // false means another workstation holds the append lock. That is retried up to 5000 times with
    // a pause between tries, while an error stops at once.
    for (int attempt = 0; attempt < 5000; ++attempt) {
      added = append_blank();
      if (!added || *added) break;
      le::pause(attempt);
    }
    if (!added) return added.status();
    if (!*added) return Status::fail(path(), text::cp850("otro puesto bloquea el alta de registros"));
    for (auto [to, at] : pairs)
      if (Status w = put(to, from.get(at)); !w) return w;
    if (from.deleted())
      if (Status w = mark_deleted(); !w) return w;
    // Releasing the record writes it and its index keys before the next append.
    if (Status w = unlock(); !w) return w;
  }
  return {};
}

Status Table::copy_to(const std::string& target, const std::vector<std::string>& field_names) {
  std::vector<int> positions;
  std::vector<FieldDef> defs;
  if (field_names.empty()) {
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) positions.push_back(static_cast<int>(i + 1));
  } else {
    for (const std::string& name : field_names) {
      int at = layout_.position(name);
      if (at == 0) return Status::fail(path(), "no hay campo " + name);
      positions.push_back(at);
    }
  }
  for (int at : positions) defs.push_back(layout_.fields[at - 1]);
  // The error is reported under the target's path.
  if (Status s = check_fields(defs); !s) return Status::fail(target, s.reason());
  std::string body;
  std::uint32_t count = 0;
  for (Status s = go_top(); ; s = skip(1)) {
    if (!s) return s;
    if (eof_) break;
    // Each record copies its deletion flag and the chosen fields' stored bytes, so widths stay as
    // they are.
    body.push_back(rec_[0]);
    for (int at : positions) body.append(raw(at));
    ++count;
  }
  std::string bytes = make_header(defs, count) + body;
  bytes.push_back(static_cast<char>(kEndOfFile));
  if (Status s = write_whole_file(target, bytes, true, false); !s)
    return Status::fail(target, "no se puede escribir la copia: " + s.reason());
  // The pointer ends at the top, not where it stood before the copy.
  return go_top();
}

}  // namespace xbase
