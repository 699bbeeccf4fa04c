#pragma once
// The transfer from the previous year, option 4 of the maintenance menu.

#include "shell/context.h"

namespace utilities {

// The transfer's screen: the previous edition's folder asked, checked and confirmed, then every
// declaration of the working folder replaced by the previous edition's rolled one year on.
void transfer_screen(shell::Context& ctx);

}  // namespace utilities
