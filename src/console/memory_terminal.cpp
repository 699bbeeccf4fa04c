/*
 * Test terminal whose read_key consumes a queue of scripted keys from the front. type and keys
 * append and return the terminal for chaining. The -1 queued by end_request sets the end request
 * and reads as no key.
 */
#include "console/memory_terminal.h"

#include "console/console.h"
#include "core/cp850.h"

namespace console {

MemoryTerminal& MemoryTerminal::type(std::string_view utf8) {
  for (char c : text::cp850(utf8)) script_.push_back(static_cast<unsigned char>(c));
  return *this;
}

MemoryTerminal& MemoryTerminal::keys(std::initializer_list<int> codes) {
  script_.insert(script_.end(), codes.begin(), codes.end());
  return *this;
}

void MemoryTerminal::present(const Grid& grid) {
  ++presents_;
  if (recording_) screens_.push_back(grid_text(grid));
}

std::optional<int> MemoryTerminal::read_key(std::optional<int> timeout_ms) {
  if (script_.empty()) {
    // A timed wait on an empty script returns nothing.
    if (timeout_ms) return std::nullopt;
    throw ScriptExhausted();
  }
  int k = script_.front();
  script_.pop_front();
  if (k == kEndRequest) {
    request_end();
    return std::nullopt;
  }
  return k;
}

}  // namespace console
