#include "utilities/transfer.h"

#include "shell/kit.h"

namespace utilities {

void transfer_screen(shell::Context& ctx) { shell::not_available(ctx); }

}  // namespace utilities
