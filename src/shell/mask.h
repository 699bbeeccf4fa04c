#pragma once
// Edit masks: how a value is shown through a mask, and the edit buffer of a field.
//
// Masks in use: "9" runs (digits; on a number its width), "9,999", amounts such as
// "99,999,999.99" (comma thousands separator, point decimal point, a leading minus may be
// typed), "999,999,999,999", rates such as "999.99" and "999.9999", "#" runs (digits, blanks and
// signs), "!" runs (any character, upper case), "@!" (the whole field in upper case, its width
// the variable's) and no mask on a date ("dd-mm-yy").

#include <optional>
#include <string>
#include <string_view>

#include "core/value.h"

namespace shell::mask {

// The value shown through the mask (code page 850). A number too wide for its mask shows
// asterisks; a text is cut or padded to the mask's width (or kept at its own width for "@!"
// and no mask).
std::string transform(const value::Value& v, std::string_view mask);

// The width a field with this mask and this value takes on the screen.
int width(const value::Value& v, std::string_view mask);

// The edit buffer of one field while the cursor is in it.
//
// Numbers are typed as on a calculator: the first digit, point or minus clears the field, the
// digits typed fill the whole part (shown right-aligned with its separators) until a point
// moves on to the decimals; Backspace takes back the last character typed, Delete clears the
// field. Texts and dates are edited in place, overwriting (Insert switches to inserting).
class Editor {
 public:
  enum class Typed { Refused, Taken, Full };

  Editor(const value::Value& initial, std::string_view mask);

  const std::string& display() const { return display_; }
  int cursor() const { return cursor_; }  // offset inside the field
  int width() const { return static_cast<int>(display_.size()); }

  // One printable character (code page 850). Full: it filled the field's last position.
  Typed type(unsigned char c);
  void left();
  void right();
  void home();
  void end();
  void backspace();
  void del();
  void clear_to_end();
  void toggle_insert() { insert_ = !insert_; }
  bool insert_mode() const { return insert_; }

  // The value the buffer holds, or nothing when it is no valid value (an impossible date).
  std::optional<value::Value> value() const;
  // Whether the buffer now holds another value than the one it was loaded with.
  bool changed() const;

 private:
  void show_number();
  void show_text_cursor();
  bool editable(int pos) const;
  bool accepts(int pos, unsigned char c, unsigned char& stored) const;
  int next_editable(int from, int step) const;

  value::Value initial_;
  value::Type type_;
  std::string mask_;
  std::string template_;  // one mask character a position (texts and dates)
  bool upper_all_ = false;
  std::string display_;
  int cursor_ = 0;
  bool insert_ = false;
  bool at_end_ = false;  // the last position was typed; more typing is refused

  // Numbers.
  int int_slots_ = 0, dec_slots_ = 0;
  bool typed_ = false, negative_ = false, in_decimals_ = false;
  std::string int_digits_, dec_digits_;
};

}  // namespace shell::mask
