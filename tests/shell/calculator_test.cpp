/*
 * Tests the calculator and converter that the data-screen key bindings open from an amount field.
 * Each test builds a DataScreen, queues typed text and keys, then calls read(), which consumes
 * them in order. The tests then check the field's final value, the key bindings left on the form
 * and, when screens are recorded, the window text.
 */
#include "shell/calculator.h"

#include <gtest/gtest.h>

#include "shell/screen_fixture.h"
#include "shell/kit.h"

namespace {

using shell::F_GET;
using shell::Var;
using testing_screen::Screen;
namespace key = console::key;

// A data screen with one amount field and one text field, its keys bound as data screens do.
struct DataScreen : Screen {
  double amount = 1000;
  std::string name = "ALFA";
  // bind_data_keys runs before any field is added, so the fields placed in read() get the
  // data-screen bindings.
  DataScreen() { shell::bind_data_keys(ctx); }
  // Reads the form with the keys given; true when it ended normally.
  void read() {
    F_GET(ctx, 5, 10, Var("MIMPORTE", amount), "99,999,999.99");
    F_GET(ctx, 6, 10, Var("MNOMBRE", name), "!!!!");
    // Each call adds both fields again and reads them; every test here builds a fresh DataScreen.
    ctx.form.read(ctx);
  }
};

// In each case '+' opens the calculator with the field's value as the first operand, the keys
// after it are worked as calculator input, and the two Enters after them end the form read.
TEST(Calculator, TableOfCalculations) {
  struct Case { double start; const char* keys; double result; const char* why; };
  // Worked rows: 10/3 rounds to 3.33 before the product, so *3 gives 9.99 and not 10. In the last
  // row, 9999999*9 is 89,999,991, still under the 99,999,999.99 ceiling.
  const Case cases[] = {
      {1000, "++250\r", 1250, "1,000.00 + 250"},
      {0, "+200*15%+\r", 230, "15 % added to 200"},
      {0, "+200*15%\r", 30, "the percentage alone"},
      {0, "+24.99*0.5%\r", 0.12, "24.99 * 0.50 / 100 = 0.12495, rounded once: 0.12"},
      {0, "+10/4\r", 2.5, "division"},
      {0, "+10-12.5\r", -2.5, "a negative result"},
      {0, "+10/3*3\r", 9.99, "each step rounded to cents"},
      {0, "+10/0\r5\r", 5, "division by zero is an error and starts again from 0"},
      {0, "+100000000\r7\r", 7, "above 99,999,999.99 is an error"},
      {0, "+9999999*9\r1\r", 1, "below the limits after a product"},
  };
  for (const Case& c : cases) {
    // A fresh screen per case, so no binding or pending operand carries over from the case before.
    DataScreen s;
    s.amount = c.start;
    s.type(c.keys).keys({key::kEnter, key::kEnter});
    s.read();
    EXPECT_EQ(s.amount, c.result) << c.why;
    // After the calculator closes, the form's own bindings must still be there, and the operator
    // keys used inside the window must not have been left bound on the form.
    EXPECT_TRUE(s.ctx.form.bound('+') && s.ctx.form.bound('/') && s.ctx.form.bound(key::kEscape)) << c.why;
    EXPECT_FALSE(s.ctx.form.bound('-') || s.ctx.form.bound('*') || s.ctx.form.bound('%')) << c.why;
  }
}

TEST(Calculator, ShowsItsWindowAndTheErrorMark) {
  DataScreen s;
  s.term.record_screens(true);
  // The total passes the ceiling, so Enter gives the error. Escape then closes the window without
  // writing, and the two Enters end the form.
  s.type("+100000000\r").keys({key::kEscape, key::kEnter, key::kEnter});
  s.read();
  const auto& screens = s.term.screens();
  // Index 11 is read below, so at least twelve screens must have been recorded.
  ASSERT_GE(screens.size(), 12u);
  const std::string& first = screens[1];
  EXPECT_NE(first.find("CALCULADORA"), std::string::npos);
  EXPECT_NE(first.find("[%] [/] [*] [-]"), std::string::npos);
  EXPECT_NE(first.find("[  0  ] [.] [=]"), std::string::npos);
  EXPECT_NE(first.find("    1,000.00"), std::string::npos) << "the field's value is the first operand";
  // After Enter on 100,000,000: the error mark beside the total, which starts again from 0.
  const std::string& error = screens[11];
  EXPECT_NE(error.find("0.00+E"), std::string::npos) << error;
  // The overflow is the only thing that rings.
  EXPECT_EQ(s.term.bells(), 1);
  EXPECT_EQ(s.amount, 1000) << "Escape leaves the field as it was";
  EXPECT_EQ(s.row(14).find("CALCULADORA"), std::string::npos) << "the window is closed";
}

TEST(Calculator, NothingInATextFieldAndEscapeKeepsTheField) {
  DataScreen s;
  // Down moves to the text field; '+' there must neither change the field nor open a window.
  s.keys({key::kDown}).type("+").keys({key::kEnter});
  s.read();
  EXPECT_EQ(s.name, "ALFA") << "+ in a text field does nothing";
  EXPECT_TRUE(s.ctx.A_VENTANA.empty());
}

TEST(Calculator, AKeyThatIsNoOperatorLeavesNothingPending) {
  DataScreen s;
  s.amount = 0;
  // Down is no operator. The calculation with 5 must not stay pending, so the second '+' starts
  // again from the field's 5 and adds 3, giving 8.
  s.type("+5").keys({key::kDown}).type("+3").keys({key::kEnter, key::kEnter, key::kEnter});
  s.read();
  EXPECT_EQ(s.amount, 8);
}

TEST(Converter, PesetasToEuros) {
  struct Case { const char* keys; double result; };
  // The first row turns 166386 into 1000, so the others follow dividing by 166.386 and rounding to
  // cents. 1 gives about 0.006, shown as 0.01; 83 gives about 0.499, shown as 0.50.
  const Case cases[] = {{"/166386\r", 1000}, {"/1\r", 0.01}, {"/83\r", 0.50}, {"/83193\r", 500}};
  for (const Case& c : cases) {
    DataScreen s;
    s.type(c.keys).keys({key::kEnter, key::kEnter});
    s.read();
    EXPECT_EQ(s.amount, c.result) << c.keys;
    EXPECT_TRUE(s.ctx.form.bound('+') && s.ctx.form.bound('/'));
  }
  DataScreen s;
  // Escape in the converter leaves the amount at its starting 1000.
  s.type("/5").keys({key::kEscape, key::kEnter, key::kEnter});
  s.read();
  EXPECT_EQ(s.amount, 1000) << "Escape leaves the field as it was";
  EXPECT_TRUE(s.ctx.form.bound(key::kEscape));
}

TEST(Converter, ShowsItsWindow) {
  DataScreen s;
  s.term.record_screens(true);
  s.type("/").keys({key::kEscape, key::kEnter, key::kEnter});
  s.read();
  EXPECT_NE(s.term.screens()[1].find("CONVERSOR"), std::string::npos);
  EXPECT_NE(s.term.screens()[1].find("Ptas -> Euros"), std::string::npos);
}

}  // namespace
