#pragma once
// Section records: the records of CARAC (values at fixed positions of TEXTO) and DATOS (value
// n in field n + 2) that hold one section of one company, under the key of the company number
// right-aligned in three characters and the two-character section code ("  7B " is section
// "B " of company 7).
//
// This is the one place that owns the rules every screen follows to read and store them:
// - a missing section reads as zeros or blanks; a list section ends at another key;
// - while deleted records are visible, a deleted record of a section of fixed records (a
//   deleted company's, when its number was taken again) reads as zeros or blanks in its place,
//   and storing recalls it, emptied, rather than appending;
// - storing reuses the section's records in order and appends what is missing, each record
//   changed under its own lock (waited for without limit) and released right after;
// - list sections are stored with deleted records visible: a deleted record of the section is
//   recalled and reused before a new one is appended, blank entries are not stored, and the
//   section's records beyond the last stored entry are marked deleted;
// - after a section is stored, the company's status codes are reset, and when the
//   configuration asks for it (MMEMDOS "-") every table is committed to disk;
// - a read that fails (an index naming a record the table lacks, a file that cannot be read)
//   is never taken for a missing section: zeros shown in place of the figures would be stored
//   back over them at the next store. The failure goes to the failure handler, which may have
//   the read tried again; without one, or when it gives up, the reader throws ReadFailed.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/xbase/locking.h"
#include "store/xbase/workspace.h"

namespace store {

// "  7B ": the company number in three characters and the section code.
std::string section_key(int company, std::string_view code);

// A record of DATOS as its values (value n is element n - 1), rounded to cents.
using Values = std::vector<double>;

// A section could not be read and the read was not tried again.
class ReadFailed : public std::runtime_error {
 public:
  explicit ReadFailed(const xbase::Status& s) : std::runtime_error(s.error()), status(s) {}
  xbase::Status status;
};

// Told of a failed read; true has the read tried again.
using ReadFailureHandler = std::function<bool(const xbase::Status&)>;

// The status codes a stored section resets: nullptr leaves a code as it is.
struct StatusReset {
  const char* estado;
  const char* cuenta;
  const char* memoria;
};

class Sections {
 public:
  // `wait` is the key wait of the half-second lock retries; `commit_each` commits every table
  // after each stored section; `on_read_failure` decides whether a failed read is tried again.
  Sections(xbase::Workspace& db, xbase::KeyWait wait, bool commit_each = false,
           ReadFailureHandler on_read_failure = {})
      : db_(db), wait_(std::move(wait)), commit_each_(commit_each),
        on_read_failure_(std::move(on_read_failure)) {}

  // Lock waits of the stores limited to `seconds` (0, the default, waits without limit): a
  // record another workstation keeps locked then fails the store, which the screen offers to
  // try again or to give up.
  void limit_lock_waits(double seconds) { lock_seconds_ = seconds; }

  // Whether the section exists (positions its table on its first record).
  bool exists(const char* alias, int company, std::string_view code);
  // Readers throw ReadFailed when a read fails and is not tried again.

  // `records` records of `values` values; a missing section or record, or a deleted one, reads
  // as zeros.
  // `found`, when given, tells whether the section exists.
  std::vector<Values> read_data(int company, std::string_view code, int records, int values,
                                bool* found = nullptr);
  // `records` lines of TEXTO; missing and deleted ones read as blanks.
  std::vector<std::string> read_text(int company, std::string_view code, int records);
  // Every visible record of a list section, in order.
  std::vector<std::string> read_list(int company, std::string_view code);
  // The same with each record's deleted mark (deleted records are visible while list screens run).
  struct ListRecord {
    std::string text;
    bool deleted;
  };
  std::vector<ListRecord> read_list_records(int company, std::string_view code);

  // Stores a section of fixed records; a record given fewer values keeps the others.
  xbase::Status write_data(int company, std::string_view code, const std::vector<Values>& records);
  xbase::Status write_text(int company, std::string_view code, const std::vector<std::string>& lines);
  // Stores a list section (deleted records are shown while it is stored). Blank lines are left
  // out unless `keep_blank` (a list whose entries take two records, the second maybe blank).
  xbase::Status write_list(int company, std::string_view code, const std::vector<std::string>& lines,
                           bool keep_blank = false);

  // The status reset after a section is stored, on the register record `register_recno`, and
  // the commit MMEMDOS asks for. `code` is the section code, or "" for the register's own
  // identification data.
  xbase::Status stored(std::uint32_t register_recno, std::string_view code);
  // Writes the status codes of the register record `register_recno` under its lock (nullptr
  // leaves a code as it is). The commit is the caller's: commit() below.
  xbase::Status set_status(std::uint32_t register_recno, StatusReset codes);
  // Every table committed to disk, when the configuration asks for it (MMEMDOS "-").
  xbase::Status commit();

 private:
  xbase::Table* table(const char* alias) { return db_.alias(alias); }
  // Positions on the section's first (or next) record, appending one when there is none; the
  // record is then locked.
  xbase::Status next_record(xbase::Table& t, int company, std::string_view code, bool first);
  // Locks the current record, waiting without limit.
  xbase::Status lock(xbase::Table& t);
  // Makes record `recno` current and locks it, waiting as lock() does.
  xbase::Status lock_at(xbase::Table& t, std::uint32_t recno);
  // Positions on the section's first record: found, not found, or the read failed.
  xbase::Result<bool> find(const char* alias, int company, std::string_view code);
  // Runs a read until it succeeds or the failure handler gives up (then throws ReadFailed).
  void until_read(const std::function<xbase::Status()>& read);

  xbase::Workspace& db_;
  xbase::KeyWait wait_;
  bool commit_each_;
  ReadFailureHandler on_read_failure_;
  double lock_seconds_ = 0;
};

StatusReset status_reset(std::string_view code);

}  // namespace store
