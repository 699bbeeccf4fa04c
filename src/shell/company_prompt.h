#pragma once
// The company register's prompt and search: choosing a company reserves it for this
// workstation ("R " in CARACTER), shows it on the company line and loads its working set.

#include <string>

#include "shell/context.h"

namespace shell {

// The company prompt. Returns "-" (leave), "+" (a new company is asked for; MNUMERO is 999)
// or, when a company was chosen and reserved, the caller's MOPCION.
std::string F_RENTA(shell::Context& ctx);

// The search window: companies whose name begins with the typed text, five a page. The window
// stays open with the list until the next answer to the company prompt.
bool F_LOCA(shell::Context& ctx, const std::string& what);

// Clears the open company's reservation mark (the declaration menu is being left), waiting for
// its record without limit; with `once`, one attempt only (the program is ending).
xbase::Status clear_reservation(shell::Context& ctx, bool once = false);
// The same for the company of register record `recno`, whichever company is open.
xbase::Status clear_reservation_of(shell::Context& ctx, std::uint32_t recno, bool once = false);

}  // namespace shell
