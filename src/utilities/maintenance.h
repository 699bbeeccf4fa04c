#pragma once
// File maintenance, option 3 of the main menu: index restoration, deleting a declaration, the
// configuration screen (the transfer from the previous year is in transfer.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/context.h"
#include "store/xbase/table.h"

namespace utilities {

// Runs the maintenance operation chosen in MOPCION ("1" to "5") and returns to the menu with
// MMENSAJE empty.
void ENTRAMAN(shell::Context& ctx);

// Index restoration without its screen: the four tables are reopened for this workstation
// alone, every record left blank by a cut-off append is marked deleted, every reservation mark
// is cleared, every index is built anew from its table, and the tables are opened shared again.
// While another workstation has a table open it is refused at once and changes nothing (`in_use`).
struct Restoration {
  xbase::Status status;
  bool in_use = false;
};
Restoration restore_indexes(shell::Context& ctx);

// Cleans a table opened for this workstation alone, as the index restoration does: records
// left blank by a cut-off append (no company) are marked deleted and, in the register
// (`alias` "EMPRE"), every reservation mark is cleared, since no running workstation can hold
// one while the table is this workstation's alone. Deleted records are cleaned too.
xbase::Status clean_table(xbase::Table& t, std::string_view alias);

// Opens the four tables in their areas, shared with their indexes as at start-up, or for this
// workstation alone without them. On failure nothing stays open.
xbase::Status open_tables(shell::Context& ctx, xbase::Share share);

// Deleting company `company`, whose register record is `register_recno`: first the whole of
// CARAC and DATOS and the register record are locked, each with one attempt; while another
// workstation holds a lock on any of them nothing is marked and `in_use` names that table's
// file. Then every record of the company in CARAC and DATOS and its register record (its
// reservation mark cleared) are marked deleted, the locks released, and every table committed
// when `commit` says so. Deleted records stay hidden, so the number is free for a new company.
struct Deletion {
  xbase::Status status;
  std::string in_use;
};
Deletion delete_company(xbase::Workspace& db, int company, std::uint32_t register_recno, bool commit);

// The fields of the configuration screen.
struct Settings {
  std::string sound;    // "+" audible warnings
  std::string confirm;  // "+" confirm mode
  double cursor = 1;    // cursor shape 1 to 4
  std::string colour;   // "+" colour screen
  std::string viewer;   // the program that opens a text file, 39 characters as typed
};
// The settings as the configuration holds them; the cursor shape is the run's (MCURSOR).
Settings settings_of(const shell::Memvars& mem, double cursor);
// A changed form applied to the configuration: the warning string (the bell character or
// nothing), confirm mode, colour ("-" whatever was asked when the screen has no colour), the
// viewer, and the page length `page_length` (MLONG) stored.
void apply_settings(shell::Memvars& mem, const Settings& settings, double page_length, bool screen_has_colour);

// The marker SOCSOLO1.POS in `folder` after the configuration is saved: made as a copy of
// SOCSOLO1.NEG when `wanted` (MMEMSOLO1 "+") and missing, erased when not wanted and present,
// otherwise left alone. `source_missing` when it should be made and SOCSOLO1.NEG is not there.
struct Marker {
  xbase::Status status;
  bool source_missing = false;
};
Marker update_single_marker(const std::string& folder, bool wanted);

}  // namespace utilities
