#pragma once
// The work areas of one workstation: open tables under area numbers and aliases, one of them
// current. Selecting another area never moves any table's record pointer. Two workspaces on
// the same folder behave as two workstations: their locks exclude each other.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "store/xbase/table.h"

namespace xbase {

class Workspace {
 public:
  // Opens the table in the area (closing what the area held) under the alias and makes it
  // current.
  Status use(int area, const std::string& path, std::string alias, Share share = Share::Shared);
  Status select(int area);
  Status select(std::string_view alias);
  int current_area() const { return current_; }

  // The current table, or the table of an area or alias; nullptr when none is open there.
  Table* current();
  Table* area(int number);
  Table* alias(std::string_view name);

  void close();      // the current table
  void close_all();

  // Hides or shows deleted records in every table, now and in those opened later.
  void set_hide_deleted(bool hide);
  bool hide_deleted() const { return hide_deleted_; }

  Status unlock_all();
  Status commit_all();

 private:
  struct Area {
    std::string alias;
    std::unique_ptr<Table> table;
  };
  std::map<int, Area> areas_;
  int current_ = 1;
  bool hide_deleted_ = true;
};

}  // namespace xbase
