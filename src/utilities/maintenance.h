#pragma once
// File maintenance, option 3 of the main menu: index restoration (the other operations come
// later).

#include "shell/context.h"

namespace utilities {

// Runs the maintenance operation chosen in MOPCION ("1" to "4") and returns to the menu with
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

// Opens the four tables in their areas, shared with their indexes as at start-up, or for this
// workstation alone without them. On failure nothing stays open.
xbase::Status open_tables(shell::Context& ctx, xbase::Share share);

}  // namespace utilities
