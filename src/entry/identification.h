#pragma once
// The declaration menu and the identification sequence: the register screen (with the
// creation of a new company and its number), the activities list, the characteristics screen
// and the administrators list.

#include <functional>

#include "shell/context.h"

namespace entry {

// The options of the declaration menu that screens above this layer serve (the other tax
// data, the review of the return and of the accounts); an option without one is not
// available yet.
struct DeclarationScreens {
  std::function<void(shell::Context&)> other_tax_data;  // option [5]
  std::function<void(shell::Context&)> return_review;   // option [8]
  std::function<void(shell::Context&)> accounts_review; // option [9]
};

// The declaration menu of the open company (MNUMERO 999: a new company is created first).
void F_SOCENTRA(shell::Context& ctx, const DeclarationScreens& screens = {});
// The company line on row 1: the open company's number and name.
void company_line(shell::Context& ctx);
// Positions the register on the open company's record before its status codes are read; a
// read that fails is told and offered again, never taken for another record's codes.
void go_to_register(shell::Context& ctx);
// The identification sequence (option 1).
void ENTRACAR(shell::Context& ctx);
// The register screen; false when abandoned (for a new company: nothing was created).
bool F_DATOS1(shell::Context& ctx, bool new_company);
// The characteristics screen, section "I3"; false when abandoned.
bool F_DATOS3(shell::Context& ctx);

// The company number a new company takes: `typed`, or for 999 the highest existing plus one,
// as the register table holds them (deleted companies' numbers are free). Empty with the error
// text when it cannot be had (it exists, or it is too high), or with the failure when the
// register cannot be read.
struct NumberChoice {
  int number = 0;
  std::string error;
  xbase::Status failure;
};
NumberChoice choose_number(xbase::Table& register_table, int typed);

// The reduced-rate class from the characteristics flags (positions 4, 7, 47, 53 of "I3").
std::string reduced_rate_class(char flag4, char flag7, char flag16, char flag22);

}  // namespace entry
