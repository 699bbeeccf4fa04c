#pragma once
// The tax agency's record design of form 200 for 2022, as the program's table: every field of
// every page the internet file carries, generated at build time from data/aeat/dr200_2022.json
// (mkdesign), and the field check that every page record passes before a file is written.
//
// Field types of the table:
//   'G' tag (written by the frame), 'R' reserved for the agency (blanks, or zeros),
//   'U' digits only, no sign, 'N' an amount that may carry "N" in its first character,
//   'D' a date "yyyymmdd" that exists, or zeros when there is none,
//   'A' letters only, 'T' text in the agency's character set.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace output::ret {

struct DesignField {
  int pos;               // 1-based, counted from the page record's "<T"
  int len;
  char type;
  const char* box;       // "00755", or "" when the field has no box
  const char* desc;      // the design's description (code page 850)
  const char* allowed;   // the values the design lists, each followed by "|"; "" when none
  const char* constant;  // the value the design fixes; "" when none
};

struct DesignPage {
  const char* tag;  // "01000"
  int total;        // the page record's length, tags and reserve included
  const DesignField* fields;
  std::size_t count;
};

// The design of a page, by its five-character tag; nullptr for a page the table lacks.
const DesignPage* design_page(std::string_view tag);

// What a field check found wrong: the page, the field, the value as written and why.
struct FieldFault {
  std::string tag;
  const DesignField* field = nullptr;
  std::string value;
  std::string reason;  // code page 850, upper case
  // "PÁGINA 16000 CASILLA [00755]: IMPORTE NEGATIVO EN CASILLA SIN SIGNO (N0000000000010000)"
  // (code page 850); a field without a box is named by its description.
  std::string message() const;
};

// Checks one page record ("<T200ttttt>" ... "</T200ttttt>") field by field against the design
// of its page: the record's length, digits only where the design wants digits, the sign only
// where the box has one, the values the design lists, dates that exist, text in the agency's
// character set. The first fault found; nothing when the record passes.
std::optional<FieldFault> check_page_record(std::string_view record);

// Every fault of one page record, in field order (a record of the wrong frame or length gives
// that fault alone).
std::vector<FieldFault> page_faults(std::string_view record);

// Checks a whole internet file: its frame and every page record in it. The first fault.
std::optional<FieldFault> check_file(std::string_view file);

// Whether a negative amount stored in value `n` of data section `code` would reach a box of
// the return that has no sign. Worked out once, on first use, by writing the return of a
// company whose only figure is that value and checking it against the design.
bool unsigned_slot(std::string_view code, int n);

}  // namespace output::ret
