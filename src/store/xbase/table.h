#pragma once
// An open table with its indexes and its record pointer: what a work area holds.
//
// Records are numbered from 1. After the last record lies the empty record at end of file,
// whose fields read as blanks, zeros, the empty date and false. Field writes go to the
// current record's buffer and reach the file (record first, then the indexes) when the
// record is released, the pointer moves, or the table is committed or closed; a write needs
// the record's lock, the table lock or exclusive use.
//
// Locks follow the usual xBase layout on the table file, so other xBase programs on the same
// files honour them: record n is byte 1,000,000,000 + n, the table lock covers the
// 1,000,000,000 bytes after byte 1,000,000,000, and appends are serialised on byte
// 1,000,000,000 itself, taking the record count from the file size.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "store/xbase/dbf.h"
#include "store/xbase/journal.h"
#include "store/xbase/ntx.h"
#include "store/xbase/shared_file.h"

namespace xbase {

class Table;
using Condition = std::function<bool(const Table&)>;

class Table {
 public:
  static constexpr off_t kLockBase = 1000000000;
  // Record n's write in progress: byte 3,000,000,000 + n, beyond every lock other xBase
  // programs take.
  static constexpr off_t kWriteWindow = 3000000000LL;

  // Writes an empty table. An existing file is replaced only when `replace` is set.
  static Status create(const std::string& path, const std::vector<FieldDef>& fields,
                       bool replace = false);
  static Result<std::unique_ptr<Table>> open(const std::string& path, Share share = Share::Shared);
  ~Table();  // writes pending changes, releases the locks
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& path() const { return file_->path(); }
  Share share() const { return file_->share(); }
  const std::vector<FieldDef>& fields() const { return layout_.fields; }
  int field_position(std::string_view name) const { return layout_.position(name); }

  // Indexes. The first one attached or created orders the table (order 1); order 0 is the
  // record-number order.
  Status create_index(const std::string& path, std::string_view expression);
  // Attaches an existing index file; one that needs rebuilding is attached all the same.
  Status attach_index(const std::string& path);
  // Rebuilds every index from the table. Records that `blank` calls blank (an append cut off
  // before anything was written to it) are first marked deleted.
  Status reindex(const Condition& blank = {});
  // Finds out whether every index agrees with the table: an index left half-updated (a
  // workstation killed, a full disk), or whose entries differ from the records, or whose free
  // pages are not free, gives an error naming it (rebuild it with reindex()). Cheap when the
  // index's header vouches for its last update; otherwise every entry is read.
  Status check_indexes();
  void close_indexes();
  Status set_order(int order);
  int order() const { return order_; }

  // Records marked deleted are passed over by every positioning while this is on.
  void set_hide_deleted(bool hide) { hide_deleted_ = hide; }
  bool hide_deleted() const { return hide_deleted_; }

  // Positioning.
  Status go_top();
  Status go_bottom();
  Status go_to(std::uint32_t recno);
  Status skip(long n = 1);
  // Exact-prefix seek in the ordering index: the first record whose key begins with `key`;
  // when there is none, end of file.
  Status seek(std::string_view key);
  Status seek(double number);  // in an index on a numeric field
  bool found() const { return found_; }
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  std::uint32_t recno() const { return recno_; }
  std::uint32_t reccount();  // as the file stands now, other workstations' appends included

  // Fields by 1-based position or by name; a missing field reads as an empty text.
  value::Value get(int position) const;
  value::Value get(std::string_view name) const;
  std::string_view raw(int position) const;  // the field's bytes as stored
  Status put(int position, const value::Value& v);
  Status put(std::string_view name, const value::Value& v);
  bool deleted() const { return rec_[0] == '*'; }
  // The current record's bytes as stored, its deletion flag first; put_image() replaces them
  // whole (a record of the table's length), as when a record cut in its write is mended.
  std::string_view image() const { return rec_; }
  Status put_image(std::string_view image);
  off_t record_offset(std::uint32_t recno) const { return offset_of(recno); }
  Status mark_deleted();
  Status recall();

