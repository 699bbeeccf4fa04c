#pragma once
// The NTX index file: one key expression, a B-tree of 1024-byte pages.
//
//   header page: signature 6 (uint16), update counter (uint16), offset of the root page
//   (uint32), offset of the first free page (uint32), item size = key size + 8 (uint16), key
//   size (uint16), key decimals (uint16), most items in a page (uint16), half that (uint16),
//   key expression (256 bytes, NUL-padded), unique flag (1 byte); the rest zero but for this
//   program's own record of the index's state at bytes 1000 to 1013, which other programs
//   leave alone: "DV", a state byte (0 sound, 1 being updated), a spare byte, a 32-bit update
//   counter raised with the 16-bit one (so that it never comes round to a value a workstation
//   has cached pages for), the table's record count when the index was last left sound, and
//   the 16-bit counter at that moment (so that an update by another program, which raises
//   the counter but leaves these bytes, makes the record stale).
//   page: item count (uint16), a table of (most items + 1) item offsets (uint16), the items:
//   child page offset (uint32), record number (uint32), key bytes. Item i's child holds the
//   keys before item i; the item after the last holds only the child with the keys after it.
//
// Keys stand in order; equal keys in any record order, since other programs put a new key
// after the last equal one whatever its record. Other workstations may change the file at
// any time: every read happens under a shared lock on byte 1,000,000,000 and every update
// under an exclusive one, and each lock is followed by a look at the update counters, which
// every update raises, so pages cached before another workstation's update are never used.
//
// An update first marks the header "being updated" and ends by marking it sound again, all
// under the exclusive lock: a workstation that sees the mark under its own lock knows that
// an update was cut off (a workstation killed, a full disk) and that the index needs
// rebuilding. Pages are written so that none is ever both free and in the tree on disk: a
// page taken from the free list leaves the list in the header before it is linked into the
// tree, and a page leaves the tree before it joins the list. In exclusive use nobody else
// can look: the mark is set before the first update and cleared when the table is committed
// or closed, and the locks and header reads are left out.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/xbase/key_expr.h"
#include "store/xbase/shared_file.h"

namespace xbase {

struct Entry {
  std::string key;
  std::uint32_t recno = 0;
};

// Hands every record of a table (number and bytes) to a visitor.
using RecordSource =
    std::function<Status(const std::function<void(std::uint32_t, const char*)>& visit)>;

class Index {
 public:
  static constexpr off_t kLockByte = 1000000000;
  static constexpr int kPageSize = 1024;

  // Writes a new index of all the records (deleted ones included), replacing the file.
  static Result<std::unique_ptr<Index>> create(const std::string& path, std::string_view expression,
                                               const DbfLayout& layout, const RecordSource& records,
                                               Share share);
  // Opens an existing index, checking that its header fits the table.
  static Result<std::unique_ptr<Index>> open(const std::string& path, const DbfLayout& layout,
                                             Share share);
  ~Index();

  const KeyExpr& expr() const { return expr_; }
  const std::string& path() const { return file_->path(); }

  // Rebuilds the whole index from its table, for a damaged or stale index.
  Status rebuild(const RecordSource& records);

  // Reads (each takes the shared lock unless a ReadLock is held).
  // The first entry whose key begins with `prefix` or is greater.
  Result<std::optional<Entry>> lower_bound(std::string_view prefix);
  Result<std::optional<Entry>> after(const Entry& e);    // the next entry
  Result<std::optional<Entry>> before(const Entry& e);   // the previous entry
  Result<std::optional<Entry>> first();
  Result<std::optional<Entry>> last();
  // Every entry in order, with a check of the tree's order and shape.
  Status walk(const std::function<void(const Entry&)>& visit);

  // Updates, each under the exclusive lock. Several may be grouped between begin_update()
  // and end_update(), which leaves the index sound for a table of `records` records, or, when
  // the group failed, marked damaged.
  Status begin_update();
  Status end_update(std::uint32_t records, bool ok);
  // In shared use, the count an update group may leave vouched for (see vouches()): the
  // count the index was vouched for when the group began, grown by one when the group put in
  // the record right after those (`appended`, 0 for none); kUnknown when it was not vouched
  // for then. Never the table's present size: records another program appended without the
  // index, or another workstation has still in hand, lie beyond it and stay for the check.
  std::uint32_t vouched_after(std::uint32_t appended) const;
  Status insert(const Entry& e);
  Status remove(const Entry& e);
  Status replace(const Entry& old_entry, const Entry& new_entry);

  // In exclusive use, writes the header left pending by the updates (marked sound for a
  // table of `records` records); elsewhere nothing to do.
  Status settle(std::uint32_t records);

  // Records sent to end_update() when the table's count is not known: the index is left
  // sound, without vouching for any count.
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;

