#include "shell/mask.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/cp850.h"
#include "core/money.h"

namespace shell::mask {
namespace {

// A mask split into its function ("@!") and its template.
struct Parsed {
  bool upper_all = false;
  std::string tmpl;
};

Parsed parse(std::string_view mask) {
  Parsed p;
  if (!mask.empty() && mask[0] == '@') {
    auto space = mask.find(' ');
    std::string_view fn = mask.substr(1, space == std::string_view::npos ? mask.size() - 1 : space - 1);
    p.upper_all = fn.find('!') != std::string_view::npos;
    if (space != std::string_view::npos) p.tmpl = std::string(mask.substr(space + 1));
  } else {
    p.tmpl = std::string(mask);
  }
  return p;
}

bool digit_slot(char c) { return c == '9' || c == '#'; }

struct NumberShape {
  int int_slots = 0, dec_slots = 0;
  std::size_t point = std::string::npos;
};

NumberShape shape_of(const std::string& tmpl) {
  NumberShape s;
  s.point = tmpl.find('.');
  for (std::size_t i = 0; i < tmpl.size(); ++i)
    if (digit_slot(tmpl[i])) (s.point == std::string::npos || i < s.point ? s.int_slots : s.dec_slots)++;
  return s;
}

// The number written into a numeric template: digits right-aligned in the whole part,
// separators only between digits, the minus just before the first digit.
std::string format_number(double v, const std::string& tmpl, bool force_minus = false) {
  NumberShape s = shape_of(tmpl);
  double r = money::round_to(v, s.dec_slots);
  bool negative = (r < 0) || force_minus;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", s.dec_slots, std::fabs(r));
  std::string digits(buf);
  std::string whole = digits.substr(0, digits.find('.'));
  std::string decimals = s.dec_slots ? digits.substr(digits.find('.') + 1) : "";
  if (whole == "0" && s.int_slots == 0) whole.clear();
  std::string out(tmpl.size(), ' ');
  const std::size_t int_end = s.point == std::string::npos ? tmpl.size() : s.point;
  int needed = static_cast<int>(whole.size()) + (negative ? 1 : 0);
  if (needed > s.int_slots) return std::string(tmpl.size(), '*');
  if (s.point != std::string::npos) {
    out[s.point] = '.';
    std::size_t d = 0;
    for (std::size_t i = s.point + 1; i < tmpl.size(); ++i)
      out[i] = digit_slot(tmpl[i]) ? (d < decimals.size() ? decimals[d++] : '0') : tmpl[i];
  }
  // A mask with a thousands separator groups every thousand of a larger amount too
  // ("1,000,000.00" in "99999,999.99") whenever the grouped whole part fits its places;
  // otherwise the digits fill the mask's own places ("12345,678.00").
  const std::string whole_tmpl = tmpl.substr(0, int_end);
  if (whole_tmpl.find(',') != std::string::npos && whole_tmpl.find_first_not_of("9#,") == std::string::npos) {
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
      grouped += whole[i];
    }
    if (negative) grouped = "-" + grouped;
    if (grouped.size() <= whole_tmpl.size()) {
      out.replace(int_end - grouped.size(), grouped.size(), grouped);
      return out;
    }
  }
  // Whole part, right to left.
  int k = static_cast<int>(whole.size()) - 1;
  int first_digit = -1;
  for (int i = static_cast<int>(int_end) - 1; i >= 0; --i) {
    char t = tmpl[i];
    if (digit_slot(t)) {
      if (k >= 0) { out[i] = whole[k--]; first_digit = i; }
    } else if (t == ',') {
      out[i] = k >= 0 ? ',' : ' ';
    } else {
      out[i] = t;
    }
  }
  if (negative) {
    int at = first_digit >= 0 ? first_digit - 1 : static_cast<int>(int_end) - 1;
    while (at >= 0 && !digit_slot(tmpl[at]) && tmpl[at] != ',') --at;
    if (at < 0) return std::string(tmpl.size(), '*');
    out[at] = '-';
  }
  return out;
}

const char* kDateTemplate = "99-99-99";

}  // namespace

std::string transform(const value::Value& v, std::string_view mask) {
  Parsed p = parse(mask);
  switch (v.type()) {
    case value::Type::Number:
      return format_number(v.number(), p.tmpl.empty() ? std::string("9999999999") : p.tmpl);
    case value::Type::Date:
      return v.date().dmy();
    case value::Type::Flag:
      return v.flag() ? "T" : "F";
    case value::Type::Text: break;
  }
  const std::string& s = v.text();
  std::string out = p.tmpl.empty() ? s : text::pad(s, p.tmpl.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    char t = i < p.tmpl.size() ? p.tmpl[i] : 'X';
    if (p.upper_all || t == '!') out[i] = text::upper(out[i]);
  }
  return out;
}

int width(const value::Value& v, std::string_view mask) {
  return static_cast<int>(transform(v, mask).size());
}