  // Locks, each one immediate attempt. Locking a record releases this table's other record
  // lock; the record is read afresh under it, and is left unlocked (false) when it cannot be
  // read. append_blank() gives true with the new record current and locked, false when
  // another workstation's lock stands in the way; an error is a failure of the file.
  bool lock_record();
  // go_to() and lock_record() in one, reading the record once, under its lock: true with the
  // record current and locked; false when another workstation holds its lock (the record is
  // current all the same, as go_to() leaves it); an error when the record cannot be read.
  Result<bool> lock_at(std::uint32_t recno);
  bool lock_table();
  bool record_locked() const;
  Status unlock();
  Result<bool> append_blank();

  Status flush();   // pending changes to the file
  Status commit();  // and to the disk
  Status zap();     // removes every record; exclusive use only

  // Scans. locate() starts at the first record, or at the current one when a while-condition
  // is given; continue_locate() goes on from the next. Both stop at the first record that
  // meets the condition (found), or at end of file or the first record failing the
  // while-condition (not found).
  Status locate(Condition condition, Condition while_condition = {});
  Status continue_locate();
  // Runs the action on every record (in record-number order, so that an action changing a
  // key cannot make the scan miss or repeat records) that meets the condition.
  Status eval(const std::function<Status(Table&)>& action, const Condition& condition = {});
  // Appends the records of another table that meet the condition, fields matched by name;
  // deleted records are left out while they are hidden.
  Status append_from(const std::string& path, const Condition& condition = {});
  // Writes a new table with these fields (all when the list is empty) holding the visible
  // records in the current order.
  Status copy_to(const std::string& path, const std::vector<std::string>& field_names = {});

 private:
  Table(std::unique_ptr<FileHandle> file, DbfLayout layout);
  off_t offset_of(std::uint32_t recno) const {
    return layout_.header_length + static_cast<off_t>(recno - 1) * layout_.record_length;
  }
  Status read_record(std::uint32_t recno, std::string& out);
  Status write_record();
  Status read_locked(std::uint32_t recno);
  Status journal_old(JournalEntry& entry, off_t at);
  void remember_stored();
  Status load(std::uint32_t recno);
  void adopt(std::uint32_t recno, std::string record);
  // The count last seen; records only ever get added, so any record up to it exists.
  std::uint32_t reccount_hint() const { return count_; }
  Status read_indexed(const Index& ix, std::uint32_t recno, std::string& record);
  bool held_elsewhere(std::uint32_t recno);
  Status agrees(const Index& ix, const Entry& e, const std::string& record) const;
  bool hidden(const std::string& record) const { return hide_deleted_ && record[0] == '*'; }
  Status seek_key(const std::string& key, bool whole);
  Status settle(std::optional<Entry> e, bool forward);
  Status step(bool forward);
  Status may_write() const;
  Status scan(bool from_next);
  RecordSource records();
  Status wait_append_lock();
  Status settle();

  std::unique_ptr<FileHandle> file_;
  DbfLayout layout_;
  std::vector<std::unique_ptr<Index>> indexes_;
  int order_ = 0;
  bool hide_deleted_ = true;
  std::string rec_;
  std::vector<std::string> keys_;  // the current record's keys as its indexes hold them
  std::uint32_t recno_ = 0;
  std::uint32_t count_ = 0;
  std::uint32_t written_count_ = 0;  // the count as the header holds it
  // The current record as the file holds it, known while its lock has been held since it was
  // read under the lock or written (record stored_recno_; 0 when not known): the journal's
  // old image without another read.
  std::string stored_;
  std::uint32_t stored_recno_ = 0;
  bool opened_ = false;
  bool eof_ = true, bof_ = false, found_ = false;
  bool dirty_ = false;
  bool modified_ = false;
  std::uint32_t locked_record_ = 0;
  std::uint32_t releasing_ = 0;  // the record unlock() is writing, if any
  bool window_held_ = false;     // its window byte, held since its write
  bool table_locked_ = false;
  Condition locate_condition_, locate_while_;
};

}  // namespace xbase
