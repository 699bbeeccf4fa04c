#include "shell/form.h"

#include <algorithm>

#include "console/keys.h"
#include "shell/context.h"

namespace shell {

namespace key = console::key;

struct Form::Running {
  std::vector<Field> fields;
  int active = -1;
  std::optional<mask::Editor> editor;
  bool ended = false;
  bool leave = false;
  bool pass = false;
  int keys = 0;  // keys the active field received, counting the one being handled
  bool updated = false;
};

void Form::show(Context& ctx, const Field& f, const std::string& text, bool active) const {
  const auto& c = ctx.con.colours();
  ctx.con.say(f.row, f.col, text, active ? c.enhanced : c.unselected);
}

void Form::add(Context& ctx, Field field) {
  show(ctx, field, mask::transform(field.var.get(), field.mask), false);
  pending_.push_back(std::move(field));
}

const Field* Form::active() const {
  if (running_.empty()) return nullptr;
  const Running& r = *running_.back();
  return r.active >= 0 ? &r.fields[r.active] : nullptr;
}

std::string Form::var_name() const {
  const Field* f = active();
  return f ? f->var.name() : std::string();
}

void Form::leave_field() {
  if (!running_.empty()) running_.back()->leave = true;
}

void Form::pass_key() {
  if (!running_.empty()) running_.back()->pass = true;
}

int Form::keys_before() const {
  return running_.empty() ? 0 : std::max(0, running_.back()->keys - 1);
}

void Form::end_read() {
  if (running_.empty()) pending_.clear();
  else running_.back()->ended = true;
}

Form::Exit Form::edit(Context& ctx, Running& run) {
  Field& f = run.fields[run.active];
  auto load = [&] {
    run.editor.emplace(f.var.get(), f.mask);
    show(ctx, f, run.editor->display(), true);
  };
  load();
  run.keys = 0;
  for (;;) {
    mask::Editor& ed = *run.editor;
    ctx.con.move(f.row, f.col + ed.cursor());
    int k = ctx.con.wait_key();
    ++run.keys;

    if (auto h = keys_.find(k); h != keys_.end()) {
      // The handler sees what was typed so far in the variable; afterwards the field shows
      // whatever the handler left there.
      if (ed.changed()) {
        if (auto v = ed.value()) {
          f.var.set(*v);
          run.updated = true;
        }
      }
      Handler handler = h->second;  // the handler may rebind its own key
      handler(ctx);
      if (run.ended) return Exit::Ended;
      if (run.pass) {
        run.pass = false;  // the field takes the key as typed
      } else {
        load();
        if (!run.leave) continue;
      }
    }

    std::optional<Exit> leaving;
    if (run.leave) {
      run.leave = false;
      leaving = Exit::Next;
      k = 0;
    }
    switch (k) {
      case key::kUp: leaving = Exit::Up; break;
      case key::kDown:
      case key::kTab: leaving = Exit::Down; break;
      case key::kEnter: leaving = Exit::Next; break;
      case key::kPageDown:
      case key::kPageUp: leaving = Exit::Write; break;
      case key::kLeft: ed.left(); break;
      case key::kRight: ed.right(); break;
      case key::kHome: ed.home(); break;
      case key::kEnd: ed.end(); break;
      case key::kDelete: ed.del(); break;
      case key::kBackspace: ed.backspace(); break;
      case key::kInsert: ed.toggle_insert(); break;
      case key::kClearToEnd: ed.clear_to_end(); break;
      default:
        if (key::printable(k)) {
          auto typed = ed.type(static_cast<unsigned char>(k));
          // A key the mask does not take (a digit past the field's room, a letter in a
          // number) is refused aloud, never dropped in silence.
          if (typed == mask::Editor::Typed::Refused) ctx.warn();
          // A full text field moves on by itself; a full number stays, so that a digit typed
          // beyond it is refused here instead of becoming the start of the next amount.
          if (typed == mask::Editor::Typed::Full && !confirm && !f.var.get().is_number()) leaving = Exit::Next;
        }
        break;  // Escape and unknown keys do nothing unless bound
    }
    show(ctx, f, run.editor->display(), true);
    if (!leaving) continue;

    auto v = ed.value();
    if (!v) {  // not a value at all (an impossible date): refused where it stands
      ctx.warn();
      continue;
    }
    if (ed.changed()) {
      f.var.set(*v);
      run.updated = true;
    }
    if (f.valid && !f.valid()) {
      load();  // the check may have rewritten the variable; the field stays active
      continue;
    }
    show(ctx, f, mask::transform(f.var.get(), f.mask), false);
    return *leaving;
  }
}

bool Form::read(Context& ctx) {
  Running run;
  run.fields = std::move(pending_);
  pending_.clear();
  running_.push_back(&run);
  const int n = static_cast<int>(run.fields.size());

  auto enterable = [&](int from, int step) {
    for (int p = from; p >= 0 && p < n; p += step)
      if (!run.fields[p].when || run.fields[p].when()) return p;
    return -1;
  };

  int pos = enterable(0, +1);
  while (pos >= 0 && !run.ended) {
    run.active = pos;
    Exit exit = edit(ctx, run);
    // An exit check may end the read too (end_read): then no further field is entered.
    if (exit == Exit::Ended || exit == Exit::Write || run.ended) break;
    int next = -1;
    if (exit == Exit::Up) next = enterable(pos - 1, -1);
    else next = enterable(pos + 1, +1);
    if (next < 0) {
      if (exit == Exit::Next) break;  // the last field left forwards ends the read
      next = enterable(pos, exit == Exit::Up ? +1 : -1);  // stay on the field
    }
    pos = next;
  }

  running_.pop_back();
  updated_ = run.updated;
  return run.updated;
}

}  // namespace shell
