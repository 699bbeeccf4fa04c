/*
 * Gives VISCUC, declared in views.h, its definition here.
 */
#include "output/accounts/views.h"

namespace output::accounts {

void VISCUC(shell::Context&, review::Lines&, char) {}

}  // namespace output::accounts
