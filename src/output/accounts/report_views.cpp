/*
 * Gives VISCUI and VISCUR, declared in views.h, their definitions here.
 */
#include "output/accounts/views.h"

namespace output::accounts {

void VISCUI(shell::Context&, review::Lines&) {}
void VISCUR(shell::Context&, review::Lines&) {}

}  // namespace output::accounts
