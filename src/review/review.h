#pragma once
// The review of a finished return: the menu of its pages, each shown on the screen, sent to
// the printer or written into the review text file VISSOCIE.TXT (opened in the viewer), and
// the preparation of the internet file.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "review/lines.h"
#include "shell/context.h"
#include "store/working_set.h"

namespace review {

// The page codes the menu accepts for a company, two characters each, in the menu's order:
// "1 ", "2 ", "3 ", "7 ", "10", "12" always; "15", "16", "17", "21", "22", "23", "24", "26"
// when their pages hold data.
std::string accepted_pages(const store::WorkingSet& ws);

// A page view: lays the page's values over its text lines through the line writer.
using View = std::function<void(shell::Context&, Lines&)>;
// The views by page code; a code without one is not shown yet.
const std::map<std::string, View>& views();

// The review menu of the open company; returns to the declaration menu.
void VISUASOC(shell::Context& ctx);

// One page of a request: its company line on paper and its view (none: not available yet).
struct RequestPage {
  std::string heading;
  View view;
};

// "Empresa : NNN name", the line that begins each page on paper.
std::string company_heading(const shell::Context& ctx);

// Before printing straight to a printer that must be checked (MMEMIMPRE "+"): waits until it
// is ready; false when the user gives up ("-").
bool wait_for_printer(shell::Context& ctx);

// Shows the pages of a request on the screen (`message` on the message line with the End
// hint), or prints them: into VISSOCIE.TXT, written whole and opened in the viewer, when the
// configuration says so (MMEMIMPWIN "+"), otherwise straight to the printer, whose failure is
// told and may send the user back to the screen (`printing` false).
void run_request(shell::Context& ctx, bool& printing, const std::string& message,
                 const std::vector<RequestPage>& pages);

}  // namespace review
