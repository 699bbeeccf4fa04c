#include "store/xbase/ntx.h"

#include <algorithm>
#include <cstring>

#include "core/cp850.h"
#include "store/xbase/ntx_internal.h"

namespace xbase {

using le::get16;
using le::get32;
using le::put16;
using le::put32;

namespace {
constexpr int kMaxDepth = 40;
constexpr std::size_t kCachePages = 8192;
constexpr int kLockAttempts = 20000;  // about half a minute of waiting
}  // namespace

Index::Index(std::unique_ptr<FileHandle> file, KeyExpr expr)
    : file_(std::move(file)), expr_(std::move(expr)) {
  key_size_ = expr_.size();
  item_size_ = key_size_ + 8;
  max_items_ = (kPageSize - 2) / (item_size_ + 2) - 1;
  max_items_ -= max_items_ % 2;
  half_ = max_items_ / 2;
}

Index::~Index() = default;

Status Index::damaged(const std::string& why) const {
  return Status::fail(path(), text::cp850("el índice está dañado (") + why + text::cp850("); hay que restaurar los índices"));
}

Result<std::unique_ptr<Index>> Index::open(const std::string& path, const DbfLayout& layout, Share share) {
  auto file = FileHandle::open(path, share);
  if (!file) return file.status();
  unsigned char h[kPageSize];
  auto size = (*file)->size();
  if (!size) return size.status();
  auto bad = [&](const std::string& why) {
    return Status::fail(path, text::cp850("no es un índice legible: ") + why + text::cp850("; hay que restaurar los índices"));
  };
  if (*size < 2 * kPageSize) return bad(text::cp850("el fichero es demasiado corto"));
  if (Status s = (*file)->read_at(h, sizeof h, 0); !s) return s;
  if (get16(h) != 6 && get16(h) != 3) return bad(text::cp850("la firma no es la de un índice"));
  char text[257] = {};
  std::memcpy(text, h + 22, 256);
  auto expr = KeyExpr::parse(text, layout);
  if (!expr) return bad(expr.reason());
  std::unique_ptr<Index> ix(new Index(std::move(*file), std::move(*expr)));
  if (get16(h + 14) != ix->key_size_ || get16(h + 12) != ix->item_size_)
    return bad(text::cp850("el tamaño de la clave no corresponde a su expresión"));
  int max_items = get16(h + 18);
  if (max_items < 2 || 2 + (max_items + 1) * (2 + ix->item_size_) > kPageSize ||
      get16(h + 20) > max_items)
    return bad(text::cp850("la disposición de las páginas es imposible"));
  if (h[278] != 0) return bad(text::cp850("este programa no usa índices únicos"));
  // Pages written by another program may hold fewer items; follow its layout.
  ix->max_items_ = max_items;
  ix->half_ = std::max<int>(1, get16(h + 20));
  return ix;
}

Status Index::wait_lock(LockKind kind) {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    if (file_->try_lock(kLockByte, 1, kind)) return {};
    le::pause(attempt);
  }
  return Status::fail(path(), text::cp850("el índice sigue bloqueado por otro puesto"));
}

Status Index::lock_read() {
  if (exclusive()) return validate();
  if (readers_++ > 0 || writing_) return {};
  if (Status s = wait_lock(LockKind::Read); !s) { --readers_; return s; }
  if (Status s = validate(); !s) { unlock_read(); return s; }
  return {};
}

void Index::unlock_read() {
  if (exclusive()) return;
  if (--readers_ == 0 && !writing_) file_->unlock(kLockByte, 1);
}

Status Index::lock_write() {
  if (!exclusive())
    if (Status s = wait_lock(LockKind::Write); !s) return s;
  writing_ = true;
  Status s = validate();
  if (!exclusive()) end_ = -1;  // learnt when a page is added
  if (!s) unlock_write();
  return s;
}

void Index::unlock_write() {
  writing_ = false;
  if (exclusive()) return;
  // A write inside a read (there is none today) keeps the shared lock it came with.
  if (readers_ > 0) file_->try_lock(kLockByte, 1, LockKind::Read);
  else file_->unlock(kLockByte, 1);
}

