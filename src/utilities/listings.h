#pragma once
// The informative listings, option 2 of the main menu: the companies of a range of numbers with
// the state of their return, accounts and notes, into LISSOCIE.TXT (opened in the viewer) or to
// the printer.

#include <string>
#include <vector>

#include "core/value.h"
#include "shell/context.h"

namespace utilities {

// One company of the register as the listings read it: its number, its name and the status
// codes of its return (ESTADO), its accounts (CUENTA) and its notes (MEMORIA), two characters
// each: "  " unfinished ("L " too for the return), "- " pending printing, "+ " printed.
struct RegisterRow {
  int number = 0;
  std::string name;  // code page 850
  std::string estado = "  ";
  std::string cuenta = "  ";
  std::string memoria = "  ";
};

// What a listing is asked for.
struct ListingRequest {
  char option = '4';        // "1" unfinished, "2" pending printing, "3" printed, "4" all
  int first = 0, last = 999;  // the range of company numbers, both included
  value::Date date;         // printed after "Fecha : "
  bool to_printer = false;  // straight to the printer; else the text file
  int page_length = 66;     // MLONG: on the printer, MLONG - 12 lines a page
};

// A listing's bytes and how many companies it lists (none: nothing is printed and the bytes
// are empty). The text file is in the Windows code page with CR LF between lines and one page
// header; the printer gets code page 850, the page-length command first, a header on every
// page and an eject at the end.
struct Listing {
  std::string bytes;
  int listed = 0;
};

// The option's title, as centred on the screen and printed on each page.
std::string listing_title(char option);
// The word of the empty selection's message ("" for the full listing).
std::string listing_word(char option);
// Whether the option lists the company.
bool listed(char option, const RegisterRow& row);
// The listing of the rows (in number order) within the request's range that the option lists.
Listing make_listing(const std::vector<RegisterRow>& rows, const ListingRequest& request);

// The register's companies in number order, read through its index into `rows` (records
// without a number, left by an append cut off, are no company). A read that fails stops the
// reading and is returned: a listing is never made from part of the register.
xbase::Status register_rows(shell::Context& ctx, std::vector<RegisterRow>& rows);

// Asks the range of company numbers on rows 8 and 9: the first, shown as the first company, a
// limit or its name; the last, likewise; asked again while the first is above the last. False
// when the user leaves with Escape.
bool ask_range(shell::Context& ctx, double& first, double& last);
// The range asked, then `question` (code page 850 once converted; "¿ CORRECTO ?" with "+" to
// revise and "-" to leave) until it is accepted: false when the user leaves.
bool confirm_range(shell::Context& ctx, const std::string& question, int& first, int& last);

// Runs the listing chosen in MOPCION ("1" to "4").
void ENTRALIS(shell::Context& ctx);

}  // namespace utilities
