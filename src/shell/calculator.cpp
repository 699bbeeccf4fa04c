#include "shell/calculator.h"

#include "console/keys.h"
#include "core/cp850.h"
#include "shell/kit.h"
#include "shell/mask.h"
#include "core/money.h"

namespace shell {

namespace key = console::key;

namespace {

// Results outside these limits are errors.
constexpr double kHighest = 99999999.99;
constexpr double kLowest = -9999999.99;

bool out_of_limits(double v) { return v > kHighest || v < kLowest; }

// One step of ordinary arithmetic on two numbers of two decimals, before any rounding.
double exact(double total, char op, double operand) {
  switch (op) {
    case '+': return total + operand;
    case '-': return total - operand;
    case '*': return total * operand;
    case '/': return money::divide(total, operand);
    default: return operand;
  }
}

// The same step rounded to two decimals.
double apply(double total, char op, double operand) { return money::cents(exact(total, op, operand)); }

bool ends_with_result(int k) { return k == key::kEnter || k == key::kPageDown || k == key::kPageUp; }

void close_window(Context& ctx) {
  F_CIERCUAD(ctx);
  ctx.restore_confirm();
  bind_data_keys(ctx);
}

}  // namespace

void bind_data_keys(Context& ctx) {
  ctx.form.bind(key::kEscape, F_ESCAPE);
  ctx.form.bind('+', F_CALCULA);
  ctx.form.bind('/', F_CALCEUR);
}

void F_CALCULA(Context& ctx) {
  const Field* field = ctx.form.active();
  if (!field || !field->var.is_number()) return;
  ctx.form.unbind('+');
  const Var target = field->var;
  double MOPERANDO = target.get().number();
  char MOPERADOR = '+';
  double MTOTAL_CAL = 0;

  F_ABRECUAD(ctx, 13, 0, 24, 18, "");
  ctx.colour(kTitleColour);
  ctx.con.say(14, 3, " CALCULADORA ");
  ctx.con.clear(22, 1, 22, 17);
  ctx.con.say(18, 1, text::cp850("═════════════════"));
  ctx.con.say(19, 2, "[%] [/] [*] [-]");
  ctx.con.say(20, 2, "[7] [8] [9]");
  ctx.con.say(21, 2, "[4] [5] [6] [+]");
  ctx.con.say(22, 2, "[1] [2] [3]");
  ctx.con.say(23, 2, "[  0  ] [.] [=]");
  ctx.colour(kNormalColour);

  ctx.form.confirm = true;
  for (int k : {key::kEscape, int{'+'}, int{'-'}, int{'*'}, int{'/'}, int{'%'}}) ctx.form.bind(k, F_SETVALID);

  auto error = [&] {
    ctx.warn();
    ctx.con.say(16, 17, "E");
    MTOTAL_CAL = MOPERANDO = 0;
    MOPERADOR = '+';
  };
  for (;;) {
    ctx.con.say(16, 2, mask::transform(MTOTAL_CAL, "999,999,999.99"));
    ctx.con.say(16, 16, std::string(1, MOPERADOR));
    ctx.M_ULTIMA_T = 0;
    F_GET(ctx, 17, 2, Var("MOPERANDO", MOPERANDO), "999,999,999.99");
    ctx.form.read(ctx);
    ctx.con.clear(16, 17, 16, 17);
    const int k = ctx.M_ULTIMA_T ? ctx.M_ULTIMA_T : ctx.con.last_key();

    if (k == key::kEscape) break;
    if (MOPERADOR == '/' && MOPERANDO == 0) {
      error();
      continue;
    }
    if (k == '%') {
      if (MOPERADOR == '%') {
        MTOTAL_CAL = 0;
        MOPERADOR = '+';
      }
      // One rounding, of the percentage itself: 24.99 * 0.50 % is 0.12495, that is 0.12.
      MOPERANDO = money::cents(exact(MTOTAL_CAL, MOPERADOR, MOPERANDO) / 100);
      if (MOPERADOR != '*') MTOTAL_CAL = 0;
      MOPERADOR = '%';
      continue;
    }
    const bool is_operator = k == '+' || k == '-' || k == '*' || k == '/';
    if (!is_operator && !ends_with_result(k)) continue;  // any other key changes nothing
    if (MOPERADOR == '%') {
      if (k == '+' || k == '-') {
        MOPERANDO = apply(MTOTAL_CAL, static_cast<char>(k), MOPERANDO);
        MTOTAL_CAL = 0;
        MOPERADOR = '+';
        continue;
      }
      MTOTAL_CAL = 0;
      MOPERADOR = '+';
    }
    MTOTAL_CAL = apply(MTOTAL_CAL, MOPERADOR, MOPERANDO);
    MOPERANDO = 0;
    MOPERADOR = is_operator ? static_cast<char>(k) : '+';
    if (out_of_limits(MTOTAL_CAL)) {
      error();
      continue;
    }
    if (ends_with_result(k)) {
      target.set(MTOTAL_CAL);
      break;
    }
  }
  close_window(ctx);
  for (int k : {int{'-'}, int{'*'}, int{'%'}}) ctx.form.unbind(k);
}

void F_CALCEUR(Context& ctx) {
  const Field* field = ctx.form.active();
  if (!field || !field->var.is_number()) return;
  ctx.form.unbind('/');
  ctx.form.unbind('+');
  const Var target = field->var;
  double MOPERANDO = target.get().number();
  double MTOTAL_CAL = 0;

  F_ABRECUAD(ctx, 15, 0, 24, 18, "");
  ctx.colour(kTitleColour);
  ctx.con.say(16, 4, " CONVERSOR ");
  ctx.con.say(18, 3, "Ptas -> Euros");
  ctx.con.clear(22, 1, 22, 17);
  ctx.colour(kNormalColour);

  ctx.form.confirm = true;
  ctx.form.bind(key::kEscape, F_SETVALID);
  for (;;) {
    ctx.M_ULTIMA_T = 0;
    F_GET(ctx, 20, 2, Var("MOPERANDO", MOPERANDO), "999,999,999,999");
    ctx.form.read(ctx);
    const int k = ctx.M_ULTIMA_T ? ctx.M_ULTIMA_T : ctx.con.last_key();
    if (k == key::kEscape) break;
    MTOTAL_CAL = money::cents(MOPERANDO / kPesetasPerEuro);
    MOPERANDO = 0;
    if (out_of_limits(MTOTAL_CAL)) {
      ctx.warn();
      ctx.con.say(20, 17, "E");
      MTOTAL_CAL = MOPERANDO = 0;
      continue;
    }
    if (ends_with_result(k)) {
      target.set(MTOTAL_CAL);
      break;
    }
  }
  close_window(ctx);
}

}  // namespace shell
