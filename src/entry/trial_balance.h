#pragma once
// The balance sheet and the profit and loss brought in from the accounting program's trial
// balance (balance de sumas y saldos): reading its text file, placing every account on its line
// of the small-company model by the chart's table (data/pgc/cuentas.tsv, built into the program)
// and the office's own map (IMPORTAR/CUENTAS.TXT), the checks, and the preview's lines. Plain
// functions over bytes and data: the screen (trial_balance_screen.cpp) only shows and stores.
//
// Throughout, an account's balance is debit minus credit, in cents. An asset slot takes the
// balance as it is; an equity, liability or profit and loss slot takes it with the sign turned
// (credit minus debit), so that contra accounts subtract by themselves and every slot carries
// the sign with which it adds into the totals, as the balance and profit and loss screens keep
// them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/working_set.h"

namespace entry::trial {

using Cents = std::int64_t;

// ---- The chart's table ---------------------------------------------------------------------

// A slot of the model: 'A' asset 1..21, 'P' equity and liability 1..33, 'R' profit and loss
// 1..54.
struct Slot {
  char part = 0;
  int number = 0;
  bool operator==(const Slot&) const = default;
  explicit operator bool() const { return part != 0; }
};
// "A13" and back; an empty slot for a text that is none (P10, the result, is not a slot one
// may send an account to).
std::string slot_name(Slot s);
Slot parse_slot(std::string_view text);
// The preview's short text of a slot (code page 850).
const std::string& slot_label(Slot s);

// The normal side of an account's balance, or the only side with which it goes to its line
// (551, 552 and their like go to an asset or a liability line by each subaccount's balance).
enum class Side { Debit, Credit, Either, OnlyDebit, OnlyCredit };

struct ChartRow {
  std::string prefix;
  Side side = Side::Either;
  Slot slot;
  std::string note;  // why an account the model lists under no line goes where it goes
};

// The table built into the program, and the reading of such a table (tab-separated: account
// prefix, side, slot, note; "#" lines and the column titles skipped). A row that cannot be read
// is told in `errors` with its line number.
const std::vector<ChartRow>& chart();
std::vector<ChartRow> parse_chart(std::string_view tsv, std::vector<std::string>* errors = nullptr);

// ---- Reading the trial balance -------------------------------------------------------------

enum class Encoding { Ascii, Utf8, Windows1252, Cp850 };
// What the amount columns hold, as the header line names them or, without one, as their count
// says: 1 a balance; 2 debit and credit; 3 debit, credit and balance; 4 debit, credit, debit
// balance and credit balance. Two balance columns named by their years (or "actual" and
// "anterior") are the current and the previous year.
enum class Layout { Balance, DebitCredit, DebitCreditBalance, DebitCreditSides, TwoYears };

struct Account {
  std::string code;  // 3 to 12 digits
  std::string name;  // code page 850
  int line = 0;      // 1-based line of the file
  Cents debit = 0, credit = 0;
  std::array<Cents, 2> balance{};  // current year; previous year in a two-year file
};

struct BadLine {
  int number = 0;
  std::string text;    // the line as read (code page 850)
  std::string reason;  // code page 850
};

struct TrialBalance {
  std::string problem;  // a whole-file refusal (empty, not text, no account line): code page 850
  Encoding encoding = Encoding::Ascii;
  char separator = 0;  // ';', ',', '\t', or 0 for fixed columns
  char decimal = ',';  // the decimal mark of the amounts
  Layout layout = Layout::Balance;
  int years = 1;
  std::vector<Account> accounts;     // the most detailed level of every branch, in code order
  std::vector<std::string> parents;  // codes of the total lines not summed (their subaccounts are)
  std::vector<BadLine> bad;
  std::vector<std::string> notes;  // told in the preview; code page 850
  int headings = 0, totals = 0;    // lines skipped as headings and as total lines
  Cents debits = 0, credits = 0;   // over the accounts summed; with balances only, their sides
};

TrialBalance read_trial_balance(std::string_view bytes);
Encoding detect_encoding(std::string_view bytes);
// An amount as the file writes it ("1.234,56", "1234.56", "-1.234,56", "(1.234,56)",
// "1.234,56-"); `decimal` is the file's decimal mark, used only when the text alone cannot tell
// ("1.234"). Empty text is 0; nothing when it is not an amount with at most two decimals.
std::optional<Cents> parse_amount(std::string_view text, char decimal);

// ---- The office's map ----------------------------------------------------------------------

struct OfficeEntry {
  std::string prefix;
  Slot slot;
  int line = 0;
};
struct OfficeMap {
  std::vector<OfficeEntry> entries;
  std::vector<BadLine> bad;
};
// One line "prefix slot" each ("43000100 A12", "1130=P5", "4000 -> P28"); blank lines and lines
// starting with "#" or "*" are skipped.
OfficeMap read_office_map(std::string_view bytes);

// ---- Placing the accounts ------------------------------------------------------------------

// The name is that of the account placed, not a copy: the accounts given to place_accounts
// must outlive what it returns (an Import holds both).
struct Placed {
  std::string code;
  std::string_view name;
  Cents balance = 0;              // debit minus credit
  Slot slot;                      // none: no line takes it
  bool office = false;            // placed by the office's map
  bool unusual = false;           // a balance on the unusual side of its line
  const ChartRow* row = nullptr;  // the chart's row, when the chart placed it
};

struct YearFigures {
  std::array<Cents, 21> acti{};
  std::array<Cents, 33> pasi{};  // slot 10 is the result of the year, the sum of resu
  std::array<Cents, 54> resu{};
  std::vector<Placed> placed;  // every account with a balance, in code order
  Cents group67 = 0;           // sum of the balances of groups 6 and 7
  int accounts67 = 0;          // how many of them have a balance
  Cents account129 = 0;
};
YearFigures place_accounts(const std::vector<Account>& accounts, int year, const OfficeMap& office);

// The checks of one year: assets against equity and liabilities (with the result of the year
// from the profit and loss), the result the balance leaves against the profit and loss result,
// and the file's debits against its credits.
struct Checks {
  Cents assets = 0, equity_liabilities = 0;
  Cents balance_result = 0, pl_result = 0;
  Cents debits = 0, credits = 0;
  bool balanced() const { return assets == equity_liabilities; }
  bool results_agree() const { return balance_result == pl_result; }
  bool squares() const { return debits == credits; }
};
Checks check_year(const YearFigures& y, Cents debits, Cents credits);

// ---- The import of both years --------------------------------------------------------------

struct Source {
  std::string name;  // the file's name as shown (code page 850)
  std::string bytes;
};

// The years' placed accounts speak of the accounts of `files`: an import is moved, never copied.
struct Import {
  Import() = default;
  Import(Import&&) = default;
  Import& operator=(Import&&) = default;
  Import(const Import&) = delete;
  Import& operator=(const Import&) = delete;

