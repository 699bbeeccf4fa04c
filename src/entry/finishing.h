#pragma once
// Finishing the declaration (option [7] of the declaration menu): the summary of the liquidated
// return, the marks of the return as finished and printed, the final payment data (section
// "BA"), the summary of the annual accounts and their marks.
//
// Section "BA" of CARAC, one record a company (positions 1-based): 1-2 the IBAN check digits
// (the full IBAN is "ES" and positions 1 to 22), 3-22 the Spanish account number in five groups
// of four digits, 23-35 the receipt number of the return a complementary return replaces, 36
// "+" for payment in cash, 37 "+" when the company renounces the refund. A record whose 37
// positions are blank is not kept.

#include <array>
#include <string>
#include <string_view>

#include "entry/entry.h"
#include "store/sections.h"

namespace entry {

// ---- The payment data --------------------------------------------------------------------

inline constexpr std::size_t kPaymentWidth = 37;

struct PaymentData {
  std::string check = "  ";                // IBAN check digits
  std::array<std::string, 5> groups = {"    ", "    ", "    ", "    ", "    "};  // the account
  std::string receipt = std::string(13, ' ');  // previous receipt number
  std::string cash = " ";                   // "+" payment in cash
  std::string renounce = " ";               // "+" the refund is renounced

  // From the stored text (shorter texts read as blanks), and back to the 37 positions.
  static PaymentData from_text(std::string_view stored);
  std::string text() const;
  // The check digits and the 20 account digits, 22 characters.
  std::string iban() const;
};

// The control digits of a Spanish account: the first from "00", the entity and the office, the
// second from the ten-digit number, each with the weights 1,2,4,8,5,10,9,7,3,6.
char account_control_digit(std::string_view ten_digits);
// Empty when the IBAN check digits and the account (22 characters: 2 check digits, then
// entity, office, control digits and number) are right or all blank; otherwise the message the
// screen shows (code page 850). A partly filled account is wrong.
std::string iban_error(std::string_view check_digits_and_account);

// The rows of the final data screen's optional lines; 0 for a line not shown. The lines follow
// one another two rows apart from row 13: cash payment when either result is to pay, the
// refund renounce when either is to refund, the previous receipt for a complementary return.
struct FinalRows {
  int cash = 0;
  int renounce = 0;
  int complementary = 0;
};
FinalRows final_rows(double result1, double result2, bool complementary);

// ---- The summaries -----------------------------------------------------------------------

// The stored liquidation figures the return summary shows (a missing section gives zeros).
struct ReturnSummary {
  double accounting_result = 0;  // "A1" value 1
  double taxable_base = 0;       // "L1" value 1
  double rate = 0;               // "L1" value 7
  double gross_quota = 0;        // "L1" value 20
  double net_quota = 0;          // "L4" value 1
  double l4_25 = 0;              // "L4" value 25
  double l7_sum = 0;             // "L7" values 3 to 10 and 13 to 20
  std::array<double, 20> l5{};   // "L5" values 1 to 20 (value n is element n - 1)
  double result(int n) const { return l5[n == 1 ? 18 : 19]; }  // the two results
};
ReturnSummary read_return_summary(store::Sections& sections, int company);

// The rate as the liquidation applied it, five characters right-aligned: "   25", or "15/20"
// when the reduced-rate class "5" split the base at 300,000.00 (prorated to the `days` of the
// period) and the base went beyond it. The cooperatives' and the imputation rates are never
// split.
std::string applied_rate(const ReturnSummary& s, const store::WorkingSet& ws, int days);

// ---- The screens -------------------------------------------------------------------------

// The finishing sequence of the open company.
void ACABAR(shell::Context& ctx);
// The final data screen: section "BA" edited and stored. Always true.
bool F_PREPABAN(shell::Context& ctx);

}  // namespace entry
