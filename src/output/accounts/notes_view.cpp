/*
 * Gives F_VISCUM1, declared in views.h, its definition here.
 */
#include "output/accounts/views.h"

namespace output::accounts {

void F_VISCUM1(shell::Context&, review::Lines&) {}

}  // namespace output::accounts