// The header as it stands, and whether the cached pages are still those of the file. In
// exclusive use nobody else changes it, so it is read once.
Status Index::validate() {
  if (!(exclusive() && validated_)) {
    unsigned char h[kPageSize];
    if (Status s = file_->read_at(h, sizeof h, 0); !s) return s;
    const bool ours = h[1000] == 'D' && h[1001] == 'V';
    std::uint16_t version = get16(h + 2);
    std::uint32_t generation = ours ? get32(h + 1004) : 0;
    std::uint32_t root = get32(h + 4);
    if (version != version_ || generation != generation_ || root != root_ || cache_.size() > kCachePages) {
      cache_.clear();
      at_.reset();
    }
    std::memcpy(header_, h, sizeof h);
    version_ = version;
    generation_ = generation;
    root_ = root;
    free_ = get32(h + 8);
    mark_sound_ = ours && h[1002] == 0;
    mark_records_ = get32(h + 1008);
    mark_version_ = get16(h + 1012);
    validated_ = true;
    // Set, under our lock, by nobody alive: an update was cut off half-way.
    if (ours && h[1002] == 1 && !marked_) broken_ = true;
  }
  if (root_ < kPageSize || root_ % kPageSize != 0) return damaged(text::cp850("la página raíz está fuera de sitio"));
  if (broken_) return damaged(text::cp850("una actualización quedó a medias"));
  return {};
}

Result<const Index::Page*> Index::page(std::uint32_t offset) {
  if (auto it = cache_.find(offset); it != cache_.end()) return &it->second;
  if (!pending_.empty())
    if (auto it = pending_.find(offset); it != pending_.end()) return &cache_.emplace(offset, it->second).first->second;
  if (offset < kPageSize || offset % kPageSize != 0) return damaged(text::cp850("una página está fuera de sitio"));
  unsigned char raw[kPageSize];
  if (Status s = file_->read_at(raw, sizeof raw, offset); !s) return damaged(s.reason());
  Page p;
  int count = get16(raw);
  if (count > max_items_) return damaged(text::cp850("demasiadas entradas en una página"));
  p.child.resize(count + 1);
  p.recno.resize(count);
  p.keys.resize(static_cast<std::size_t>(count) * key_size_);
  for (int i = 0; i <= count; ++i) {
    int at = get16(raw + 2 + 2 * i);
    if (at < 2 || at + item_size_ > kPageSize) return damaged(text::cp850("una entrada cae fuera de su página"));
    std::uint32_t child = get32(raw + at);
    if (child % kPageSize != 0) return damaged(text::cp850("una página hija está fuera de sitio"));
    p.child[i] = child;
    if (i == count) break;
    p.recno[i] = get32(raw + at + 4);
    std::memcpy(p.keys.data() + static_cast<std::size_t>(i) * key_size_, raw + at + 8, key_size_);
  }
  for (int i = 1; i <= count; ++i)
    if ((p.child[i] == 0) != (p.child[0] == 0)) return damaged(text::cp850("una página es a la vez hoja y rama"));
  return &cache_.emplace(offset, std::move(p)).first->second;
}

// A page as the file holds it: the item count, the offset table, then the items (child page,
// record number, key).
void Index::encode_page(const Page& p, unsigned char* raw) const {
  std::memset(raw, 0, kPageSize);
  int base = 2 + 2 * (max_items_ + 1);
  put16(raw, static_cast<unsigned>(p.count()));
  for (int i = 0; i <= max_items_; ++i) {
    int at = base + i * item_size_;
    put16(raw + 2 + 2 * i, static_cast<unsigned>(at));
    if (i <= p.count()) put32(raw + at, p.child[i]);
    if (i < p.count()) {
      put32(raw + at + 4, p.recno[i]);
      std::memcpy(raw + at + 8, p.keys.data() + static_cast<std::size_t>(i) * key_size_, key_size_);
    }
  }
}

// Inside an update a page waits for the update's end (write_pending()): a page an update
// changes several times, or its neighbour too, goes to the file once, neighbours in one write.
// The update's mark is on the file before any of them, so the order of the writes is free.
Status Index::write_page(std::uint32_t offset, const Page& p) {
  at_.reset();
  if (updates_ > 0) {
    cache_[offset] = p;
    pending_[offset] = p;
    return {};
  }
  unsigned char raw[kPageSize];
  encode_page(p, raw);
  if (Status s = file_->write_at(raw, sizeof raw, offset); !s) return s;
  cache_[offset] = p;
  return {};
}

