#pragma once
// A terminal for tests: keys come from a script, nothing is drawn (the console's grid is the
// screen), bells are counted. A wait for ever that finds the script exhausted throws
// ScriptExhausted, so a test fails instead of hanging; a timed wait simply times out.

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>
#include <string_view>

#include "console/terminal.h"

namespace console {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out while the program waited for a key") {}
};

class MemoryTerminal : public Terminal {
 public:
  // Queues the characters of a UTF-8 text as keys (converted to code page 850).
  MemoryTerminal& type(std::string_view utf8);
  // Queues key codes.
  MemoryTerminal& keys(std::initializer_list<int> codes);
  MemoryTerminal& key(int code) { return keys({code}); }
  // At this point of the script the program is asked to end, as a hang-up or a termination
  // signal would ask it.
  MemoryTerminal& end_request() { return keys({kEndRequest}); }

  std::size_t pending() const { return script_.size(); }
  int bells() const { return bells_; }
  void set_colour(bool on) { colour_ = on; }
  int presents() const { return presents_; }

  // Keeps the screen as it stood at every wait for a key (its text, as UTF-8).
  void record_screens(bool on) { recording_ = on; }
  const std::vector<std::string>& screens() const { return screens_; }

  void present(const Grid& grid) override;
  std::optional<int> read_key(std::optional<int> timeout_ms) override;
  // Scripted keys stand for keys typed later, never for type-ahead: nothing to empty.
  void flush_input() override {}
  void bell() override { ++bells_; }
  bool has_colour() const override { return colour_; }

 private:
  static constexpr int kEndRequest = -1;
  std::deque<int> script_;
  int bells_ = 0;
  int presents_ = 0;
  bool colour_ = true;
  bool recording_ = false;
  std::vector<std::string> screens_;
};

}  // namespace console
