/*
 * Tests Form: F_GET adds a field at a row and column with a Var and a picture, and read() consumes
 * queued keys to edit the fields. read() returns true when a value changed, the same fact
 * updated() reports. confirm decides whether filling a field moves on by itself. bind() attaches
 * handlers that may change the active field, end the read or run a read of their own. Rejected
 * keys ring a bell, counted by the fixture's terminal.
 */
#include "shell/form.h"

#include <gtest/gtest.h>

#include "shell/screen_fixture.h"
#include "shell/kit.h"

namespace {

using shell::F_GET;
using shell::Var;
using testing_screen::Screen;
namespace key = console::key;

TEST(Form, NegativeAmountTypedWithALeadingMinus) {
  Screen s;
  double amount = 10;
  F_GET(s.ctx, 5, 10, Var("MIMPORTE", amount), "99999,999.99");
  s.type("-250").keys({key::kEnter});
  EXPECT_TRUE(s.ctx.form.read(s.ctx));
  EXPECT_EQ(amount, -250);
  // The field starts at column 10 and is 12 wide; "-250.00" is seven characters right-aligned, so
  // 10 + 5 = 15 spaces come before it.
  EXPECT_EQ(s.row(5), std::string(15, ' ') + "-250.00");
  EXPECT_EQ(s.ctx.form.pending(), 0u);
}

TEST(Form, ADigitPastTheFieldsRoomIsRefusedAloud) {
  // "99999,999.99" has eight places before the point; a leading minus takes one of them, so
  // "-12345678" has room for seven digits: the eighth is refused with the warning and the
  // field keeps -1,234,567.
  Screen s;
  double amount = 0;
  F_GET(s.ctx, 5, 10, Var("MIMPORTE", amount), "99999,999.99");
  s.type("-12345678").keys({key::kEnter});
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(amount, -1234567);
  EXPECT_EQ(s.term.bells(), 1);
  Screen t;
  std::string name = "ABC";
  // Three places: W has no room and rings. The "!" picture shows letters in upper case.
  F_GET(t.ctx, 5, 10, Var("MNOMBRE", name), "!!!");
  t.ctx.form.confirm = true;
  t.type("XYZW").keys({key::kEnter});
  t.ctx.form.read(t.ctx);
  EXPECT_EQ(name, "XYZ");
  EXPECT_EQ(t.term.bells(), 1) << "a key past the end of a text field is refused aloud too";
}

TEST(Form, ConfirmModeDecidesWhetherFillingAFieldLeavesIt) {
  Screen s;
  std::string a = " ", b = " ";
  s.ctx.form.confirm = true;
  F_GET(s.ctx, 5, 1, Var("MA", a), "#");
  F_GET(s.ctx, 6, 1, Var("MB", b), "#");
  // Confirm is on: '1' fills the one-place field, '2' is refused and the cursor stays, and Enter
  // moves to MB.
  s.type("12").keys({key::kEnter}).type("3").keys({key::kEnter});
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(a, "1") << "with confirm on, typing on does not move to the next field";
  EXPECT_EQ(b, "3");

  s.ctx.form.confirm = false;
  F_GET(s.ctx, 5, 1, Var("MA", a), "#");
  F_GET(s.ctx, 6, 1, Var("MB", b), "#");
  // Confirm is off: '4' fills MA and moves on, and '5' fills MB, the last field, which ends the
  // read without Enter.
  s.type("45");
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(a + b, "45") << "with confirm off, filling the last field ends the read";
  EXPECT_EQ(s.term.pending(), 0u);
}

TEST(Form, AFullAmountKeepsTheCursorAndRefusesTheNextDigit) {
  // Two amounts one after the other, confirm mode off. "123.45" fills the decimals of the
  // first; the "6" typed next is refused with the warning instead of starting the second
  // amount, and Enter leaves 123.45 in the first and the second untouched. Then "7" Enter in
  // the second: 7.00.
  Screen s;
  double first = 0, second = 1.5;
  F_GET(s.ctx, 5, 10, Var("MUNO", first), "99999,999.99");
  F_GET(s.ctx, 6, 10, Var("MDOS", second), "99999,999.99");
  s.type("123.456").keys({key::kEnter}).type("7").keys({key::kEnter});
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(first, 123.45);
  EXPECT_EQ(second, 7);
  EXPECT_EQ(s.term.bells(), 1);
  EXPECT_EQ(s.term.pending(), 0u);
  // A whole number filled to its last digit stays too: "999" takes 150, the "9" after it
  // is refused, Enter leaves 150.
  Screen t;
  double percent = 0;
  F_GET(t.ctx, 5, 10, Var("MPORCEN", percent), "999");
  t.type("1509").keys({key::kEnter});
  t.ctx.form.read(t.ctx);
  EXPECT_EQ(percent, 150);
  EXPECT_EQ(t.term.bells(), 1);
  EXPECT_EQ(t.term.pending(), 0u);
}

TEST(Form, MovementKeysAndEntryConditions) {
  Screen s;
  std::string a = "a", b = "b", c = "c";
  int entered_b = 0;
  F_GET(s.ctx, 5, 1, Var("MA", a), "!");
  F_GET(s.ctx, 6, 1, Var("MB", b), "!", [&] { ++entered_b; return false; });
  F_GET(s.ctx, 7, 1, Var("MC", c), "!");
  s.ctx.form.confirm = true;
  // Down skips the field that may not be entered; Down on the last stays; Up goes back.
  s.keys({key::kDown, key::kDown}).type("z").keys({key::kUp}).type("y").keys({key::kPageDown});
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(a + b + c, "YbZ");
  EXPECT_EQ(entered_b, 2);
}

TEST(Form, RefusedExitCheckKeepsTheCursorInTheField) {
  Screen s;
  std::string answer = " ";
  int checks = 0;
  F_GET(s.ctx, 23, 18, Var("MOPCION", answer), "#", {}, [&] {
    ++checks;
    return shell::F_MENU(s.ctx, answer, "123-");
  });
  // Confirm is off, so each digit fills the field and runs the exit check. '5' is not in "123-",
  // so it is refused with one bell; '2' passes on the second check.
  s.type("52");
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(answer, "2");
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(s.term.bells(), 1);
}

TEST(Form, HandlerThatEndsTheReadLeavesItsValue) {
  Screen s;
  double number = 0;
  std::string after = "x";
  for (int k : {int{'+'}, int{'-'}, int{'.'}}) s.ctx.form.bind(k, shell::F_SETMENU);
  F_GET(s.ctx, 23, 30, Var("MNUMERO", number), "999");
  F_GET(s.ctx, 23, 40, Var("MOTRO", after), "!");
  // '+' runs F_SETMENU, which sets the field to 999 and ends the read before MOTRO is reached.
  s.type("12+");
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(number, 999) << "the handler's value, not the typed 12";
  EXPECT_EQ(after, "x");
}

TEST(Form, HandlerSeesTheTypedValueAndMayOpenAReadOfItsOwn) {
  Screen s;
  double amount = 0, inner = 0;
  std::string seen_name;
  double seen_value = -1;
  s.ctx.form.bind('*', [&](shell::Context& ctx) {
    seen_name = ctx.form.var_name();
    seen_value = amount;
    const shell::Field* outer = ctx.form.active();
    F_GET(ctx, 10, 1, Var("MOPERANDO", inner), "999");
    ctx.form.read(ctx);
    EXPECT_EQ(ctx.form.var_name(), "MIMPORTE") << "the outer field is active again";
    outer->var.set(amount * inner);
  });
  F_GET(s.ctx, 5, 1, Var("MIMPORTE", amount), "99999,999.99");
  // The handler's read takes "3" and the first Enter, so 12 * 3 = 36 is written; the last Enter
  // ends the outer read.
  s.type("12*3").keys({key::kEnter, key::kEnter});
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(seen_name, "MIMPORTE");
  EXPECT_EQ(seen_value, 12);
  EXPECT_EQ(amount, 36);
}

TEST(Form, EscapeDoesNothingUnlessBound) {
  Screen s;
  std::string a = "a";
  F_GET(s.ctx, 5, 1, Var("MA", a), "!");
  // An unbound Escape and an unknown key code are both ignored, so 'q' still lands, shown as 'Q'.
  s.keys({key::kEscape, 0x1234}).type("q");
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(a, "Q");
}

TEST(Form, ImpossibleDateIsRefusedWithTheWarning) {
  Screen s;
  value::Date d;
  F_GET(s.ctx, 5, 1, Var("MFECHA", d), "");
  // 31 April is refused with the bell; Home goes back to the start and the valid date is typed
  // over it.
  s.type("310422").keys({key::kHome}).type("300422");
  s.ctx.form.read(s.ctx);
  EXPECT_EQ(d.dmy(), "30-04-22");
  EXPECT_EQ(s.term.bells(), 1);
}

TEST(Form, UpdatedTellsWhetherAValueChanged) {
  Screen s;
  std::string a = "A";
  F_GET(s.ctx, 5, 1, Var("MA", a), "!");
  s.keys({key::kEnter});
  // Enter with no edit leaves the value as it was, so read() returns false.
  EXPECT_FALSE(s.ctx.form.read(s.ctx));
  F_GET(s.ctx, 5, 1, Var("MA", a), "!");
  s.type("b");
  EXPECT_TRUE(s.ctx.form.read(s.ctx));
  EXPECT_TRUE(s.ctx.form.updated());
}

TEST(Form, FieldsShowInTheirColours) {
  Screen s;
  std::string a = "A";
  F_GET(s.ctx, 5, 1, Var("MA", a), "!");
  // Placing a field draws it at once, before any read.
  EXPECT_EQ(s.con.cell(5, 1).attr, console::attr(7, 1)) << "unselected: white on blue";
  s.ctx.form.clear();
  EXPECT_EQ(s.ctx.form.pending(), 0u);
}

}  // namespace