  // Under a ReadLock: whether the header vouches that the index was left sound with a table
  // of `records` records and nothing has changed it since (and that its first free page is
  // one).
  bool vouches(std::uint32_t records);
  // Every entry against the table's records, and the free-page list against the tree.
  Status check_pages(const std::function<void(const Entry&)>& visit);
  // After a full check found it sound: the header vouches for `records` records from now on.
  Status certify(std::uint32_t records);

  // Holds the shared lock over several reads (a skip over many records).
  class ReadLock {
   public:
    explicit ReadLock(Index& index) : index_(index), status_(index.lock_read()) {}
    ~ReadLock() { if (status_) index_.unlock_read(); }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;
    const Status& status() const { return status_; }
   private:
    Index& index_;
    Status status_;
  };

 private:
  struct Page {
    std::vector<std::uint32_t> child;  // count + 1
    std::vector<std::uint32_t> recno;  // count
    std::string keys;                  // count * key size
    int count() const { return static_cast<int>(recno.size()); }
  };
  struct Split {
    Entry median;
    std::uint32_t right;
  };
  enum class Bound { First, After, Before, Last };

  Index(std::unique_ptr<FileHandle> file, KeyExpr expr);
  Status lock_read();
  void unlock_read();
  Status lock_write();
  void unlock_write();
  Status wait_lock(LockKind kind);
  Status validate();
  Status damaged(const std::string& why) const;

  Result<const Page*> page(std::uint32_t offset);
  Status write_page(std::uint32_t offset, const Page& p);
  Status write_pending();
  Result<std::uint32_t> allocate();
  Status release(std::uint32_t offset);
  Result<std::uint32_t> free_link(std::uint32_t offset);
  Result<bool> holds_page(std::uint32_t offset, std::uint32_t wanted, int depth);

  struct Frame {
    std::uint32_t offset;
    int at;
  };
  Status descend(std::uint32_t offset, const std::function<int(const Page&)>& position);
  Result<bool> climb();
  Result<bool> climb_back();
  Result<bool> next();
  Result<bool> previous();
  Result<Entry> current();
  Result<bool> seek_first(std::string_view key);
  Result<bool> find(const Entry& e);
  Result<std::optional<Entry>> settle_cursor(Result<bool> moved);
  Status remove_here();
  int compare_key(const Page& p, int i, std::string_view key) const;
  int upper_bound(const Page& p, const Entry& e) const;
  void encode_page(const Page& p, unsigned char* raw) const;
  Entry entry(const Page& p, int i) const;
  Result<std::optional<Split>> insert_into(std::uint32_t offset, const Entry& e, int depth,
                                           std::uint32_t parent, int at);
  Result<bool> shift_to_neighbour(std::uint32_t offset, Page& p, std::uint32_t parent_offset, int at);
  Status fix_underflow(std::uint32_t parent_offset, int i);
  Status walk_page(std::uint32_t offset, int depth, std::optional<Entry>& previous,
                   const std::function<void(const Entry&)>& visit,
                   std::vector<std::uint32_t>* pages = nullptr);
  Status write_header(bool sound, std::uint32_t records);
  Status finish(std::uint32_t records);
  Status join_freed();
  bool exclusive() const { return file_->share() == Share::Exclusive; }
  Status write_all(std::vector<std::uint32_t>& recnos, std::string& keys, std::uint16_t version);

  std::unique_ptr<FileHandle> file_;
  KeyExpr expr_;
  int key_size_;
  int item_size_;
  int max_items_;
  int half_;
  int readers_ = 0;  // nesting of ReadLock and reads
  bool writing_ = false;
  std::uint16_t version_ = 0;
  std::uint32_t generation_ = 0;  // the 32-bit update counter
  int updates_ = 0;               // nesting of begin_update()
  bool marked_ = false;           // our "being updated" mark is on the file
  bool broken_ = false;           // an update of ours failed half-way
  bool validated_ = false;        // in exclusive use the header is read once
  bool mark_sound_ = false;       // the header's record, as last read
  std::uint32_t mark_records_ = 0;
  std::uint16_t mark_version_ = 0;
  std::uint32_t vouched_before_ = 0;  // what the header vouched for when the group began
  bool group_failed_ = false;     // an update inside the present group failed
  std::vector<std::uint32_t> freed_;  // pages out of the tree, to join the free list
  bool checked_ = false;                    // check_pages() found the index sound ...
  std::uint16_t checked_version_ = 0;       // ... at these counters
  std::uint32_t checked_generation_ = 0;
  std::vector<std::uint32_t> unclean_free_;  // free pages it found with a count left in them
  unsigned char header_[kPageSize] = {};  // the header page as last read or written
  std::uint32_t root_ = 0;
  std::uint32_t free_ = 0;
  off_t end_ = -1;
  std::unordered_map<std::uint32_t, Page> cache_;
  // Pages changed by the update in progress, written together, each once, when it ends.
  std::map<std::uint32_t, Page> pending_;
  // Where the last read left off, so that a walk steps on instead of searching again.
  std::vector<Frame> path_;
  std::optional<Entry> at_;
  std::uint16_t at_version_ = 0;
};

}  // namespace xbase
