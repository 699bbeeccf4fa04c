// Creating and rebuilding an index: all keys are read, sorted once and written as a packed
// tree from the leaves up, which is far faster than inserting them one by one.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "store/xbase/ntx.h"
#include "store/xbase/ntx_internal.h"

namespace xbase {

using le::put16;
using le::put32;

Result<std::unique_ptr<Index>> Index::create(const std::string& path, std::string_view expression,
                                             const DbfLayout& layout, const RecordSource& records,
                                             Share share) {
  auto expr = KeyExpr::parse(expression, layout);
  if (!expr) return Status::fail(path, expr.reason());
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Status::fail(path, "no se puede crear: " + system_reason(errno));
    if (fd >= 0) ::close(fd);
  }
  auto file = FileHandle::open(path, share);
  if (!file) return file.status();
  std::unique_ptr<Index> ix(new Index(std::move(*file), std::move(*expr)));
  if (Status s = ix->rebuild(records); !s) return s;
  return ix;
}

Status Index::rebuild(const RecordSource& records) {
  if (Status s = wait_lock(LockKind::Write); !s) return s;
  // The update counter goes on from the old file's, so that other workstations drop the
  // pages they cached from it.
  std::uint16_t version = 0;
  std::uint32_t generation = 0;
  unsigned char h[kPageSize];
  auto size = file_->size();
  if (size && *size >= kPageSize && file_->read_at(h, kPageSize, 0) && le::get16(h) == 6) {
    version = le::get16(h + 2);
    if (h[1000] == 'D' && h[1001] == 'V') generation = le::get32(h + 1004);
  }
  std::vector<std::uint32_t> recnos;
  std::string keys;
  Status s = records([&](std::uint32_t recno, const char* record) {
    std::size_t at = keys.size();
    keys.resize(at + key_size_);
    expr_.eval(record, keys.data() + at);
    recnos.push_back(recno);
  });
  generation_ = generation + 1;
  if (s) s = write_all(recnos, keys, static_cast<std::uint16_t>(version + 1));
  file_->unlock(kLockByte, 1);
  return s;
}

Status Index::write_all(std::vector<std::uint32_t>& recnos, std::string& keys, std::uint16_t version) {
  const std::size_t n = recnos.size();
  const std::size_t ks = static_cast<std::size_t>(key_size_);
  // Sorted by key, equal keys in record order (the order they were read in). Each key's first
  // eight bytes go into a number that compares as the bytes do, so that most comparisons are
  // one comparison of numbers beside each other in memory.
  struct Item {
    std::uint64_t head;
    std::uint32_t at;
  };
  std::vector<Item> sorted(n);
  const std::size_t head_size = std::min<std::size_t>(ks, 8);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t head = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(keys.data() + i * ks);
    for (std::size_t b = 0; b < 8; ++b) head = head << 8 | (b < head_size ? k[b] : 0);
    sorted[i] = {head, static_cast<std::uint32_t>(i)};
  }
  std::sort(sorted.begin(), sorted.end(), [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    if (ks > 8)
      if (int c = std::memcmp(keys.data() + a.at * ks + 8, keys.data() + b.at * ks + 8, ks - 8); c != 0) return c < 0;
    return recnos[a.at] < recnos[b.at];
  });
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = sorted[i].at;
  sorted = {};

  std::string out(kPageSize, '\0');
  auto add_page = [&](const std::uint32_t* items, std::size_t count, const std::uint32_t* children) {
    Page p;
    for (std::size_t i = 0; i < count; ++i) {
      p.recno.push_back(recnos[items[i]]);
      p.keys.append(keys.data() + items[i] * ks, ks);
    }
    for (std::size_t i = 0; i <= count; ++i) p.child.push_back(children ? children[i] : 0);
    unsigned char raw[kPageSize];
    encode_page(p, raw);
    auto offset = static_cast<std::uint32_t>(out.size());
    out.append(reinterpret_cast<const char*>(raw), kPageSize);
    return offset;
  };

  // Each level is cut into pages of equal fill; the item between two pages goes up a level.
  std::vector<std::uint32_t> items = std::move(order);
  std::vector<std::uint32_t> children;
  const std::size_t max = static_cast<std::size_t>(max_items_);
  for (;;) {
    const std::size_t count = items.size();
    if (count <= max) {
      root_ = add_page(items.data(), count, children.empty() ? nullptr : children.data());
      break;
    }
    std::size_t pages = (count + 1 + max) / (max + 1);
    std::size_t total = count - (pages - 1);
    std::vector<std::uint32_t> up, up_children;
    std::size_t at = 0;
    for (std::size_t p = 0; p < pages; ++p) {
      std::size_t c = total / pages + (p < total % pages ? 1 : 0);
      up_children.push_back(add_page(items.data() + at, c, children.empty() ? nullptr : children.data() + at));
      at += c;
      if (p + 1 < pages) up.push_back(items[at++]);
    }
    items = std::move(up);
    children = std::move(up_children);
  }

  auto* h = reinterpret_cast<unsigned char*>(out.data());
  put16(h, 6);
  put16(h + 2, version);
  put32(h + 4, root_);
  put32(h + 8, 0);
  put16(h + 12, static_cast<unsigned>(item_size_));
  put16(h + 14, static_cast<unsigned>(key_size_));
  put16(h + 16, static_cast<unsigned>(expr_.decimals()));
  put16(h + 18, static_cast<unsigned>(max_items_));
  put16(h + 20, static_cast<unsigned>(half_));
  std::memcpy(h + 22, expr_.text().data(), std::min<std::size_t>(expr_.text().size(), 255));
  // Sound, for a table of as many records as were read.
  h[1000] = 'D';
  h[1001] = 'V';
  put32(h + 1004, generation_);
  put32(h + 1008, static_cast<std::uint32_t>(n));
  put16(h + 1012, version);
  cache_.clear();
  at_.reset();
  freed_.clear();
  if (Status s = file_->truncate(static_cast<off_t>(out.size())); !s) return s;
  if (Status s = file_->write_at(out.data(), out.size(), 0); !s) return s;
  std::memcpy(header_, h, kPageSize);
  version_ = version;
  free_ = 0;
  end_ = static_cast<off_t>(out.size());
  marked_ = broken_ = false;
  mark_sound_ = true;
  mark_records_ = static_cast<std::uint32_t>(n);
  mark_version_ = version;
  validated_ = true;
  return {};
}

}  // namespace xbase
