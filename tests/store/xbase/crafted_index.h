#pragma once
// Index files written byte by byte, as another program would have left them, beside tables
// of one-character keys.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "folder.h"
#include "store/xbase/table.h"

namespace xbase_test {

struct Item {
  char key;
  std::uint32_t recno;
};

inline void put16(std::string& b, std::size_t at, unsigned v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An index on K (one character) holding the items in the order given, in pages of at most
// `most` items: header page, then the pages of each level from the leaves up, each level cut
// into pages of equal fill with the item between two pages going up a level.
inline std::string craft_index(const std::vector<Item>& items, int most) {
  const int item_size = 1 + 8;
  std::string file(1024, '\0');
  auto page = [&](const std::vector<Item>& in, const std::vector<std::uint32_t>& children) {
    std::string p(1024, '\0');
    put16(p, 0, static_cast<unsigned>(in.size()));
    const int base = 2 + 2 * (most + 1);
    for (int i = 0; i <= most; ++i) {
      const int at = base + i * item_size;
      put16(p, 2 + 2 * i, static_cast<unsigned>(at));
      if (i <= static_cast<int>(in.size()) && !children.empty()) put32(p, at, children[i]);
      if (i < static_cast<int>(in.size())) {
        put32(p, at + 4, in[i].recno);
        p[at + 8] = in[i].key;
      }
    }
    auto offset = static_cast<std::uint32_t>(file.size());
    file += p;
    return offset;
  };
  std::vector<Item> level = items;
  std::vector<std::uint32_t> children;
  std::uint32_t root = 0;
  for (;;) {
    const std::size_t n = level.size(), m = static_cast<std::size_t>(most);
    if (n <= m) {
      root = page(level, children);
      break;
    }
    const std::size_t pages = (n + 1 + m) / (m + 1), total = n - (pages - 1);
    std::vector<Item> up;
    std::vector<std::uint32_t> up_children;
    std::size_t at = 0;
    for (std::size_t p = 0; p < pages; ++p) {
      const std::size_t c = total / pages + (p < total % pages ? 1 : 0);
      std::vector<Item> in(level.begin() + at, level.begin() + at + c);
      std::vector<std::uint32_t> ch;
      if (!children.empty()) ch.assign(children.begin() + at, children.begin() + at + c + 1);
      up_children.push_back(page(in, ch));
      at += c;
      if (p + 1 < pages) up.push_back(level[at++]);
    }
    level = std::move(up);
    children = std::move(up_children);
  }
  put16(file, 0, 6);
  put16(file, 2, 1);
  put32(file, 4, root);
  put16(file, 12, item_size);
  put16(file, 14, 1);
  put16(file, 18, static_cast<unsigned>(most));
  put16(file, 20, static_cast<unsigned>(most / 2));
  file[22] = 'K';
  return file;
}

// A table of one-character keys K, record n holding keys[n - 1], with the crafted index.
inline std::unique_ptr<xbase::Table> table_with_index(const Folder& dir, const std::string& keys,
                                        const std::vector<Item>& items, int most) {
  const std::string path = dir / "T.DBF", index = dir / "T.NTX";
  EXPECT_TRUE(xbase::Table::create(path, {{"K", 'C', 1, 0}}).ok());
  auto t = xbase_test::open_table(path);
  for (char k : keys) {
    auto added = t->append_blank();
    EXPECT_TRUE(added.ok() && *added);
    EXPECT_TRUE(t->put("K", std::string(1, k)).ok());
    EXPECT_TRUE(t->unlock().ok());
  }
  std::ofstream(index, std::ios::binary) << craft_index(items, most);
  xbase::Status s = t->attach_index(index);
  EXPECT_TRUE(s.ok()) << s.error();
  return t;
}

inline std::vector<std::uint32_t> walk(xbase::Table& t, bool forward = true) {
  std::vector<std::uint32_t> out;
  xbase::Status s = forward ? t.go_top() : t.go_bottom();
  while (s && !t.eof() && !t.bof()) {
    out.push_back(t.recno());
    s = t.skip(forward ? 1 : -1);
  }
  EXPECT_TRUE(s.ok()) << s.error();
  return out;
}

}  // namespace xbase_test
