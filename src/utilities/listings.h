#pragma once
// The informative listings, option 2 of the main menu: the companies of a range of numbers with
// the state of their return, accounts and notes, into LISSOCIE.TXT (opened in the viewer) or to
// the printer.

#include "shell/context.h"

namespace utilities {

// Runs the listing chosen in MOPCION ("1" to "4").
void ENTRALIS(shell::Context& ctx);

}  // namespace utilities
