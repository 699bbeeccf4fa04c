#pragma once
// The list sections and the layout of their records: for each kind, its fields in edit order
// (the first is the key field: an entry whose key is blank is empty), where each lies in the
// record and on the entry's screen row, and how it is checked.

#include <string_view>
#include <vector>

namespace entry {

enum class ListFieldKind {
  Text,      // upper-case text
  Number,    // stored right-aligned with its decimals; a zero is stored as blanks
  Computed,  // a number shown, never edited (a member's imputed amount)
  Role,      // the administrator's role code, with its table and data windows
};

struct ListField {
  int from;           // first position in the record (1-based)
  int width;          // positions in the record
  int col;            // column on the entry's row, or in the footer
  ListFieldKind kind = ListFieldKind::Text;
  int decimals = 0;
  const char* mask = nullptr;     // edit mask of numbers
  const char* help = nullptr;     // help line shown when the field is entered
  const char* letters = nullptr;  // the values a one-character field accepts
  const char* inside = nullptr;   // a value is accepted when it occurs in this text
  bool nif = false;               // tax identification number check
  bool calculator = false;        // "+" opens the calculator
  bool converter = false;         // "/" opens the euro converter
  int footer_row = 0;             // a value of the first entry edited in the footer, on this row
};

struct ListKind {
  std::string_view code;
  std::vector<ListField> fields;
  bool two_records = false;  // each entry takes a second record (administrators)
  bool members = false;      // members of a transparent entity: shares and imputed amounts
  bool accounts = false;     // storing it resets the accounts' status too
};

// The kinds "I2", "I4", "P1", "P2", "VI", "T1"; nullptr for another code.
const ListKind* list_kind(std::string_view code);

}  // namespace entry