Status Index::write_pending() {
  std::vector<unsigned char> run;
  std::uint32_t start = 0;
  Status s;
  for (auto it = pending_.begin(); s && it != pending_.end(); ++it) {
    if (!run.empty() && it->first != start + run.size()) {
      s = file_->write_at(run.data(), run.size(), start);
      run.clear();
    }
    if (run.empty()) start = it->first;
    run.resize(run.size() + kPageSize);
    encode_page(it->second, run.data() + run.size() - kPageSize);
  }
  if (s && !run.empty()) s = file_->write_at(run.data(), run.size(), start);
  pending_.clear();
  return s;
}

Result<std::uint32_t> Index::allocate() {
  if (end_ < 0) {
    auto size = file_->size();
    if (!size) return size.status();
    end_ = *size;
  }
  if (free_ != 0) {
    // A free list that leads out of the file, to a page that is not free, or to the root is
    // damage, never followed.
    std::uint32_t offset = free_;
    if (offset < kPageSize || offset % kPageSize != 0 || offset + kPageSize > end_ || offset == root_)
      return damaged(text::cp850("la lista de páginas libres apunta fuera de sitio"));
    auto next = free_link(offset);
    if (!next) return next.status();
    // A free page that still shows a count (another program's) is taken once the tree is
    // seen not to hold it.
    unsigned char count[2];
    if (Status s = file_->read_at(count, sizeof count, offset); !s) return s;
    if (get16(count) != 0) {
      auto in_tree = holds_page(root_, offset, 0);
      if (!in_tree) return in_tree.status();
      if (*in_tree) return damaged(text::cp850("la lista de páginas libres nombra una página en uso"));
    }
    free_ = *next;
    cache_.erase(offset);
    // The page leaves the list on disk before anything links it into the tree.
    if (!exclusive())
      if (Status s = write_header(false, 0); !s) return s;
    return offset;
  }
  std::uint32_t offset = static_cast<std::uint32_t>((end_ + kPageSize - 1) / kPageSize * kPageSize);
  end_ = offset + kPageSize;
  return offset;
}

// The next page of the free list, from a free page: the child link of its first item. A
// free page is known by the list, not by its item count, which other programs may leave as
// it was when the page left the tree.
Result<std::uint32_t> Index::free_link(std::uint32_t offset) {
  unsigned char raw[kPageSize];
  if (Status s = file_->read_at(raw, sizeof raw, offset); !s) return damaged(s.reason());
  const int at = get16(raw + 2);
  if (at < 2 || at + 4 > kPageSize) return damaged(text::cp850("la lista de páginas libres está rota"));
  const std::uint32_t next = get32(raw + at);
  if (next % kPageSize != 0) return damaged(text::cp850("la lista de páginas libres apunta fuera de sitio"));
  return next;
}

// Whether the subtree at `offset` holds page `wanted`.
Result<bool> Index::holds_page(std::uint32_t offset, std::uint32_t wanted, int depth) {
  if (offset == wanted) return true;
  if (depth > kMaxDepth) return damaged(text::cp850("el árbol da vueltas"));
  auto p = page(offset);
  if (!p) return p.status();
  const std::vector<std::uint32_t> children = (*p)->child;  // deeper reads may drop the page
  for (std::uint32_t child : children) {
    if (child == 0) continue;
    auto found = holds_page(child, wanted, depth + 1);
    if (!found || *found) return found;
  }
  return false;
}

// A page out of the tree joins the free list once the tree without it is on disk.
Status Index::release(std::uint32_t offset) {
  cache_.erase(offset);
  pending_.erase(offset);
  freed_.push_back(offset);
  return {};
}

// A free page is an empty page whose only child link chains it to the next free page.
Status Index::join_freed() {
  for (std::uint32_t offset : freed_) {
    Page p;
    p.child.push_back(free_);
    if (Status s = write_page(offset, p); !s) return s;
    cache_.erase(offset);
    free_ = offset;
  }
  freed_.clear();
  return {};
}

// The header with both counters raised; `sound` marks the update finished (vouching for a
// table of `records` records unless kUnknown), otherwise the index stays marked as being
// updated.
Status Index::write_header(bool sound, std::uint32_t records) {
  put16(header_ + 2, ++version_);
  put32(header_ + 4, root_);
  put32(header_ + 8, free_);
  header_[1000] = 'D';
  header_[1001] = 'V';
  header_[1002] = sound ? (records == kUnknown ? 2 : 0) : 1;
  header_[1003] = 0;
  put32(header_ + 1004, ++generation_);
  put32(header_ + 1008, records == kUnknown ? 0 : records);
  put16(header_ + 1012, version_);
  if (Status s = file_->write_at(header_, kPageSize, 0); !s) return s;
  marked_ = !sound;
  mark_sound_ = sound && records != kUnknown;
  mark_records_ = records;
  mark_version_ = version_;
  return {};
}

