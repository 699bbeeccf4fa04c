#pragma once
// RECLOCK and ADDREC: the two routines through which every record change and every append
// goes. Each tries at once and then every half second for as long as the caller allows
// (2 seconds by default; 0 means without limit). The half-second wait is a wait for a key:
// a key ends it early and is consumed, and the routine goes on trying. Nothing is shown.

#include <functional>

#include "store/xbase/table.h"

namespace xbase {

// Waits up to `seconds`; true when a key press ended the wait (the key is then consumed).
// The console supplies it; the engine knows no keyboard.
using KeyWait = std::function<bool(double seconds)>;

// A wait that only sleeps, for callers without a keyboard.
bool sleep_wait(double seconds);

// Locks the current record. False when the time ran out, or at once when there is no
// current record or the file fails (see Table::lock_record).
bool reclock(Table& table, double seconds = 2, const KeyWait& wait = sleep_wait);

// Makes record `recno` current and locks it, as go_to() and reclock() do, reading it once.
// False when the time ran out; an error when the record cannot be read.
Result<bool> reclock_at(Table& table, std::uint32_t recno, double seconds = 2, const KeyWait& wait = sleep_wait);

// Appends a blank record, which is then current and locked. False when the time ran out, or
// at once when the file fails.
bool addrec(Table& table, double seconds = 2, const KeyWait& wait = sleep_wait);

}  // namespace xbase
