#pragma once
// The review of the annual accounts of the open company and the digital deposit.

#include "shell/context.h"

namespace review::accounts {

// The review menu of the accounts; returns to the declaration menu.
void VISUACUE(shell::Context& ctx);

// The deposit step: `kind` '1' on a medium, '2' telematic.
void DEPOSDIG(shell::Context& ctx, char kind);

}  // namespace review::accounts