Status Index::begin_update() {
  if (updates_ > 0) {
    ++updates_;
    return {};
  }
  if (Status s = lock_write(); !s) return s;
  ++updates_;
  group_failed_ = false;
  // A header vouches only when it was written with its count by the last update; an update
  // by another program since raised the version without touching the count.
  vouched_before_ = mark_sound_ && mark_version_ == version_ ? mark_records_ : kUnknown;
  freed_.clear();
  if (!marked_) {
    // Marked before the first write: whatever cuts the update off leaves the mark behind.
    header_[1000] = 'D';
    header_[1001] = 'V';
    header_[1002] = 1;
    if (Status s = file_->write_at(header_ + 1000, 3, 1000); !s) {
      --updates_;
      unlock_write();
      return s;
    }
    marked_ = true;
  }
  return {};
}

// The tree as changed goes to the header first, and only then do the pages it left join the
// free list, so that no page is ever both.
Status Index::finish(std::uint32_t records) {
  if (!freed_.empty()) {
    if (Status s = write_header(false, 0); !s) return s;
    if (Status s = join_freed(); !s) return s;
  }
  return write_header(true, records);
}

std::uint32_t Index::vouched_after(std::uint32_t appended) const {
  if (vouched_before_ == kUnknown) return kUnknown;
  return appended != 0 && appended - 1 == vouched_before_ ? appended : vouched_before_;
}

Status Index::end_update(std::uint32_t records, bool ok) {
  if (!ok) group_failed_ = true;
  if (--updates_ > 0) return {};
  Status s;
  if (group_failed_) {
    broken_ = true;
  } else {
    s = write_pending();
    if (s && !exclusive()) s = finish(records);
  }
  if (!s || broken_) {
    // Pages that never reached the file must not be read from memory as if they had.
    pending_.clear();
    cache_.clear();
    at_.reset();
    broken_ = true;
  }
  unlock_write();
  if (broken_ && s) s = damaged(text::cp850("una actualización quedó a medias"));
  return s;
}

Status Index::settle(std::uint32_t records) {
  if (!exclusive() || !marked_ || broken_) return {};
  if (Status s = join_freed(); !s) return s;
  return write_header(true, records);
}

bool Index::vouches(std::uint32_t records) {
  if (broken_ || !mark_sound_ || mark_version_ != version_ || mark_records_ != records) return false;
  // The first free page, which the next page split takes, must be a free page: a page of the
  // tree is never empty but for an empty root. A free page that still shows a count (left so
  // by another program) cannot be told from a page of the tree here: the full check decides.
  if (free_ == 0) return true;
  auto size = file_->size();
  if (!size || free_ < kPageSize || free_ % kPageSize != 0 || free_ + kPageSize > *size || free_ == root_)
    return false;
  unsigned char count[2];
  return file_->read_at(count, sizeof count, free_) && get16(count) == 0;
}

// Only the index as checked is vouched for: an update by another workstation since the check
// leaves it as it is, for the next check. Free pages the check found still showing a count
// are written clean, so that the next start-up's look at the first one is enough.
Status Index::certify(std::uint32_t records) {
  if (Status s = lock_write(); !s) return s;
  Status s;
  if (checked_ && checked_version_ == version_ && checked_generation_ == generation_) {
    for (std::uint32_t offset : unclean_free_) {
      auto next = free_link(offset);
      if (!next) { s = next.status(); break; }
      Page p;
      p.child.push_back(*next);
      if (s = write_page(offset, p); !s) break;
      cache_.erase(offset);
    }
    if (s) s = write_header(true, records);
  }
  checked_ = false;
  unclean_free_.clear();
  unlock_write();
  return s;
}

int Index::compare_key(const Page& p, int i, std::string_view key) const {
  return std::memcmp(p.keys.data() + static_cast<std::size_t>(i) * key_size_, key.data(),
                     std::min<std::size_t>(key_size_, key.size()));
}

Entry Index::entry(const Page& p, int i) const {
  return {p.keys.substr(static_cast<std::size_t>(i) * key_size_, key_size_), p.recno[i]};
}

// The cursor is a path from the root: each frame names a page and, in every page but the
// last, the child the path goes down into; in the last page, the current item. The item of a
// frame above is the next entry once the subtree below is done, so the same frames serve
// going forward and going back.