Editor::Editor(const value::Value& initial, std::string_view mask)
    : initial_(initial), type_(initial.type()), mask_(mask) {
  Parsed p = parse(mask);
  upper_all_ = p.upper_all;
  switch (type_) {
    case value::Type::Number: {
      template_ = p.tmpl.empty() ? "9999999999" : p.tmpl;
      NumberShape s = shape_of(template_);
      int_slots_ = s.int_slots;
      dec_slots_ = s.dec_slots;
      display_ = transform(initial, template_);
      cursor_ = 0;
      return;
    }
    case value::Type::Date: template_ = kDateTemplate; break;
    case value::Type::Flag: template_ = "L"; break;
    case value::Type::Text: {
      int w = static_cast<int>(p.tmpl.empty() ? initial.text().size() : p.tmpl.size());
      template_ = p.tmpl.empty() ? std::string(w, 'X') : p.tmpl;
      break;
    }
  }
  display_ = transform(initial, type_ == value::Type::Text ? mask : std::string_view());
  display_.resize(template_.size(), ' ');
  cursor_ = next_editable(0, +1);
  if (cursor_ < 0) cursor_ = 0;
}

bool Editor::editable(int pos) const {
  if (pos < 0 || pos >= static_cast<int>(template_.size())) return false;
  char t = template_[pos];
  return t == '9' || t == '#' || t == '!' || t == 'X' || t == 'A' || t == 'N' || t == 'L' || t == 'Y';
}

int Editor::next_editable(int from, int step) const {
  for (int p = from; p >= 0 && p < static_cast<int>(template_.size()); p += step)
    if (editable(p)) return p;
  return -1;
}

bool Editor::accepts(int pos, unsigned char c, unsigned char& stored) const {
  char t = template_[pos];
  bool digit = c >= '0' && c <= '9';
  bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128;
  stored = c;
  switch (t) {
    case '9': if (!digit) return false; break;
    case '#': if (!digit && c != ' ' && c != '+' && c != '-' && c != '.') return false; break;
    case 'A': if (!letter) return false; break;
    case 'N': if (!letter && !digit) return false; break;
    case 'L':
    case 'Y': {
      unsigned char u = static_cast<unsigned char>(text::upper(static_cast<char>(c)));
      if (u == 'T' || u == 'Y' || u == 'S') stored = 'T';
      else if (u == 'F' || u == 'N') stored = 'F';
      else return false;
      return true;
    }
    default: break;
  }
  if (t == '!' || upper_all_) stored = static_cast<unsigned char>(text::upper(static_cast<char>(c)));
  return true;
}

void Editor::show_number() {
  double v = value()->number();
  display_ = format_number(v, template_, negative_ && v == 0);
  if (negative_ && v == 0 && int_digits_.empty() && dec_digits_.empty()) {
    // Only the minus typed yet: show it alone where the first digit will come.
    std::size_t p = template_.find('.');
    int unit = static_cast<int>(p == std::string::npos ? template_.size() : p) - 1;
    display_ = std::string(template_.size(), ' ');
    if (p != std::string::npos) display_[p] = '.';
    if (unit >= 0) display_[unit] = '-';
  }
  std::size_t point = template_.find('.');
  int w = static_cast<int>(template_.size());
  if (!in_decimals_ || point == std::string::npos) {
    cursor_ = point == std::string::npos ? w - 1 : static_cast<int>(point);
  } else {
    cursor_ = std::min(static_cast<int>(point) + 1 + static_cast<int>(dec_digits_.size()), w - 1);
  }
}

Editor::Typed Editor::type(unsigned char c) {
  if (type_ == value::Type::Number) {
    bool digit = c >= '0' && c <= '9';
    if (!digit && c != '.' && c != '-') return Typed::Refused;
    if (!typed_) {
      typed_ = true;
      negative_ = in_decimals_ = false;
      int_digits_.clear();
      dec_digits_.clear();
    }
    if (digit) {
      if (in_decimals_) {
        if (static_cast<int>(dec_digits_.size()) >= dec_slots_) return Typed::Refused;
        dec_digits_ += static_cast<char>(c);
      } else {
        int room = int_slots_ - (negative_ ? 1 : 0);
        if (int_digits_ == "0") int_digits_.clear();
        if (static_cast<int>(int_digits_.size()) >= room) return Typed::Refused;
        int_digits_ += static_cast<char>(c);
      }
    } else if (c == '.') {
      if (dec_slots_ == 0 || in_decimals_) return Typed::Refused;
      in_decimals_ = true;
    } else {  // '-'
      if (!int_digits_.empty() || in_decimals_ || !dec_digits_.empty()) return Typed::Refused;
      negative_ = !negative_;
    }
    show_number();
    bool full = dec_slots_ > 0 ? static_cast<int>(dec_digits_.size()) == dec_slots_
                               : static_cast<int>(int_digits_.size()) == int_slots_ - (negative_ ? 1 : 0);
    return full ? Typed::Full : Typed::Taken;
  }
  if (at_end_ || !editable(cursor_)) return Typed::Refused;
  unsigned char stored;
  if (!accepts(cursor_, c, stored)) return Typed::Refused;
  if (insert_) {
    // Shift the editable characters from the cursor one place to the right.
    int last = next_editable(static_cast<int>(template_.size()) - 1, -1);
    for (int p = last; p > cursor_;) {
      int q = next_editable(p - 1, -1);
      if (q < cursor_) break;
      display_[p] = display_[q];
      p = q;
    }
  }
  display_[cursor_] = static_cast<char>(stored);
  int next = next_editable(cursor_ + 1, +1);
  if (next < 0) {
    at_end_ = true;
    return Typed::Full;
  }
  cursor_ = next;
  return Typed::Taken;
}

