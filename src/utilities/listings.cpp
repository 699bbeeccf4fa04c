#include "utilities/listings.h"

#include "shell/kit.h"

namespace utilities {

void ENTRALIS(shell::Context& ctx) { shell::not_available(ctx); }

}  // namespace utilities