Status Index::descend(std::uint32_t offset, const std::function<int(const Page&)>& position) {
  path_.clear();
  for (;;) {
    if (path_.size() > static_cast<std::size_t>(kMaxDepth)) return damaged(text::cp850("el árbol da vueltas"));
    auto p = page(offset);
    if (!p) return p.status();
    int at = position(**p);
    path_.push_back({offset, at});
    std::uint32_t child = (*p)->child[at];
    if (child == 0) return {};
    offset = child;
  }
}

// From the frames as they stand, the first item at or after the path's position.
Result<bool> Index::climb() {
  while (!path_.empty()) {
    auto p = page(path_.back().offset);
    if (!p) return p.status();
    if (path_.back().at < (*p)->count()) return true;
    path_.pop_back();
  }
  return false;
}

// From the frames as they stand, the last item before the path's position.
Result<bool> Index::climb_back() {
  while (!path_.empty()) {
    if (path_.back().at > 0) {
      --path_.back().at;
      return true;
    }
    path_.pop_back();
  }
  return false;
}

Result<bool> Index::next() {
  auto p = page(path_.back().offset);
  if (!p) return p.status();
  int at = ++path_.back().at;
  if (std::uint32_t child = (*p)->child[at]; child != 0) {
    std::vector<Frame> above = std::move(path_);
    if (Status s = descend(child, [](const Page&) { return 0; }); !s) return s;
    above.insert(above.end(), path_.begin(), path_.end());
    path_ = std::move(above);
  }
  return climb();
}

Result<bool> Index::previous() {
  auto p = page(path_.back().offset);
  if (!p) return p.status();
  if (std::uint32_t child = (*p)->child[path_.back().at]; child != 0) {
    std::vector<Frame> above = std::move(path_);
    if (Status s = descend(child, [](const Page& pg) { return pg.count(); }); !s) return s;
    above.insert(above.end(), path_.begin(), path_.end());
    path_ = std::move(above);
  }
  return climb_back();
}

Result<Entry> Index::current() {
  auto p = page(path_.back().offset);
  if (!p) return p.status();
  return entry(**p, path_.back().at);
}

// Ends a read that leaves the cursor on an entry (or on none).
Result<std::optional<Entry>> Index::settle_cursor(Result<bool> moved) {
  std::optional<Entry> found;
  Status status = moved.status();
  if (moved && *moved) {
    auto e = current();
    if (e) found = std::move(*e);
    else status = e.status();
  }
  if (status && found) {
    at_ = found;
    at_version_ = version_;
  } else {
    at_.reset();
  }
  unlock_read();
  if (!status) return status;
  return found;
}

// The first entry whose key is not below `key` (compared on its first bytes only).
Result<bool> Index::seek_first(std::string_view key) {
  if (Status s = descend(root_, [&](const Page& p) {
        int lo = 0, hi = p.count();
        while (lo < hi) {
          int mid = (lo + hi) / 2;
          if (compare_key(p, mid, key) < 0) lo = mid + 1;
          else hi = mid;
        }
        return lo;
      }); !s)
    return s;
  return climb();
}

// The cursor onto the entry itself. Equal keys stand in any record order (other programs put
// a new key after the last equal one), so the run of equal keys is scanned for the record.
Result<bool> Index::find(const Entry& e) {
  if (at_ && at_version_ == version_ && !path_.empty() && at_->recno == e.recno && at_->key == e.key)
    return true;
  auto at = seek_first(e.key);
  for (;;) {
    if (!at || !*at) return at;
    auto p = page(path_.back().offset);
    if (!p) return p.status();
    if (compare_key(**p, path_.back().at, e.key) != 0) return false;
    if ((*p)->recno[path_.back().at] == e.recno) return true;
    at = next();
  }
}

Result<std::optional<Entry>> Index::lower_bound(std::string_view prefix) {
  if (Status s = lock_read(); !s) return s;
  std::size_t n = std::min<std::size_t>(prefix.size(), key_size_);
  return settle_cursor(seek_first(prefix.substr(0, n)));
}

Result<std::optional<Entry>> Index::after(const Entry& e) {
  if (Status s = lock_read(); !s) return s;
  auto found = find(e);
  if (!found) return settle_cursor(found);
  if (*found) return settle_cursor(next());
  // The entry is gone (another workstation changed the record): the first greater key.
  return settle_cursor([&]() -> Result<bool> {
    if (Status s = descend(root_, [&](const Page& p) {
          int lo = 0;
          while (lo < p.count() && compare_key(p, lo, e.key) <= 0) ++lo;
          return lo;
        }); !s)
      return s;
    return climb();
  }());
}

