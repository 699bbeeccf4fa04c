#pragma once
// The check of a company before its return is filed or its accounts deposited: a table of
// rules, each a plain function of the loaded company, giving findings. An error stops the
// internet file and the deposit; a warning is shown and the user decides whether to go on.
//
// Adding a rule is adding a row to the table in checks.cpp: its code, its kind, the page and
// box of the form it concerns (when there is one) and the function that tells what is wrong,
// in Spanish, with the figures involved.

#include <string>
#include <string_view>
#include <vector>

#include "output/return/company.h"

namespace output::ret {

enum class Severity { Error, Warning };

struct Finding {
  std::string code;      // "BAL1": the rule that found it
  Severity severity = Severity::Error;
  std::string page;      // "4 " when the rule concerns a page of the form; empty when not
  std::string box;       // "00180" when it concerns a box; empty when not
  std::string text;      // code page 850, upper case, with the figures

  bool error() const { return severity == Severity::Error; }
  // One line: "ERROR BAL1 PÁG. 4  [00180] ACTIVO ..." (code page 850).
  std::string line() const;
};

// Every finding of the company, in the order of the rule table; nothing for a clean company.
std::vector<Finding> check_company(const Company& company);

// The findings of the rules that concern the annual accounts (the tax number, the balance
// sheet, the result and its distribution, the lists, the equity, the administrators and the
// address), checked before the deposit.
std::vector<Finding> check_accounts(const Company& company);

// The check before the deposit: the rules of the accounts, then those of the deposit alone
// (notes, management report and certificate missing, nobody who signs, a meeting certified
// with nobody present, and `deposit_xml`, the DEPOSITO.XML already in the company's deposit
// folder, made for another company; empty when there is none).
std::vector<Finding> check_deposit(const Company& company, std::string_view deposit_xml = {});

// Whether any finding is an error.
bool has_errors(const std::vector<Finding>& findings);

// An amount as the findings write it: thousands with ".", decimals with ",", a leading "-"
// when negative ("125.300,00", "-10,00"); rounded to cents first.
std::string spanish_amount(double x);

// Whether `iban` is a Spanish account number: "ES", two check digits and 20 digits, blanks
// ignored, whose check digits are right (the number read with the country moved to its end,
// letters as 10 to 35, leaves 1 divided by 97).
bool valid_iban(std::string_view iban);

}  // namespace output::ret
