#pragma once
// The transfer from the previous year, option 4 of the maintenance menu: every declaration of
// the working folder replaced by the previous edition's, rolled one year on.
//
// It is all or nothing. The working folder's three tables are first taken for this workstation
// alone (another workstation at work refuses the transfer at once) and the previous edition's
// tables are checked to be tables of the expected layout. The new register, characteristics
// and data tables, their indexes, the extract LIBROS and the configuration are then built whole
// in the folder TRASPASO.NEW of the working folder, each file streamed once from the previous
// edition's. Only when every one is complete are the current files moved into TRASPASO.BAK (the
// one backup kept; the user finds the year before there) and the new ones moved into their
// place. A failure at any point removes what was built and puts every file back as it was.
//
// The previous edition's records keep their file order; what a section's record k is (record
// 1 the current year, ...) is its order among the company's records of that section, as the
// index presents them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/context.h"
#include "store/xbase/result.h"

namespace utilities {

// A folder name the transfer takes: 1 to 8 characters of A-Z, 0-9, "_" and "-" (it is looked
// for under the drive root, and nothing else may reach the path).
bool valid_folder_name(std::string_view name);

// A period moved one year on: 366 days at the start when it began on or before 28-02-20 (and
// 365 at the end), 365 at both ends otherwise; a period that then begins on 01-01-22 ends on
// 31-12-22 and is a whole year (`whole_year`). An empty date stays empty.
struct Period {
  value::Date start, end;
  bool whole_year = false;
};
Period rolled_period(value::Date start, value::Date end);

// The characteristics ("I3") rewritten: the first record from the old first one, the second
// from positions 31 to 60 of the old second; any further record is blank. 80 characters.
std::string rolled_first_characteristics(std::string_view old);
std::string rolled_second_characteristics(std::string_view old);

// What may go wrong on purpose in a test: `fail_at` is asked at each named step ("register",
// "characteristics", "data", "indexes", "configuration", then "swap 1", "swap 2", ... before each
// file is moved, "swap 1 new", ... between the current file's move and the new one's) and a
// true answer fails the transfer there.
struct TransferHooks {
  std::function<void(const std::string& progress)> progress;
  std::function<bool(std::string_view step)> fail_at;
};

// A value of the previous edition that could not be read (an impossible date, bytes that are
// not a number): carried as empty (a date) or zero (an amount), and listed at the end of the
// transfer. `table` is "EMPRESAS" or "DATOS", `section` the data section ("B ", "M1" ...),
// `field` the field's name or the value's number, `bytes` what the file held.
struct Unreadable {
  int company = 0;
  std::string table, section, field, bytes;
  // One line of the list, within 76 columns (code page 850).
  std::string line() const;
};

struct TransferResult {
  xbase::Status status;
  bool in_use = false;    // a table is open on another workstation: nothing was done
  bool unfinished = false;  // an earlier transfer's swap awaits start-up: nothing was done
  bool replaced = false;  // the new files are in place (a failure after it is in reopening them)
  bool restored = true;   // after a failure, every file is back as it was
  int companies = 0;
  std::vector<Unreadable> unreadable;
};

// The transfer from the previous edition in folder `name` under the drive root. The tables are
// open shared again when it returns, whatever happened.
TransferResult transfer(shell::Context& ctx, const std::string& name, const TransferHooks& hooks = {});

// Whether the working folder holds the copy a transfer keeps (TRASPASO.BAK, with the three
// tables at least).
bool backup_present(const std::string& folder);

// The way back from a transfer: the files kept in TRASPASO.BAK put back in place, all or
// nothing, under the same journal as the transfer's swap, and the present ones kept in
// TRASPASO.BAK instead (so that doing it again undoes it). Refused while another workstation
// has a table open, or while a cut-off swap awaits start-up. The configuration put back is
// read. `fail_at` also sees "copy", after the backup is copied.
TransferResult restore_backup(shell::Context& ctx, const TransferHooks& hooks = {});

// The screen of the way back: what it does, the question, the outcome told.
void restore_backup_screen(shell::Context& ctx);

// Start-up, before the configuration and the tables are read: a transfer cut off in its swap
// is finished forward or put back, and the screen says which. A swap in progress on another
// workstation, or one that cannot be followed, is told with the choice of trying again or
// leaving (giving up ends the program).
void resume_transfer(shell::Context& ctx);

// The transfer's screen: the previous edition's folder asked, checked and confirmed, then the
// transfer with its progress, and its failure told.
void transfer_screen(shell::Context& ctx);

}  // namespace utilities
