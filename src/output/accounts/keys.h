#pragma once
// The figures of the annual accounts as the companies registry keys them: the balance sheet,
// the profit and loss account and the distribution of the result, one amount per key code of
// the current year, in the order of the model. The previous year's code is the current one
// followed by the digit 9. The accounts views and the accounts XML both read these, so that a
// line on paper and its key in the deposit always carry the same figure.

#include <vector>

namespace output::accounts {

struct KeyAmount {
  int code = 0;
  double amount = 0;  // in cents
};

// The previous year's code of a current-year code.
constexpr long long previous_code(long long code) { return code * 10 + 9; }

// The balance sheet from the asset slots (21) and the equity and liability slots (33) of one
// year, from the total of non-current assets (11000) to the total of equity and liabilities
// (30000).
std::vector<KeyAmount> balance_keys(const std::vector<double>& acti, const std::vector<double>& pasi);
// The profit and loss account from the 54 slots of one year, 40100 to 49500.
std::vector<KeyAmount> result_keys(const std::vector<double>& resu);
// The distribution of the result from the distribution slots of one year, 91000 to 91012.
// Every key is given; the XML writes only those above 0.
std::vector<KeyAmount> distribution_keys(const std::vector<double>& dist);

}  // namespace output::accounts
