#include "store/xbase/locking.h"

#include <ctime>

namespace xbase {
namespace {

enum class Try { Done, Busy, Failed };

// Every attempt but the first is followed by a half-second wait. "Without limit" is decided
// once, from the argument: counting the seconds down must not turn a limited wait that
// reaches 0 into an endless one.
bool retry(double seconds, const KeyWait& wait, const std::function<Try()>& attempt) {
  Try first = attempt();
  if (first != Try::Busy) return first == Try::Done;
  const bool without_limit = seconds == 0;
  while (without_limit || seconds > 0) {
    Try t = attempt();
    if (t != Try::Busy) return t == Try::Done;
    wait(0.5);
    if (!without_limit) seconds -= 0.5;
  }
  return false;
}

}  // namespace

bool sleep_wait(double seconds) {
  timespec ts{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  nanosleep(&ts, nullptr);
  return false;
}

bool reclock(Table& table, double seconds, const KeyWait& wait) {
  return retry(seconds, wait, [&] {
    if (table.eof() || table.recno() == 0) return Try::Failed;
    // A record that cannot be read ends the wait at once instead of being waited for.
    auto locked = table.lock_at(table.recno());
    if (!locked) return Try::Failed;
    return *locked ? Try::Done : Try::Busy;
  });
}

Result<bool> reclock_at(Table& table, std::uint32_t recno, double seconds, const KeyWait& wait) {
  auto first = table.lock_at(recno);
  if (!first || *first) return first;
  // Busy: the record is current, and the wait goes on as reclock()'s.
  return reclock(table, seconds, wait);
}

bool addrec(Table& table, double seconds, const KeyWait& wait) {
  return retry(seconds, wait, [&] {
    auto added = table.append_blank();
    if (!added) return Try::Failed;
    return *added ? Try::Done : Try::Busy;
  });
}

}  // namespace xbase
