#pragma once
// A fresh folder under /tmp for one test, removed with everything in it afterwards, and
// small helpers for building tables.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/xbase/table.h"

namespace xbase_test {

class Folder {
 public:
  Folder() {
    char name[] = "/tmp/xbase_test_XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = name;
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& file) const { return path_ + "/" + file; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The layout of the section tables: company, section code and numbered values.
inline std::vector<xbase::FieldDef> section_fields(int values = 3) {
  std::vector<xbase::FieldDef> f{{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}};
  for (int i = 1; i <= values; ++i) f.push_back({"IMPORTE" + std::to_string(i), 'N', 12, 2});
  return f;
}

inline std::unique_ptr<xbase::Table> open_table(const std::string& path,
                                                xbase::Share share = xbase::Share::Shared) {
  auto t = xbase::Table::open(path, share);
  EXPECT_TRUE(t.ok()) << t.error();
  return t ? std::move(*t) : nullptr;
}

// Appends a section record (company, code) and releases it.
inline void add_section(xbase::Table& t, int company, const std::string& code, double first = 0) {
  auto added = t.append_blank();
  ASSERT_TRUE(added.ok() && *added) << added.error();
  ASSERT_TRUE(t.put("EMPRESA", company).ok());
  ASSERT_TRUE(t.put("APARTADO", code).ok());
  if (t.fields().size() > 2) {
    ASSERT_TRUE(t.put(3, first).ok());
  }
  xbase::Status released = t.unlock();
  ASSERT_TRUE(released.ok()) << released.error();
}

// The numeric field of every visible record, in the table's order from the top.
inline std::vector<double> column(xbase::Table& t, const std::string& field) {
  std::vector<double> out;
  xbase::Status s = t.go_top();
  while (s && !t.eof()) {
    out.push_back(t.get(field).number());
    s = t.skip();
  }
  EXPECT_TRUE(s.ok()) << s.error();
  return out;
}

}  // namespace xbase_test
