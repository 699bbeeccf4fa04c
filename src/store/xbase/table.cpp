#include "store/xbase/table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "core/cp850.h"
#include "store/xbase/files.h"
#include "store/xbase/ntx_internal.h"

namespace xbase {

Status Table::create(const std::string& path, const std::vector<FieldDef>& fields, bool replace) {
  if (Status s = check_fields(fields); !s) return Status::fail(path, s.reason());
  std::string bytes = make_header(fields, 0);
  bytes.push_back(static_cast<char>(kEndOfFile));
  // A new table is written beside its final name and renamed into place, so that no one
  // ever opens a half-written header.
  return write_whole_file(path, bytes, replace, false);
}

Result<std::unique_ptr<Table>> Table::open(const std::string& path, Share share) {
  auto file = FileHandle::open(path, share);
  if (!file) return file.status();
  auto size = (*file)->size();
  if (!size) return size.status();
  std::string head(std::min<off_t>(*size, static_cast<off_t>(kMaxHeader)), '\0');
  if (Status s = (*file)->read_at(head.data(), head.size(), 0); !s) return s;
  auto layout = parse_header(head, *size, path);
  if (!layout) return layout.status();
  std::unique_ptr<Table> t(new Table(std::move(*file), std::move(*layout)));
  // The file size rules over the header's count: a workstation that stopped in the middle
  // of an append may have left either one behind. A partial last record is not counted.
  std::uint32_t count = t->reccount();
  if (share == Share::Exclusive && count != t->layout_.header_count) {
    unsigned char h[8] = {};
    stamp_header(h, count);
    if (Status s = t->file_->write_at(h + 1, 7, 1); !s) return s;
  }
  t->written_count_ = count;
  t->opened_ = true;
  if (Status s = t->go_top(); !s) return s;
  return t;
}

Table::Table(std::unique_ptr<FileHandle> file, DbfLayout layout)
    : file_(std::move(file)), layout_(std::move(layout)) {
  rec_.assign(layout_.record_length, ' ');
}

Table::~Table() {
  (void)flush();
  (void)settle();
  if (modified_) {
    // The date of last update; the count is kept by the appends.
    unsigned char h[8] = {};
    stamp_header(h, 0);
    (void)file_->write_at(h + 1, 3, 1);
  }
}

std::uint32_t Table::reccount() {
  // In exclusive use the count is this table's own to keep.
  if (share() == Share::Exclusive && opened_) return count_;
  auto size = file_->size();
  if (size && *size >= layout_.header_length) count_ = records_in(layout_, *size);
  return count_;
}

RecordSource Table::records() {
  return [this](const std::function<void(std::uint32_t, const char*)>& visit) -> Status {
    std::uint32_t count = reccount();
    const std::size_t per_chunk = std::max<std::size_t>(1, (1 << 20) / layout_.record_length);
    std::string chunk;
    for (std::uint32_t first = 1; first <= count; first += per_chunk) {
      std::size_t n = std::min<std::size_t>(per_chunk, count - first + 1);
      chunk.resize(n * layout_.record_length);
      if (Status s = file_->read_at(chunk.data(), chunk.size(), offset_of(first)); !s) return s;
      for (std::size_t i = 0; i < n; ++i)
        visit(first + static_cast<std::uint32_t>(i), chunk.data() + i * layout_.record_length);
    }
    return {};
  };
}

Status Table::create_index(const std::string& path, std::string_view expression) {
  if (Status s = flush(); !s) return s;
  auto ix = Index::create(path, expression, layout_, records(), share());
  if (!ix) return ix.status();
  indexes_.push_back(std::move(*ix));
  keys_.push_back(indexes_.back()->expr().eval(rec_.data()));
  if (order_ == 0) order_ = 1;
  return go_top();
}

Status Table::attach_index(const std::string& path) {
  if (Status s = flush(); !s) return s;
  auto ix = Index::open(path, layout_, share());
  if (!ix) return ix.status();
  indexes_.push_back(std::move(*ix));
  keys_.push_back(indexes_.back()->expr().eval(rec_.data()));
  if (order_ == 0) order_ = 1;
  // An index left half-updated is attached all the same, for check_indexes() to report and
  // reindex() to rebuild; until then the pointer waits at end of file.
  if (Status s = go_top(); !s) return load(0);
  return {};
}

Status Table::reindex(const Condition& blank) {
  // A record still pending (its index update failed) is written as it stands: the indexes
  // are rebuilt from the table.
  if (dirty_) {
    if (Status s = write_record(); !s) return s;
    dirty_ = false;
    modified_ = true;
  }
  if (blank) {
    // Records an append left blank are marked deleted, so that no reader takes them for data.
    const std::uint32_t count = reccount();
    for (std::uint32_t r = 1; r <= count; ++r) {
      if (Status s = load(r); !s) return s;
      if (deleted() || !blank(*this)) continue;
      rec_[0] = '*';
      if (Status s = file_->write_at(rec_.data(), 1, offset_of(r)); !s) return s;
      modified_ = true;
    }
  }
  for (auto& ix : indexes_)
    if (Status s = ix->rebuild(records()); !s) return s;
  for (std::size_t i = 0; i < indexes_.size(); ++i) keys_[i] = indexes_[i]->expr().eval(rec_.data());
  return go_top();
}

// Cheap when the index's header vouches for it (left sound by its last update, for as many
// records as the table has, and changed by nobody since); otherwise every entry is compared
// with the table and the free pages with the tree, and a sound index is vouched for again.
Status Table::check_indexes() {
  if (Status s = flush(); !s) return s;
  if (Status s = settle(); !s) return s;
  for (auto& ix : indexes_) {
    // The whole check under the index's read lock: a workstation changing a key holds the
    // index's lock from before its record's write until its entry has moved, so the records
    // read here agree with the entries unless the index is wrong.
    std::optional<Index::ReadLock> lock(std::in_place, *ix);
    if (!lock->status()) return lock->status();
    std::uint32_t count = reccount();
    if (ix->vouches(count)) continue;
    std::vector<std::string> expected;
    std::vector<bool> seen;
    std::string fault;
    Status s = records()([&](std::uint32_t recno, const char* record) {
      if (recno >= expected.size()) {
        expected.resize(recno + 1);
        seen.resize(recno + 1);
      }
      expected[recno] = ix->expr().eval(record);
    });
    if (!s) return s;
    count = static_cast<std::uint32_t>(expected.empty() ? 0 : expected.size() - 1);
    s = ix->check_pages([&](const Entry& e) {
      if (!fault.empty()) return;
      if (e.recno >= expected.size()) fault = "una entrada de un registro que la tabla no tiene";
      else if (seen[e.recno]) fault = "dos entradas de un registro";
      else if (expected[e.recno] != e.key) fault = "una entrada cuya clave difiere de su registro";
      else seen[e.recno] = true;
    });
    if (!s) return s;
    // A new record enters the index only when its appender releases it (here, and in other
    // xBase programs): a record missing from the index whose lock another workstation holds
    // is work in progress. Once nobody holds it, its appender was cut off: the index is
    // rebuilt from the table.
    bool in_progress = false;
    for (std::size_t r = 1; fault.empty() && r < seen.size(); ++r) {
      if (seen[r]) continue;
      if (held_elsewhere(static_cast<std::uint32_t>(r))) in_progress = true;
      else fault = text::cp850("un registro que falta en el índice");
    }
    if (!fault.empty())
      return Status::fail(ix->path(), text::cp850("el índice no corresponde a su tabla (") + fault +
                                       text::cp850("); hay que restaurar los índices"));
    // An index that lacks a record in progress is not vouched for: it is looked at again.
    if (in_progress) continue;
    // Vouched for under the write lock, unless another workstation changed it meanwhile.
    lock.reset();
    if (Status c = ix->certify(count); !c) return c;
  }
  return {};
}

// Whether another workstation holds record `recno`'s lock, or the table lock, now.
bool Table::held_elsewhere(std::uint32_t recno) {
  if (share() == Share::Exclusive || table_locked_ || locked_record_ == recno) return false;
  if (!file_->try_lock(kLockBase + recno, 1, LockKind::Write)) return true;
  file_->unlock(kLockBase + recno, 1);
  return false;
}

void Table::close_indexes() {
  (void)flush();
  (void)settle();
  indexes_.clear();
  keys_.clear();
  order_ = 0;
}

Status Table::set_order(int order) {
  if (order < 0 || order > static_cast<int>(indexes_.size()))
    return Status::fail(path(), text::cp850("no hay índice número ") + std::to_string(order));
  order_ = order;
  return {};
}

value::Value Table::get(int position) const {
  if (position < 1 || position > static_cast<int>(layout_.fields.size())) return value::Value();
  return decode(layout_.fields[position - 1], raw(position));
}

value::Value Table::get(std::string_view name) const { return get(layout_.position(name)); }

std::string_view Table::raw(int position) const {
  if (position < 1 || position > static_cast<int>(layout_.fields.size())) return {};
  return std::string_view(rec_).substr(layout_.offsets[position - 1], layout_.fields[position - 1].length);
}

Status Table::may_write() const {
  if (eof_ || recno_ == 0) return Status::fail(path(), "no hay registro actual que escribir");
  if (share() == Share::Exclusive || table_locked_ || locked_record_ == recno_) return {};
  return Status::fail(path(), "el registro " + std::to_string(recno_) + " se escribe sin su bloqueo");
}

Status Table::put(int position, const value::Value& v) {
  if (position < 1 || position > static_cast<int>(layout_.fields.size()))
    return Status::fail(path(), text::cp850("no hay campo número ") + std::to_string(position));
  if (Status s = may_write(); !s) return s;
  if (Status s = encode(layout_.fields[position - 1], v, rec_.data() + layout_.offsets[position - 1]); !s)
    return Status::fail(path(), s.reason());
  dirty_ = true;
  return {};
}

Status Table::put(std::string_view name, const value::Value& v) {
  int position = layout_.position(name);
  if (position == 0) return Status::fail(path(), "no hay campo " + std::string(name));
  return put(position, v);
}

Status Table::mark_deleted() {
  if (Status s = may_write(); !s) return s;
  rec_[0] = '*';
  dirty_ = true;
  return {};
}

Status Table::recall() {
  if (Status s = may_write(); !s) return s;
  rec_[0] = ' ';
  dirty_ = true;
  return {};
}

// The record goes to the file in one write; then each index whose key changed moves its
// entry. Those indexes are marked as being updated before the record is written (see ntx.h),
// so that a workstation cut off anywhere in between leaves them marked for rebuilding; a
// failure leaves the record pending, so that the next flush writes it again.
//
// A record write cut off by a kill can leave the record half old, half new on disk. Nothing
// in the file format tells such a torn record apart from a sound one: no check can find it.
Status Table::flush() {
  if (!dirty_) return {};
  std::vector<std::size_t> changed;
  std::vector<std::string> keys(indexes_.size());
  for (std::size_t i = 0; i < indexes_.size(); ++i) {
    keys[i] = indexes_[i]->expr().eval(rec_.data());
    if (keys[i] != keys_[i]) changed.push_back(i);
  }
  Status s;
  std::size_t begun = 0;
  for (; s && begun < changed.size(); ++begun) {
    s = indexes_[changed[begun]]->begin_update();
    if (!s) break;
  }
  const bool attempted = s.ok();
  if (s) s = write_record();
  if (attempted) modified_ = true;
  std::vector<bool> updated(begun, false);
  for (std::size_t k = 0; s && k < begun; ++k) {
    const std::size_t i = changed[k];
    Entry old_entry{keys_[i], keys_[i].empty() ? 0 : recno_};
    s = indexes_[i]->replace(old_entry, {keys[i], recno_});
    updated[k] = s.ok();
  }
  for (std::size_t k = 0; k < begun; ++k) {
    Index& ix = *indexes_[changed[k]];
    const bool entering = keys_[changed[k]].empty();
    const std::uint32_t count = share() == Share::Exclusive ? count_ : ix.vouched_after(entering ? recno_ : 0);
    // Once the record is on its way to the file, an index not brought up to date with it
    // stays marked.
    Status ended = ix.end_update(count, updated[k] || !attempted);
    if (s && !ended) s = ended;
  }
  if (!s) return s;
  for (std::size_t i : changed) keys_[i] = std::move(keys[i]);
  dirty_ = false;
  return {};
}

// The current record to the file, in one write. In shared use the write holds the record's
// byte in the write window, so that readers without the record's lock wait it out (see
// read_record()). A record that crosses a page boundary goes through the journal (see
// journal.h), unless it is new to the file in exclusive use: the header does not count it
// until the commit, and a write cut off there leaves it short at the end of the file.
Status Table::write_record() {
  const bool exclusive = share() == Share::Exclusive;
  const off_t at = offset_of(recno_);
  if (!exclusive) {
    for (int attempt = 0; !file_->try_lock(kWriteWindow + recno_, 1, LockKind::Write); ++attempt) {
      if (attempt == 20000) return Status::fail(path(), "el registro " + std::to_string(recno_) + " no deja de leerse");
      le::pause(attempt);
    }
  }
  JournalEntry journal;
  const bool journalled = crosses_page(at, rec_.size()) && (!exclusive || recno_ <= written_count_);
  Status s = journalled ? journal_old(journal, at) : Status();
  if (s) {
    if (exclusive && recno_ == count_) {
      // The last record is written with the end mark after it: an append reaches the file here.
      std::string bytes = rec_;
      bytes.push_back(static_cast<char>(kEndOfFile));
      s = file_->write_at(bytes.data(), bytes.size(), at);
    } else {
      s = file_->write_at(rec_.data(), rec_.size(), at);
    }
  }
  if (s && journalled) s = journal.end();
  if (exclusive) return s;
  if (s) remember_stored();
  else stored_recno_ = 0;  // the file may hold part of the write
  // On the way to releasing the record, the window byte goes with the record's lock, in one
  // call (see unlock()).
  if (releasing_ == recno_) window_held_ = true;
  else file_->unlock(kWriteWindow + recno_, 1);
  return s;
}

// The record as the file holds it, and the one about to replace it, to the journal.
Status Table::journal_old(JournalEntry& entry, off_t at) {
  if (stored_recno_ == recno_ && locked_record_ == recno_ && !table_locked_)
    return entry.begin(path(), recno_, at, stored_, rec_);
  std::string old(rec_.size(), ' ');
  if (Status s = file_->read_at(old.data(), old.size(), at); !s) return s;
  return entry.begin(path(), recno_, at, old, rec_);
}

void Table::remember_stored() {
  // Only a record across a page boundary goes through the journal.
  if (!crosses_page(offset_of(recno_), rec_.size())) {
    stored_recno_ = 0;
    return;
  }
  stored_.assign(rec_);
  stored_recno_ = recno_;
}

Status Table::put_image(std::string_view image) {
  if (Status s = may_write(); !s) return s;
  if (image.size() != rec_.size()) return Status::fail(path(), "el registro no tiene la longitud de la tabla");
  rec_.assign(image);
  dirty_ = true;
  return {};
}

Status Table::commit() {
  if (Status s = flush(); !s) return s;
  if (Status s = settle(); !s) return s;
  if (Status s = file_->sync(); !s) return s;
  return {};
}

// In exclusive use the record count and the indexes' headers wait for the commit or the
// close; a crash before is reconciled from the file size, and leaves the indexes marked.
Status Table::settle() {
  if (share() != Share::Exclusive) return {};
  if (count_ != written_count_) {
    unsigned char h[8] = {};
    stamp_header(h, count_);
    if (Status s = file_->write_at(h + 1, 7, 1); !s) return s;
    written_count_ = count_;
  }
  for (auto& ix : indexes_)
    if (Status s = ix->settle(count_); !s) return s;
  return {};
}

bool Table::record_locked() const {
  return table_locked_ || (locked_record_ != 0 && locked_record_ == recno_);
}

bool Table::lock_record() {
  if (!flush() || eof_ || recno_ == 0) return false;
  if (table_locked_ || locked_record_ == recno_) return true;
  if (locked_record_ != 0) file_->unlock(kLockBase + locked_record_, 1);
  locked_record_ = 0;
  if (!file_->try_lock(kLockBase + recno_, 1, LockKind::Write)) return false;
  locked_record_ = recno_;
  return read_locked(recno_).ok();
}

// Another workstation may have changed the record since it was read: the writes made under
// its lock, just taken, start from the record as it is now. A record that cannot be read now
// is not locked: a write from the old copy would put it back over whatever the other
// workstation wrote.
Status Table::read_locked(std::uint32_t recno) {
  std::string fresh;
  if (Status s = read_record(recno, fresh); !s) {
    file_->unlock(kLockBase + recno, 1);
    locked_record_ = 0;
    return s;
  }
  adopt(recno, std::move(fresh));
  remember_stored();
  return {};
}

Result<bool> Table::lock_at(std::uint32_t recno) {
  if (Status s = flush(); !s) return s;
  if (share() == Share::Exclusive || table_locked_ || recno < 1 || recno > reccount_hint()) {
    if (Status s = go_to(recno); !s) return s;
    return lock_record();
  }
  bof_ = found_ = false;
  if (locked_record_ != 0 && locked_record_ != recno) {
    file_->unlock(kLockBase + locked_record_, 1);
    locked_record_ = 0;
  }
  if (locked_record_ == 0 && !file_->try_lock(kLockBase + recno, 1, LockKind::Write)) {
    if (Status s = load(recno); !s) return s;
    return false;
  }
  locked_record_ = recno;
  if (Status s = read_locked(recno); !s) return s;
  return true;
}

bool Table::lock_table() {
  if (!flush()) return false;
  if (table_locked_) return true;
  if (locked_record_ != 0) file_->unlock(kLockBase + locked_record_, 1);
  locked_record_ = 0;
  if (!file_->try_lock(kLockBase + 1, kLockBase, LockKind::Write)) return false;
  table_locked_ = true;
  if (!eof_) (void)load(recno_);
  return true;
}

Status Table::unlock() {
  releasing_ = table_locked_ ? 0 : locked_record_;
  Status s = flush();
  releasing_ = 0;
  if (window_held_) file_->unlock_two(kLockBase + locked_record_, kWriteWindow + locked_record_);
  else if (locked_record_ != 0) file_->unlock(kLockBase + locked_record_, 1);
  window_held_ = false;
  if (table_locked_) file_->unlock(kLockBase + 1, kLockBase);
  locked_record_ = 0;
  table_locked_ = false;
  stored_recno_ = 0;
  return s;
}

Status Table::wait_append_lock() {
  // Appenders hold this byte only for the moment of writing a record.
  for (int attempt = 0; attempt < 2000; ++attempt) {
    if (file_->try_lock(kLockBase, 1, LockKind::Write)) return {};
    le::pause(attempt);
  }
  return Status::fail(path(), text::cp850("otro puesto bloquea el alta de registros"));
}

// The new record enters the indexes once, with its appender's key, when it is released (or
// the pointer moves), as other xBase programs do. In shared use the record itself is written
// blank at once, under the append lock and with the record's lock taken, so that the next
// appender counts it; until its release it is missing from the indexes, which a check takes
// for work in progress while its lock is held, and for damage to rebuild once an appender cut
// off has let it go. In exclusive use the record waits for the release too, and the record count in the
// header for the commit or the close: nobody else can look in between.
Result<bool> Table::append_blank() {
  if (Status s = flush(); !s) return s;
  const bool exclusive = share() == Share::Exclusive;
  std::uint32_t recno = count_ + 1;
  std::string blank(layout_.record_length, ' ');
  if (!exclusive) {
    if (!wait_append_lock()) return false;
    recno = reccount() + 1;
    if (!table_locked_) {
      if (locked_record_ != 0) file_->unlock(kLockBase + locked_record_, 1);
      locked_record_ = 0;
      if (!file_->try_lock(kLockBase + recno, 1, LockKind::Write)) {
        file_->unlock(kLockBase, 1);
        return false;
      }
      locked_record_ = recno;
    }
    std::string bytes = blank;
    bytes.push_back(static_cast<char>(kEndOfFile));
    Status s = file_->write_at(bytes.data(), bytes.size(), offset_of(recno));
    if (s) {
      unsigned char h[8] = {};
      stamp_header(h, recno);
      s = file_->write_at(h + 1, 7, 1);
      if (s) written_count_ = recno;
    }
    file_->unlock(kLockBase, 1);
    if (!s) return s;
  }
  count_ = recno;
  modified_ = true;
  rec_ = std::move(blank);
  recno_ = recno;
  if (!exclusive) remember_stored();
  eof_ = bof_ = false;
  keys_.assign(indexes_.size(), std::string());  // no entry yet
  // The release writes the record and puts its entries in.
  dirty_ = true;
  return true;
}

Status Table::zap() {
  if (share() != Share::Exclusive) return Status::fail(path(), text::cp850("vaciar la tabla requiere uso exclusivo"));
  dirty_ = false;
  count_ = 0;
  written_count_ = 0;
  if (Status s = file_->truncate(layout_.header_length + 1); !s) return s;
  unsigned char end = kEndOfFile;
  if (Status s = file_->write_at(&end, 1, layout_.header_length); !s) return s;
  unsigned char h[8] = {};
  stamp_header(h, 0);
  if (Status s = file_->write_at(h + 1, 7, 1); !s) return s;
  return reindex();
}

}  // namespace xbase
