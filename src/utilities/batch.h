#pragma once
// The work of many companies at once, an entry of the main menu: over a range of company
// numbers, the check of every return; the internet files of the finished returns that pass
// the check; the deposit files of the finished accounts that pass the check before the
// deposit. Each company's files are built whole in memory and written as the company's own
// options write them ("P " and the deposit step); a company that another workstation holds,
// that is not finished or whose check finds an error is left out with its reason. A report
// lists every company with findings or left out, and the counts.

#include <functional>
#include <string>
#include <vector>

#include "output/return/checks.h"
#include "shell/context.h"

namespace utilities {

// What the batch is asked for.
struct BatchRequest {
  char work = '1';            // "1" check, "2" internet files, "3" deposit files
  int first = 0, last = 999;  // the range of company numbers, both included
  bool with_warnings = false; // write the files of companies whose check gives warnings only
  bool mark_printed = false;  // mark what was written "+ " (printed), else "- "
  char deposit_kind = '1';    // the deposit's kind: "1" on a medium, "2" telematic
};

// One company of the range as the batch left it.
struct BatchEntry {
  int number = 0;
  std::string name;  // code page 850
  std::vector<output::ret::Finding> findings;
  bool written = false;
  std::string skipped;  // why its files were not written (code page 850); empty otherwise
};

struct BatchReport {
  std::vector<BatchEntry> entries;  // the companies done, in number order
  int total = 0;                    // the companies of the range
  bool stopped = false;             // the user stopped it between two companies
  std::string failure;              // what stopped it before the first company (code page 850)
};

// Runs the request over the register's companies within its range. `go_on(i, n, number)` is
// asked before company i (1-based) of n; false stops the run there. The open company of the
// context (number, record, name, period, working set) is the same afterwards.
BatchReport run_batch(shell::Context& ctx, const BatchRequest& request,
                      const std::function<bool(int, int, int)>& go_on);

// The report as lines of at most 78 characters (code page 850): each company with findings or
// left out, its number and name, its errors and warnings or why it was left out, then its
// findings; the counts at the end.
std::vector<std::string> batch_lines(const BatchReport& report, const BatchRequest& request);

// The name of the batch's text file in the working folder.
inline constexpr const char* kBatchFile = "BLOQSOCI.TXT";

// The entry of the main menu: the work (MOPCION "1" to "3") asked for a range of companies as
// the listings ask it; progress "EMPRESA i DE n" on the message line, Escape stopping between
// two companies; the report on the screen, page by page, and into the text file.
void ENTRABLO(shell::Context& ctx);

}  // namespace utilities
