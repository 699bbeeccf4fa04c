// Updates of the index tree: insertion that hands an item to a neighbour page with room
// before it splits a full page, removal with borrowing from and merging with a neighbour
// page, so that every page but the root stays at least half full, pages fill up before new
// ones are taken, and all leaves stay at one depth.

#include <algorithm>

#include "core/cp850.h"
#include "store/xbase/ntx.h"

namespace xbase {

namespace {
constexpr int kMaxDepth = 40;
}

Status Index::insert(const Entry& e) { return replace(Entry{}, e); }
Status Index::remove(const Entry& e) { return replace(e, Entry{}); }

// One update: the old entry out and the new one in (either may be absent, recno 0), under one
// exclusive lock and one raise of the update counter.
Status Index::replace(const Entry& old_entry, const Entry& new_entry) {
  if (Status s = begin_update(); !s) return s;
  Status status;
  at_.reset();
  if (old_entry.recno != 0) {
    auto found = find(old_entry);
    if (!found) status = found.status();
    else if (!*found) status = damaged("falta la entrada del registro " + std::to_string(old_entry.recno));
    else status = remove_here();
    if (status) {
      auto root = page(root_);
      if (!root) status = root.status();
      else if ((*root)->count() == 0 && (*root)->child[0] != 0) {
        std::uint32_t old_root = root_;
        root_ = (*root)->child[0];
        status = release(old_root);
      }
    }
  }
  if (status && new_entry.recno != 0) {
    auto split = insert_into(root_, new_entry, 0, 0, 0);
    if (!split) status = split.status();
    else if (*split) {
      auto offset = allocate();
      if (!offset) status = offset.status();
      else {
        Page root;
        root.child = {root_, (*split)->right};
        root.recno = {(*split)->median.recno};
        root.keys = (*split)->median.key;
        status = write_page(*offset, root);
        root_ = *offset;
      }
    }
  }
  Status ended = end_update(kUnknown, status.ok());
  return status ? ended : status;
}

// The place of a new entry in a page: after every equal key, as other programs put it.
int Index::upper_bound(const Page& p, const Entry& e) const {
  int lo = 0, hi = p.count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (compare_key(p, mid, e.key) <= 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// `parent` (0 for the root) holds the page as its child number `at`. A page that overflows
// first hands an item to a neighbour with room, through the parent, as other programs do;
// only when both are full is it split.
Result<std::optional<Index::Split>> Index::insert_into(std::uint32_t offset, const Entry& e, int depth,
                                                       std::uint32_t parent, int at) {
  if (depth > kMaxDepth) return damaged(text::cp850("el árbol da vueltas"));
  auto loaded = page(offset);
  if (!loaded) return loaded.status();
  Page p = **loaded;
  const int lo = upper_bound(p, e);
  Entry up = e;
  std::uint32_t right = 0;
  if (p.child[lo] != 0) {
    auto split = insert_into(p.child[lo], e, depth + 1, offset, lo);
    if (!split) return split.status();
    if (!*split) return std::optional<Split>();
    up = (*split)->median;
    right = (*split)->right;
  }
  p.recno.insert(p.recno.begin() + lo, up.recno);
  p.keys.insert(static_cast<std::size_t>(lo) * key_size_, up.key);
  p.child.insert(p.child.begin() + lo + 1, right);
  if (p.count() <= max_items_) {
    if (Status s = write_page(offset, p); !s) return s;
    return std::optional<Split>();
  }
  if (parent != 0) {
    auto shifted = shift_to_neighbour(offset, p, parent, at);
    if (!shifted) return shifted.status();
    if (*shifted) return std::optional<Split>();
  }
  int h = p.count() / 2;
  Page left, rightp;
  left.child.assign(p.child.begin(), p.child.begin() + h + 1);
  left.recno.assign(p.recno.begin(), p.recno.begin() + h);
  left.keys = p.keys.substr(0, static_cast<std::size_t>(h) * key_size_);
  rightp.child.assign(p.child.begin() + h + 1, p.child.end());
  rightp.recno.assign(p.recno.begin() + h + 1, p.recno.end());
  rightp.keys = p.keys.substr(static_cast<std::size_t>(h + 1) * key_size_);
  auto new_offset = allocate();
  if (!new_offset) return new_offset.status();
  if (Status s = write_page(*new_offset, rightp); !s) return s;
  if (Status s = write_page(offset, left); !s) return s;
  return std::optional<Split>(Split{entry(p, h), *new_offset});
}

// Page `p` (at `offset`, child number `at` of `parent_offset`) has one item too many: its
// first items go up into the parent and the parent's items down to the end of the left
// neighbour, or its last items up and the parent's items down to the front of the right
// neighbour, whichever has room, until the two hold about as many. False when neither has
// room.
Result<bool> Index::shift_to_neighbour(std::uint32_t offset, Page& p, std::uint32_t parent_offset, int at) {
  auto loaded = page(parent_offset);
  if (!loaded) return loaded.status();
  Page parent = **loaded;
  const std::size_t ks = static_cast<std::size_t>(key_size_);
  if (at > 0) {
    auto l = page(parent.child[at - 1]);
    if (!l) return l.status();
    if ((*l)->count() < max_items_) {
      Page left = **l;
      const std::size_t up = static_cast<std::size_t>(at - 1) * ks;
      // The two pages end up sharing their items evenly, so that the next insertions find
      // room without another shift.
      for (int n = std::max(1, (p.count() - left.count()) / 2); n > 0; --n) {
        left.recno.push_back(parent.recno[at - 1]);
        left.keys.append(parent.keys, up, ks);
        left.child.push_back(p.child.front());
        parent.recno[at - 1] = p.recno.front();
        parent.keys.replace(up, ks, p.keys, 0, ks);
        p.recno.erase(p.recno.begin());
        p.keys.erase(0, ks);
        p.child.erase(p.child.begin());
      }
      if (Status s = write_page(parent.child[at - 1], left); !s) return s;
      if (Status s = write_page(offset, p); !s) return s;
      if (Status s = write_page(parent_offset, parent); !s) return s;
      return true;
    }
  }
  if (at < parent.count()) {
    auto r = page(parent.child[at + 1]);
    if (!r) return r.status();
    if ((*r)->count() < max_items_) {
      Page right = **r;
      const std::size_t down = static_cast<std::size_t>(at) * ks;
      for (int n = std::max(1, (p.count() - right.count()) / 2); n > 0; --n) {
        right.recno.insert(right.recno.begin(), parent.recno[at]);
        right.keys.insert(0, parent.keys, down, ks);
        right.child.insert(right.child.begin(), p.child.back());
        parent.recno[at] = p.recno.back();
        parent.keys.replace(down, ks, p.keys, p.keys.size() - ks, ks);
        p.recno.pop_back();
        p.keys.erase(p.keys.size() - ks);
        p.child.pop_back();
      }
      if (Status s = write_page(parent.child[at + 1], right); !s) return s;
      if (Status s = write_page(offset, p); !s) return s;
      if (Status s = write_page(parent_offset, parent); !s) return s;
      return true;
    }
  }
  return false;
}

// Takes the entry out where the cursor stands. An entry inside the tree gives way to the
// greatest entry of the subtree before it; then every page on the way back up that fell
// below half takes from or merges with a neighbour.
Status Index::remove_here() {
  std::vector<Frame> frames = path_;
  at_.reset();
  auto drop_item = [&](Page& pg, int at) {
    pg.recno.erase(pg.recno.begin() + at);
    pg.keys.erase(static_cast<std::size_t>(at) * key_size_, key_size_);
    pg.child.erase(pg.child.begin() + at + 1);
  };
  auto loaded = page(frames.back().offset);
  if (!loaded) return loaded.status();
  Page p = **loaded;
  const std::uint32_t offset = frames.back().offset;
  const int i = frames.back().at;
  if (p.child[i] == 0) {
    drop_item(p, i);
    if (Status s = write_page(offset, p); !s) return s;
  } else {
    if (Status s = descend(p.child[i], [](const Page& pg) { return pg.count(); }); !s) return s;
    frames.insert(frames.end(), path_.begin(), path_.end());
    path_.clear();
    auto leaf = page(frames.back().offset);
    if (!leaf) return leaf.status();
    Page l = **leaf;
    if (l.count() == 0) return damaged(text::cp850("una página vacía dentro del árbol"));
    Entry pred = entry(l, l.count() - 1);
    p.recno[i] = pred.recno;
    std::copy(pred.key.begin(), pred.key.end(), p.keys.begin() + static_cast<long>(i) * key_size_);
    drop_item(l, l.count() - 1);
    if (Status s = write_page(frames.back().offset, l); !s) return s;
    if (Status s = write_page(offset, p); !s) return s;
  }
  for (std::size_t k = frames.size() - 1; k-- > 0;)
    if (Status s = fix_underflow(frames[k].offset, frames[k].at); !s) return s;
  return {};
}

// Child i of the page lost an item: when it has fewer than half, it takes one from a
// neighbour through the parent, or is merged with the neighbour and the parent's item
// between them.
Status Index::fix_underflow(std::uint32_t parent_offset, int i) {
  auto loaded = page(parent_offset);
  if (!loaded) return loaded.status();
  Page parent = **loaded;
  auto c = page(parent.child[i]);
  if (!c) return c.status();
  Page child = **c;
  if (child.count() >= half_) return {};
  auto move_item = [&](Page& from, int at, Page& to, int to_at) {
    to.recno.insert(to.recno.begin() + to_at, from.recno[at]);
    to.keys.insert(static_cast<std::size_t>(to_at) * key_size_,
                   from.keys.substr(static_cast<std::size_t>(at) * key_size_, key_size_));
  };
  auto drop_item = [&](Page& p, int at) {
    p.recno.erase(p.recno.begin() + at);
    p.keys.erase(static_cast<std::size_t>(at) * key_size_, key_size_);
  };
  if (i > 0) {
    auto l = page(parent.child[i - 1]);
    if (!l) return l.status();
    Page left = **l;
    if (left.count() > half_ || left.count() + 1 + child.count() > max_items_) {
      move_item(parent, i - 1, child, 0);
      child.child.insert(child.child.begin(), left.child.back());
      drop_item(parent, i - 1);
      move_item(left, left.count() - 1, parent, i - 1);
      drop_item(left, left.count() - 1);
      left.child.pop_back();
      if (Status s = write_page(parent.child[i - 1], left); !s) return s;
      if (Status s = write_page(parent.child[i], child); !s) return s;
      return write_page(parent_offset, parent);
    }
    move_item(parent, i - 1, left, left.count());
    for (int k = 0; k < child.count(); ++k) move_item(child, k, left, left.count());
    left.child.insert(left.child.end(), child.child.begin(), child.child.end());
    std::uint32_t gone = parent.child[i];
    drop_item(parent, i - 1);
    parent.child.erase(parent.child.begin() + i);
    if (Status s = write_page(parent.child[i - 1], left); !s) return s;
    if (Status s = write_page(parent_offset, parent); !s) return s;
    return release(gone);
  }
  if (parent.count() == 0) return {};
  auto r = page(parent.child[i + 1]);
  if (!r) return r.status();
  Page right = **r;
  if (right.count() > half_ || right.count() + 1 + child.count() > max_items_) {
    move_item(parent, i, child, child.count());
    child.child.push_back(right.child.front());
    drop_item(parent, i);
    move_item(right, 0, parent, i);
    drop_item(right, 0);
    right.child.erase(right.child.begin());
    if (Status s = write_page(parent.child[i + 1], right); !s) return s;
    if (Status s = write_page(parent.child[i], child); !s) return s;
    return write_page(parent_offset, parent);
  }
  move_item(parent, i, child, child.count());
  for (int k = 0; k < right.count(); ++k) move_item(right, k, child, child.count());
  child.child.insert(child.child.end(), right.child.begin(), right.child.end());
  std::uint32_t gone = parent.child[i + 1];
  drop_item(parent, i);
  parent.child.erase(parent.child.begin() + i + 1);
  if (Status s = write_page(parent.child[i], child); !s) return s;
  if (Status s = write_page(parent_offset, parent); !s) return s;
  return release(gone);
}

}  // namespace xbase