void Editor::left() {
  at_end_ = false;
  if (type_ == value::Type::Number) return;
  int p = next_editable(cursor_ - 1, -1);
  if (p >= 0) cursor_ = p;
}

void Editor::right() {
  at_end_ = false;
  if (type_ == value::Type::Number) return;
  int p = next_editable(cursor_ + 1, +1);
  if (p >= 0) cursor_ = p;
}

void Editor::home() {
  at_end_ = false;
  if (type_ == value::Type::Number) return;
  int p = next_editable(0, +1);
  if (p >= 0) cursor_ = p;
}

void Editor::end() {
  at_end_ = false;
  if (type_ == value::Type::Number) return;
  int last_used = -1;
  for (int p = 0; p < static_cast<int>(display_.size()); ++p)
    if (editable(p) && display_[p] != ' ') last_used = p;
  int p = next_editable(last_used + 1, +1);
  if (p < 0) p = next_editable(static_cast<int>(template_.size()) - 1, -1);
  if (p >= 0) cursor_ = p;
}

void Editor::del() {
  at_end_ = false;
  if (type_ == value::Type::Number) {
    typed_ = true;
    negative_ = in_decimals_ = false;
    int_digits_.clear();
    dec_digits_.clear();
    show_number();
    return;
  }
  if (!editable(cursor_)) return;
  int p = cursor_;
  for (int q = next_editable(p + 1, +1); q >= 0; p = q, q = next_editable(q + 1, +1))
    display_[p] = display_[q];
  display_[p] = ' ';
}

void Editor::clear_to_end() {
  at_end_ = false;
  if (type_ == value::Type::Number) {
    del();
    return;
  }
  for (int p = cursor_; p < static_cast<int>(display_.size()); ++p)
    if (editable(p)) display_[p] = ' ';
}

void Editor::backspace() {
  if (type_ == value::Type::Number) {
    if (!typed_) {
      // Take back from the value shown: its digits become the typed ones.
      typed_ = true;
      double v = initial_.number();
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*f", dec_slots_, std::fabs(money::round_to(v, dec_slots_)));
      std::string all(buf);
      int_digits_ = all.substr(0, all.find('.'));
      if (int_digits_ == "0") int_digits_.clear();
      dec_digits_ = dec_slots_ ? all.substr(all.find('.') + 1) : "";
      while (!dec_digits_.empty() && dec_digits_.back() == '0') dec_digits_.pop_back();
      in_decimals_ = !dec_digits_.empty();
      negative_ = v < 0;
    }
    if (!dec_digits_.empty()) dec_digits_.pop_back();
    else if (in_decimals_) in_decimals_ = false;
    else if (!int_digits_.empty()) int_digits_.pop_back();
    else negative_ = false;
    show_number();
    return;
  }
  if (at_end_) {
    at_end_ = false;
    del();
    return;
  }
  int p = next_editable(cursor_ - 1, -1);
  if (p < 0) return;
  cursor_ = p;
  del();
}

std::optional<value::Value> Editor::value() const {
  switch (type_) {
    case value::Type::Number: {
      if (!typed_) {
        return value::Value(money::round_to(initial_.number(), dec_slots_));
      }
      std::string t = (int_digits_.empty() ? "0" : int_digits_) + "." + (dec_digits_.empty() ? "0" : dec_digits_);
      double v = std::strtod(t.c_str(), nullptr);
      return value::Value(negative_ ? -v : v);
    }
    case value::Type::Date: {
      auto d = value::Date::parse_dmy(display_);
      if (!d) return std::nullopt;
      return value::Value(*d);
    }
    case value::Type::Flag: return value::Value(display_ == "T");
    case value::Type::Text: break;
  }
  const std::string& old = initial_.text();
  std::string out = display_;
  if (old.size() > out.size()) out += old.substr(out.size());
  return value::Value(out);
}

bool Editor::changed() const {
  if (type_ == value::Type::Number && !typed_) return false;
  auto v = value();
  return !v || !(*v == initial_);
}

}  // namespace shell::mask
