#pragma once
// The data screens of a declaration. Each screen copies its section into screen arrays, edits
// them in a display pass and, on request, an edit pass, and on acceptance stores the section
// (store::Sections), updates the working set and resets the company's status codes.

#include "shell/context.h"

namespace entry {

// The open company's number and register record, as the company prompt left them.
inline int company(const shell::Context& ctx) { return static_cast<int>(ctx.MNUMERO); }
inline std::uint32_t register_record(const shell::Context& ctx) {
  return static_cast<std::uint32_t>(ctx.MREGISLIS);
}

}  // namespace entry
