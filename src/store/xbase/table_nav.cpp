// Moving the record pointer: in record-number order, or in the order of the ordering index,
// passing over deleted records while they are hidden.

#include "core/cp850.h"
#include "store/xbase/ntx_internal.h"
#include "store/xbase/table.h"

namespace xbase {

// Without the record's lock another workstation may be writing the record while it is read,
// and a read that overlaps a write can return the record half old, half new: the system copies
// a write into the file's cache piece by piece, and promises no whole copy even within one
// 4 KiB page (a writer held up half-way leaves the half-written record there to be read any
// number of times). Writers hold a lock of their own on the record's byte in the write window
// from each write until the write is over (when the write releases the record, until the
// release: see write_record()); a reader without the record's lock takes that byte shared for
// the moment of its read, waiting out a write in progress.
Status Table::read_record(std::uint32_t recno, std::string& out) {
  out.resize(layout_.record_length);
  if (share() == Share::Exclusive || table_locked_ || locked_record_ == recno)
    return file_->read_at(out.data(), out.size(), offset_of(recno));
  for (int attempt = 0; attempt < 20000; ++attempt) {
    if (file_->try_lock(kWriteWindow + recno, 1, LockKind::Read)) {
      Status s = file_->read_at(out.data(), out.size(), offset_of(recno));
      file_->unlock(kWriteWindow + recno, 1);
      return s;
    }
    le::pause(attempt);
  }
  return Status::fail(path(), "el registro " + std::to_string(recno) + " no deja de escribirse");
}

// Makes `recno` current, or the empty record at end of file when there is no such record.
Status Table::load(std::uint32_t recno) {
  // Reading first spares asking for the file size on every move: a record that exists reads
  // whole, and only a short read needs the count.
  std::string record;
  if (recno >= 1 && recno <= reccount_hint() && read_record(recno, record)) {
    adopt(recno, std::move(record));
    return {};
  }
  std::uint32_t count = reccount();
  if (recno >= 1 && recno <= count) {
    if (Status s = read_record(recno, record); !s) return s;
    adopt(recno, std::move(record));
    return {};
  }
  rec_.assign(layout_.record_length, ' ');
  recno_ = count + 1;
  eof_ = true;
  for (std::size_t i = 0; i < indexes_.size(); ++i) keys_[i] = indexes_[i]->expr().eval(rec_.data());
  return {};
}

// Lands on the entry's record, or walks on in the given direction past hidden records.
// Without a visible record the pointer is left untouched and found() tells the caller.
Status Table::settle(std::optional<Entry> e, bool forward) {
  Index& ix = *indexes_[order_ - 1];
  std::string record;
  found_ = false;
  while (e) {
    if (Status s = read_indexed(ix, e->recno, record); !s) return s;
    if (Status s = agrees(ix, *e, record); !s) return s;
    if (!hidden(record)) {
      adopt(e->recno, std::move(record));
      found_ = true;
      return {};
    }
    auto next = forward ? ix.after(*e) : ix.before(*e);
    if (!next) return next.status();
    e = std::move(*next);
  }
  return {};
}

// A record an index names; one the table does not have means the index is damaged.
Status Table::read_indexed(const Index& ix, std::uint32_t recno, std::string& record) {
  if (recno != 0 && read_record(recno, record)) return {};
  return Status::fail(ix.path(), text::cp850("el índice nombra el registro ") + std::to_string(recno) +
                                      text::cp850(", que la tabla no tiene; hay que restaurar los índices"));
}

// Under the index's read lock a record always agrees with its entry: our writers hold the
// index's lock from before the record's write until the entry has moved. A record whose key
// differs from its entry was changed by a program that kept no index (or that was cut off
// between the two writes). Stepping on from such a record would start from a key the index
// does not hold and could lead back behind it, or past entries never seen: it is damage.
Status Table::agrees(const Index& ix, const Entry& e, const std::string& record) const {
  if (ix.expr().eval(record.data()) == e.key) return {};
  return Status::fail(ix.path(), text::cp850("el índice no corresponde a su tabla (la clave del registro ") +
                                     std::to_string(e.recno) +
                                     text::cp850(" difiere de su entrada); hay que restaurar los índices"));
}

void Table::adopt(std::uint32_t recno, std::string record) {
  rec_ = std::move(record);
  recno_ = recno;
  eof_ = false;
  for (std::size_t i = 0; i < indexes_.size(); ++i) keys_[i] = indexes_[i]->expr().eval(rec_.data());
}

Status Table::go_top() {
  if (Status s = flush(); !s) return s;
  bof_ = false;
  if (order_ > 0) {
    Index::ReadLock lock(*indexes_[order_ - 1]);
    if (!lock.status()) return lock.status();
    auto e = indexes_[order_ - 1]->first();
    if (!e) return e.status();
    if (Status s = settle(*e, true); !s) return s;
    bool landed = found_;
    found_ = false;
    return landed ? Status() : load(0);
  }
  std::uint32_t count = reccount();
  for (std::uint32_t r = 1; r <= count; ++r) {
    if (Status s = load(r); !s) return s;
    if (!hidden(rec_)) return {};
  }
  return load(0);
}

Status Table::go_bottom() {
  if (Status s = flush(); !s) return s;
  bof_ = false;
  found_ = false;
  if (order_ > 0) {
    Index::ReadLock lock(*indexes_[order_ - 1]);
    if (!lock.status()) return lock.status();
    auto e = indexes_[order_ - 1]->last();
    if (!e) return e.status();
    if (Status s = settle(*e, false); !s) return s;
    bool landed = found_;
    found_ = false;
    return landed ? Status() : load(0);
  }
  for (std::uint32_t r = reccount(); r >= 1; --r) {
    if (Status s = load(r); !s) return s;
    if (!hidden(rec_)) return {};
  }
  return load(0);
}

Status Table::go_to(std::uint32_t recno) {
  if (Status s = flush(); !s) return s;
  bof_ = found_ = false;
  return load(recno);
}

// One record forward or back. Going back from the first record leaves the pointer there
// with bof() set; going forward from the last reaches end of file.
Status Table::step(bool forward) {
  if (!forward && eof_) {
    if (Status s = go_bottom(); !s) return s;
    if (eof_) bof_ = true;
    return {};
  }
  if (order_ > 0) {
    Index& ix = *indexes_[order_ - 1];
    Entry here{keys_[order_ - 1], recno_};
    auto e = forward ? ix.after(here) : ix.before(here);
    if (!e) return e.status();
    if (Status s = settle(*e, forward); !s) return s;
    bool landed = found_;
    found_ = false;
    if (landed) return {};
    if (forward) return load(0);
    if (Status s = go_top(); !s) return s;
    bof_ = true;
    return {};
  }
  std::uint32_t count = reccount();
  std::string record;
  for (long r = static_cast<long>(recno_) + (forward ? 1 : -1); r >= 1 && r <= count; r += forward ? 1 : -1) {
    if (Status s = read_record(static_cast<std::uint32_t>(r), record); !s) return s;
    if (!hidden(record)) return load(static_cast<std::uint32_t>(r));
  }
  if (forward) return load(0);
  if (Status s = go_top(); !s) return s;
  bof_ = true;
  return {};
}

Status Table::skip(long n) {
  if (Status s = flush(); !s) return s;
  found_ = false;
  bof_ = false;
  if (n == 0) return load(recno_);
  std::optional<Index::ReadLock> lock;
  if (order_ > 0) {
    lock.emplace(*indexes_[order_ - 1]);
    if (!lock->status()) return lock->status();
  }
  for (long i = 0; i < (n > 0 ? n : -n); ++i) {
    if (n > 0 && eof_) break;
    if (Status s = step(n > 0); !s) return s;
    if (bof_) break;
  }
  return {};
}

Status Table::seek_key(const std::string& key, bool whole) {
  if (Status s = flush(); !s) return s;
  bof_ = false;
  found_ = false;
  if (order_ == 0) return Status::fail(path(), text::cp850("una búsqueda necesita un índice"));
  Index& ix = *indexes_[order_ - 1];
  Index::ReadLock lock(ix);
  if (!lock.status()) return lock.status();
  std::string prefix = key.substr(0, std::min<std::size_t>(key.size(), ix.expr().size()));
  if (whole) prefix.resize(ix.expr().size(), ' ');
  auto e = ix.lower_bound(prefix);
  if (!e) return e.status();
  std::string record;
  for (std::optional<Entry> at = *e; at && at->key.compare(0, prefix.size(), prefix) == 0;) {
    if (Status s = read_indexed(ix, at->recno, record); !s) return s;
    if (Status s = agrees(ix, *at, record); !s) return s;
    if (!hidden(record)) {
      adopt(at->recno, std::move(record));
      found_ = true;
      return {};
    }
    auto next = ix.after(*at);
    if (!next) return next.status();
    at = std::move(*next);
  }
  return load(0);
}

Status Table::seek(std::string_view key) {
  if (order_ > 0 && indexes_[order_ - 1]->expr().numeric())
    return Status::fail(path(), text::cp850("el índice es de un número; hay que buscar un número"));
  return seek_key(std::string(key), false);
}

Status Table::seek(double number) {
  if (order_ == 0 || !indexes_[order_ - 1]->expr().numeric())
    return Status::fail(path(), text::cp850("el índice no es de un número"));
  return seek_key(indexes_[order_ - 1]->expr().number_key(number), true);
}

}  // namespace xbase