  std::array<std::optional<YearFigures>, 2> years;  // current, previous; none: kept as stored
  std::array<Checks, 2> checks;
  std::vector<std::string> refusals;  // why nothing may be stored (code page 850)
  std::vector<TrialBalance> files;    // as read
  std::vector<std::string> names;
  OfficeMap office;
  bool storable() const { return refusals.empty() && (years[0] || years[1]); }
};

// The current year's file (a two-year file fills both years), the previous year's file when
// one is given, and the office's map (empty when there is none).
Import prepare_import(const Source& current, const std::optional<Source>& previous,
                      std::string_view office_map);
// The same with the current year's file already read (the screen reads it first to know
// whether it holds both years).
Import prepare_import(const std::string& current_name, TrialBalance current,
                      const std::optional<Source>& previous, std::string_view office_map);

// The lines of the preview, 78 characters at most, code page 850.
std::vector<std::string> preview_lines(const Import& import, const store::WorkingSet& stored);

// The imported years written into the working set (a year not imported keeps its slots); the
// result of the year is then carried as the profit and loss screen carries it.
void apply_import(const Import& import, store::WorkingSet& ws);

// Amounts in cents as the working set keeps them.
inline double euros(Cents c) {
  return static_cast<double>(c) / 100.0;
}

}  // namespace entry::trial
