#pragma once
// The page generators of the internet file, one per page code ("IMPSO" and the code without
// its trailing blank), and the length of each page's body as its record design fixes it.
// A generator writes exactly its page's fields, in order, whatever the data: a section that
// does not exist writes zeros and blanks in the fields its values would fill.
//
// A page whose length is kNotBuilt cannot be written yet: the file is refused.

#include "output/return/internet_file.h"

namespace output::ret {

inline constexpr int kNotBuilt = -1;

// The rows of a list that sheet `sheet` (1-based) of its page holds, `per_sheet` a sheet:
// [first, last) within the list, and whether rows remain for a later sheet.
struct Window {
  std::size_t first, last;
  bool more;
};
inline Window window(std::size_t size, int sheet, std::size_t per_sheet) {
  const std::size_t first = static_cast<std::size_t>(sheet - 1) * per_sheet;
  const std::size_t end = first + per_sheet;
  return {first < size ? first : size, end < size ? end : size, size > end};
}

// ---- Identification: the company and its regime (identification.cpp) ----------------------

inline constexpr int kPage1Length = 509;
// Whether the payment data hold a bank account (the 20 digits after the IBAN's check digits).
bool has_account(const Company& c);
// The kind of return, from the result to pay or refund and the payment data: "I" to pay
// without direct debit (in cash, or no account given), "U" by direct debit, "N" a result of
// 0, "D" a refund into the account, "R" a refund renounced; " " for a refund without an
// account to pay it into, which cannot be filed.
char return_kind(const Company& c);
void IMPSO1(const Company& c, Sheets& sheets, FieldWriter& w);

// ---- Persons with a role, shareholders, holdings and signatories (persons.cpp) ------------

// Page "2 ", a sheet: five persons of 70 (9 + 1 + 1 + 40 + 17 + 2) = 350; three "P1" rows of
// 273 (15 + 30 + 2 + 5 + 17 + 17 + 187) = 819; totals 17 + 17 + 119 = 153; six "P2" rows of
// 78 (15 + 1 + 1 + 37 + 2 + 17 + 5) = 468; the last two numbers 5 + 5 = 10.
// 350 + 819 + 153 + 468 + 10 = 1800.
inline constexpr int kPage2Length = 1800;
void IMPSO2(const Company& c, Sheets& sheets, FieldWriter& w);

// Page "2A": 490 blanks; eighteen rows of 22 + 68 = 90, 1620; 90 blanks; the certificate's
// signer 21 + 9 = 30; the date 8; three signatories of 18 + 18 + 9 + 8 + 12 = 65, 195.
// 490 + 1620 + 90 + 30 + 8 + 195 = 2433.
inline constexpr int kPage2ALength = 2433;
void IMPSO2A(const Company& c, Sheets& sheets, FieldWriter& w);

// ---- The accounts: balance sheet, profit and loss, changes in equity, distribution of the
// ---- result, limitation of financial expenses (accounts.cpp) ------------------------------

// 50 amounts: 50 x 17 = 850.
inline constexpr int kPage3Length = 850;
void IMPSO3(const Company& c, Sheets& sheets, FieldWriter& w);

// 32 amounts: 32 x 17 = 544.
inline constexpr int kPage4Length = 544;
void IMPSO4(const Company& c, Sheets& sheets, FieldWriter& w);

// 47 amounts: 47 x 17 = 799.
inline constexpr int kPage5Length = 799;
void IMPSO5(const Company& c, Sheets& sheets, FieldWriter& w);

// 27 amounts: 27 x 17 = 459.
inline constexpr int kPage6Length = 459;
void IMPSO6(const Company& c, Sheets& sheets, FieldWriter& w);

// 54 amounts: 54 x 17 = 918.
inline constexpr int kPage7Length = 918;
void IMPSO7(const Company& c, Sheets& sheets, FieldWriter& w);

// 37 amounts: 37 x 17 = 629.
inline constexpr int kPage8Length = 629;
void IMPSO8(const Company& c, Sheets& sheets, FieldWriter& w);

// The two halves of the statement of changes in equity: `half` 1 writes page "10", 2 page "11".
void F_IMPCAMB(const Company& c, int half, FieldWriter& w);

// Page "10": fifteen rows and subtotals of seven amounts (15 x 119 = 1785), five zero blocks
// of 119 (595) and 119 zeros: 1785 + 595 + 119 = 2499.
inline constexpr int kPage10Length = 2499;
void IMPSO10(const Company& c, Sheets& sheets, FieldWriter& w);

// Page "11": rows and subtotals of five amounts (85), 34 zeros more in eleven of them
// (rows 1, 2, 3, 7, 8, 9, 10, 10 again, subtotals 1-3, 7-9, 1-10): 11 x 119 = 1309, and
// four without them (row 4, subtotal 5-6, rows 5 and 6): 4 x 85 = 340; five zero blocks of
// 102 (510) and 119 zeros: 1309 + 340 + 510 + 119 = 2278.
inline constexpr int kPage11Length = 2278;
void IMPSO11(const Company& c, Sheets& sheets, FieldWriter& w);

// 17 amounts (289) and 1071 zeros: 1360.
inline constexpr int kPage2DLength = 1360;
void IMPSO2D(const Company& c, Sheets& sheets, FieldWriter& w);

// The figures of the limitation of financial expenses, from the profit and loss (A_RESU1):
// the operating result (the sum of slots 1-32), the net financial expense E (never below 0),
// the operating profit P that the limit is taken from, and the limit L: 30 % of P when P is
// above 0, and never below E.
struct FinancialExpenses {
  double operating = 0;
  double net_expense = 0;
  double profit = 0;
  double limit = 0;
};
FinancialExpenses financial_expenses(const std::vector<double>& resu);

// 85 zeros; 12 amounts (204); 68 + 153 + 680 zeros (901); E (17); 34 + 34 zeros; E (17);
// 34 + 34 zeros; 5 x 51 zeros (255); two triples of 51:
// 85 + 204 + 901 + 17 + 68 + 17 + 68 + 255 + 102 = 1717.
inline constexpr int kPage20Length = 1717;
void IMPSO20(const Company& c, Sheets& sheets, FieldWriter& w);

}  // namespace output::ret
