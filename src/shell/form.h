#pragma once
// The form engine: edit fields collected in a pending list and edited together by one read,
// with entry conditions, exit checks, keys bound to handlers while a read runs, and confirm
// mode. Reads nest: a handler may open a window with a read of its own (the calculator does).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/mask.h"
#include "shell/var.h"

namespace shell {

struct Context;

// A key handler. It finds the key that called it in the console's last key and the variable
// being edited through Form::var_name() and Form::active().
using Handler = std::function<void(Context&)>;

struct Field {
  int row = 0, col = 0;
  Var var;
  std::string mask;
  std::function<bool()> when;   // entry condition; empty: always entered
  std::function<bool()> valid;  // exit check; empty: always passes
};

class Form {
 public:
  // Adds a field to the pending list and shows its value.
  void add(Context& ctx, Field field);
  // Discards the pending list without reading it (the display pass of data screens).
  void clear() { pending_.clear(); }
  std::size_t pending() const { return pending_.size(); }

  // Edits the pending fields in order; the pending list is empty afterwards. Returns whether
  // any field was changed.
  bool read(Context& ctx);
  // From a key handler: ends the innermost running read at once; the current field's exit check
  // is not run and the variable keeps what the handler gave it. Outside a read it discards the
  // pending list.
  void end_read();
  // From a key handler: leaves the current field as Enter would (its exit check runs), so that
  // a key the handler took over still moves on.
  void leave_field();
  // From a key handler: the field takes the key as if it were not bound (a character is typed).
  void pass_key();
  // From a key handler: how many keys the current field received before the one being handled
  // since the cursor came into it.
  int keys_before() const;
  // Whether any field was changed during the last read.
  bool updated() const { return updated_; }
  // The field being edited by the innermost running read, and its variable's name.
  const Field* active() const;
  std::string var_name() const;

  void bind(int key, Handler handler) { keys_[key] = std::move(handler); }
  void unbind(int key) { keys_.erase(key); }
  bool bound(int key) const { return keys_.count(key) != 0; }

  // Confirm mode: when on, a field is left only with Enter or a movement key; when off, typing
  // the last position of a text or date moves on, and filling the last field ends the read.
  // A number is always left with Enter or a movement key: a digit beyond it is refused.
  bool confirm = false;

 private:
  struct Running;
  enum class Exit { Up, Down, Next, Write, Ended };
  Exit edit(Context& ctx, Running& run);
  void show(Context& ctx, const Field& f, const std::string& text, bool active) const;

  std::vector<Field> pending_;
  std::vector<Running*> running_;
  std::map<int, Handler> keys_;
  bool updated_ = false;
};

}  // namespace shell
