#pragma once
// A working folder with the four tables, empty, and workstations opening them shared.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "store/tables.h"
#include "store/xbase/files.h"
#include "store/xbase/workspace.h"

namespace testing_tables {

struct Folder {
  std::filesystem::path dir;
  Folder() {
    char tmpl[] = "/tmp/dorvane-tables-XXXXXX";
    dir = mkdtemp(tmpl);
    for (const auto& def : store::tables())
      EXPECT_TRUE(xbase::Table::create((dir / (std::string(def.file) + ".DBF")).string(), def.fields));
  }
  ~Folder() { std::filesystem::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
};

// One workstation's work areas on the folder, opened as start-up opens them.
inline void open_all(xbase::Workspace& db, const Folder& folder) {
  for (const auto& def : store::tables()) {
    const std::string base = folder.path(def.file);
    ASSERT_TRUE(db.use(def.area, base + ".DBF", def.alias));
    xbase::Table* t = db.area(def.area);
    if (xbase::file_exists(base + ".NDX")) ASSERT_TRUE(t->attach_index(base + ".NDX"));
    else ASSERT_TRUE(t->create_index(base + ".NDX", def.index_key));
  }
}

}  // namespace testing_tables
