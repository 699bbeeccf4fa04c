/*
 * Keeps one workstation's open tables in a map from area number to an alias and the table it owns,
 * with current_ naming the selected area. Erasing an area's entry destroys its table, which writes
 * pending changes and releases its locks. Aliases are stored and looked up upper-cased, so lookups
 * ignore case. An area may be selected with no table in it, and current() then gives nullptr.
 */
#include "store/xbase/workspace.h"

#include "core/cp850.h"

namespace xbase {

Status Workspace::use(int area, const std::string& path, std::string alias, Share share) {
  if (area < 1) return Status::fail(path, text::cp850("no hay área de trabajo ") + std::to_string(area));
  // The old table is closed before the new one opens, so a failed open leaves the area empty.
  areas_.erase(area);
  auto table = Table::open(path, share);
  if (!table) return table.status();
  (*table)->set_hide_deleted(hide_deleted_);
  areas_[area] = Area{text::upper(alias), std::move(*table)};
  current_ = area;
  return {};
}

// Any area number from 1 up is accepted, whether or not a table is open there.
Status Workspace::select(int area) {
  if (area < 1) return Status::fail(text::cp850("no hay área de trabajo ") + std::to_string(area));
  current_ = area;
  return {};
}

Status Workspace::select(std::string_view alias) {
  std::string name = text::upper(alias);
  for (auto& [number, a] : areas_)
    if (a.alias == name) { current_ = number; return {}; }
  return Status::fail("no hay tabla abierta con el alias " + name);
}

Table* Workspace::current() { return area(current_); }

Table* Workspace::area(int number) {
  auto it = areas_.find(number);
  return it == areas_.end() ? nullptr : it->second.table.get();
}

Table* Workspace::alias(std::string_view name) {
  std::string u = text::upper(name);
  for (auto& [number, a] : areas_)
    if (a.alias == u) return a.table.get();
  return nullptr;
}

// current_ stays on the now empty area.
void Workspace::close() { areas_.erase(current_); }
void Workspace::close_all() { areas_.clear(); }

void Workspace::set_hide_deleted(bool hide) {
  hide_deleted_ = hide;
  for (auto& [number, a] : areas_) a.table->set_hide_deleted(hide);
}

Status Workspace::unlock_all() {
  Status first;
  for (auto& [number, a] : areas_)
    if (Status s = a.table->unlock(); !s && first) first = s;
  return first;
}

Status Workspace::commit_all() {
  Status first;
  for (auto& [number, a] : areas_)
    if (Status s = a.table->commit(); !s && first) first = s;
  return first;
}

}  // namespace xbase
