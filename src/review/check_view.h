#pragma once
// The check of the return where the user meets it: its findings as a view of the review
// (on the screen page by page, on the printer or into the review text file), and the check
// that runs before the internet file is written.

#include <vector>

#include "output/return/checks.h"
#include "review/review.h"

namespace review {

// The view "COMPROBAR DECLARACIÓN": every finding of the company the request reads, one after
// another (a long one broken between words), then the count of errors and warnings; a clean
// company says so in one line.
void VISCOMPR(shell::Context& ctx, Lines& lines);

// The same for findings already made, on the screen from row 3, a key between screens and
// after the last one.
void show_findings(shell::Context& ctx, Lines& lines, const std::vector<output::ret::Finding>& findings);

// Before a file leaves the program: nothing found goes on at once; findings are shown on the
// screen; with an error the user is told that nothing is written (false); with warnings only
// "¿ CONTINUAR ?" decides. `what` names what is not written ("EL FICHERO").
bool findings_allow(shell::Context& ctx, const std::vector<output::ret::Finding>& findings, const std::string& what);

}  // namespace review