Result<std::optional<Entry>> Index::before(const Entry& e) {
  if (Status s = lock_read(); !s) return s;
  auto found = find(e);
  if (!found) return settle_cursor(found);
  if (*found) return settle_cursor(previous());
  // The entry is gone: the last smaller key.
  return settle_cursor([&]() -> Result<bool> {
    if (Status s = descend(root_, [&](const Page& p) {
          int lo = 0;
          while (lo < p.count() && compare_key(p, lo, e.key) < 0) ++lo;
          return lo;
        }); !s)
      return s;
    return climb_back();
  }());
}

Result<std::optional<Entry>> Index::first() {
  if (Status s = lock_read(); !s) return s;
  auto at = [&]() -> Result<bool> {
    if (Status s = descend(root_, [](const Page&) { return 0; }); !s) return s;
    return climb();
  }();
  return settle_cursor(at);
}

Result<std::optional<Entry>> Index::last() {
  if (Status s = lock_read(); !s) return s;
  auto at = [&]() -> Result<bool> {
    if (Status s = descend(root_, [](const Page& p) { return p.count(); }); !s) return s;
    return climb_back();
  }();
  return settle_cursor(at);
}

Status Index::walk(const std::function<void(const Entry&)>& visit) {
  if (Status s = lock_read(); !s) return s;
  std::optional<Entry> previous;
  Status s = walk_page(root_, 0, previous, visit);
  unlock_read();
  return s;
}

Status Index::walk_page(std::uint32_t offset, int depth, std::optional<Entry>& previous,
                        const std::function<void(const Entry&)>& visit,
                        std::vector<std::uint32_t>* pages) {
  if (depth > kMaxDepth) return damaged(text::cp850("el árbol da vueltas"));
  auto p = page(offset);
  if (!p) return p.status();
  if (pages) pages->push_back(offset);
  Page pg = **p;  // a copy: deeper reads may drop cached pages
  if (depth > 0 && pg.count() == 0) return damaged(text::cp850("una página vacía dentro del árbol"));
  for (int i = 0; i <= pg.count(); ++i) {
    if (pg.child[i] != 0)
      if (Status s = walk_page(pg.child[i], depth + 1, previous, visit, pages); !s) return s;
    if (i == pg.count()) break;
    if (previous && compare_key(pg, i, previous->key) < 0) return damaged("claves fuera de orden");
    if (pg.recno[i] == 0) return damaged("una entrada sin registro");
    previous = entry(pg, i);
    visit(*previous);
  }
  return {};
}

}  // namespace xbase

namespace xbase {

Status Index::check_pages(const std::function<void(const Entry&)>& visit) {
  if (Status s = lock_read(); !s) return s;
  std::optional<Entry> previous;
  std::vector<std::uint32_t> live;
  Status s = walk_page(root_, 0, previous, visit, &live);
  if (s) {
    std::sort(live.begin(), live.end());
    if (std::adjacent_find(live.begin(), live.end()) != live.end())
      s = damaged(text::cp850("una página está dos veces en el árbol"));
  }
  auto size = file_->size();
  if (s && !size) s = size.status();
  // Every free page lies in the file, out of the tree, and on the list once.
  std::vector<std::uint32_t> seen;
  unclean_free_.clear();
  for (std::uint32_t offset = free_; s && offset != 0;) {
    if (offset < kPageSize || offset % kPageSize != 0 || offset + kPageSize > *size ||
        std::binary_search(live.begin(), live.end(), offset) ||
        std::find(seen.begin(), seen.end(), offset) != seen.end()) {
      s = damaged(text::cp850("la lista de páginas libres apunta fuera de sitio"));
      break;
    }
    seen.push_back(offset);
    auto next = free_link(offset);
    if (!next) { s = next.status(); break; }
    unsigned char count[2];
    if (Status r = file_->read_at(count, sizeof count, offset); !r) { s = r; break; }
    if (get16(count) != 0) unclean_free_.push_back(offset);
    offset = *next;
  }
  checked_ = s.ok();
  checked_version_ = version_;
  checked_generation_ = generation_;
  unlock_read();
  return s;
}

}  // namespace xbase
