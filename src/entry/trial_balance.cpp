#include "entry/trial_balance.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <type_traits>

#include "core/cp850.h"
#include "entry/pgc_table.h"
#include "entry/profit_loss.h"

namespace entry::trial {

namespace {

constexpr int kSlots[3] = {21, 33, 54};

int part_index(char part) {
  return part == 'A' ? 0 : part == 'P' ? 1 : part == 'R' ? 2 : -1;
}

std::vector<std::string_view> split_lines(std::string_view s) {
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')) + 1);
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t end = s.find('\n', start);
    if (end == std::string_view::npos) end = s.size();
    std::string_view line = s.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = line.find('\t', start);
    out.push_back(
        line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

// Where the run of ASCII bytes from `i` ends, eight bytes at a time.
std::size_t ascii_run(std::string_view s, std::size_t i) {
  for (std::uint64_t w; i + 8 <= s.size(); i += 8) {
    std::memcpy(&w, s.data() + i, 8);
    if (w & 0x8080808080808080ULL) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Upper case without accents, for recognising the words of a header or a total line.
std::string plain_upper(std::string_view cp850_text) {
  std::string out;
  out.reserve(cp850_text.size());
  for (char c : cp850_text) {
    switch (static_cast<unsigned char>(c)) {
      case 0xA0:
      case 0xB5:
        out += 'A';
        break;  // á Á
      case 0x82:
      case 0x90:
        out += 'E';
        break;  // é É
      case 0xA1:
      case 0xD6:
        out += 'I';
        break;  // í Í
      case 0xA2:
      case 0xE0:
        out += 'O';
        break;  // ó Ó
      case 0xA3:
      case 0xE9:
      case 0x81:
      case 0x9A:
        out += 'U';
        break;  // ú Ú ü Ü
      case 0xA4:
      case 0xA5:
        out += 'N';
        break;  // ñ Ñ
      default:
        out += text::upper(c);
    }
  }
  return out;
}

}  // namespace

// ---- The chart's table ---------------------------------------------------------------------

std::string slot_name(Slot s) {
  return s ? std::string(1, s.part) + std::to_string(s.number) : std::string();
}

Slot parse_slot(std::string_view t) {
  t = text::trim(t);
  if (t.size() < 2) return {};
  const char part = text::upper(t[0]);
  const int index = part_index(part);
  if (index < 0 || !all_digits(t.substr(1)) || t.size() > 3) return {};
  const int n = std::stoi(std::string(t.substr(1)));
  if (n < 1 || n > kSlots[index]) return {};
  if (part == 'P' && n == 10) return {};  // the result of the year comes from the profit and loss
  return {part, n};
}

const std::string& slot_label(Slot s) {
  static const std::map<std::string, std::string> labels = [] {
    std::map<std::string, std::string> m;
    for (std::string_view line : split_lines(pgc::kSlotsTsv)) {
      if (line.empty() || line[0] == '#') continue;
      auto f = split_tabs(line);
      if (f.size() >= 2) m[std::string(f[0])] = text::cp850(f[1]);
    }
    return m;
  }();
  static const std::string none;
  auto it = labels.find(slot_name(s));
  return it == labels.end() ? none : it->second;
}

std::vector<ChartRow> parse_chart(std::string_view tsv, std::vector<std::string>* errors) {
  static const std::map<std::string_view, Side> sides = {{"deudor", Side::Debit},
                                                         {"acreedor", Side::Credit},
                                                         {"ambos", Side::Either},
                                                         {"si-deudor", Side::OnlyDebit},
                                                         {"si-acreedor", Side::OnlyCredit}};
  std::vector<ChartRow> rows;
  int number = 0;
  for (std::string_view line : split_lines(tsv)) {
    ++number;
    if (line.empty() || line[0] == '#' || line.rfind("cuenta\t", 0) == 0) continue;
    auto f = split_tabs(line);
    ChartRow row;
    auto side = f.size() >= 3 ? sides.find(f[1]) : sides.end();
    if (f.size() >= 3) row.slot = parse_slot(f[2]);
    if (f.size() < 3 || !all_digits(f[0]) || side == sides.end() || !row.slot) {
      if (errors) errors->push_back("línea " + std::to_string(number) + ": " + std::string(line));
      continue;
    }
    row.prefix = std::string(f[0]);
    row.side = side->second;
    if (f.size() >= 4) row.note = text::cp850(f[3]);
    rows.push_back(std::move(row));
  }
  return rows;
}

const std::vector<ChartRow>& chart() {
  static const std::vector<ChartRow> rows = parse_chart(pgc::kAccountsTsv);
  return rows;
}

// ---- Reading the trial balance -------------------------------------------------------------

Encoding detect_encoding(std::string_view bytes) {
  bool high = false;
  bool valid_utf8 = true;
  for (std::size_t i = ascii_run(bytes, 0); i < bytes.size(); i = ascii_run(bytes, i)) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    high = true;
    const int n = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    bool ok = n > 0 && c != 0xC0 && c != 0xC1 && i + n < bytes.size();
    for (int k = 1; ok && k <= n; ++k)
      ok = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
    if (!ok) {
      valid_utf8 = false;
      break;
    }
    i += n + 1;
  }
  if (!high) return Encoding::Ascii;
  if (valid_utf8) return Encoding::Utf8;
  // The Spanish letters and signs in either code page: the one that makes more of the high
  // bytes into them is the file's.
  static const auto letters = [](std::initializer_list<unsigned char> bytes) {
    std::array<bool, 256> t{};
    for (unsigned char c : bytes) t[c] = true;
    return t;
  };
  static const std::array<bool, 256> windows =
      letters({0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xC1, 0xC9, 0xCD, 0xD3,
               0xDA, 0xFC, 0xDC, 0xAA, 0xBA, 0xE7, 0xC7, 0x80, 0xBF, 0xA1});
  static const std::array<bool, 256> dos =
      letters({0xA0, 0x82, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xB5, 0x90, 0xD6, 0xE0,
               0xE9, 0x81, 0x9A, 0xA6, 0xA7, 0x87, 0x80, 0xA8, 0xAD, 0xD5});
  int w = 0, d = 0;  // only bytes above 0x7F are in either list
  for (std::size_t i = ascii_run(bytes, 0); i < bytes.size(); i = ascii_run(bytes, i + 1)) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    w += windows[c] ? 1 : 0;
    d += dos[c] ? 1 : 0;
  }
  return d > w ? Encoding::Cp850 : Encoding::Windows1252;
}

std::optional<Cents> parse_amount(std::string_view t, char decimal) {
  t = text::trim(t);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
    t = text::trim(t.substr(1, t.size() - 2));
  if (t.empty()) return Cents{0};
  bool negative = false;
  if (t.front() == '(' && t.back() == ')') {
    negative = true;
    t = text::trim(t.substr(1, t.size() - 2));
  } else if (t.front() == '-' || t.front() == '+') {
    negative = t.front() == '-';
    t = text::trim(t.substr(1));
  } else if (t.back() == '-') {
    negative = true;
    t = text::trim(t.substr(0, t.size() - 1));
  }
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (t.empty() ||
      !std::all_of(t.begin(), t.end(), [&](char c) { return digit(c) || c == '.' || c == ','; }))
    return std::nullopt;
  if (t.front() == '.' || t.front() == ',') return std::nullopt;
  const std::size_t last_point = t.rfind('.'), last_comma = t.rfind(',');
  char mark = 0;  // the decimal mark of this amount, 0 when it has none
  if (last_point != std::string_view::npos && last_comma != std::string_view::npos) {
    mark = last_point > last_comma ? '.' : ',';
  } else if (last_point != std::string_view::npos || last_comma != std::string_view::npos) {
    const char c = last_point != std::string_view::npos ? '.' : ',';
    const std::size_t pos = c == '.' ? last_point : last_comma;
    const bool once = t.find(c) == pos;
    const std::size_t after = t.size() - pos - 1;
    // A single mark with one or two digits after it is the decimal mark; with three it is the
    // file's decimal mark or else a thousands separator.
    if (once && (after == 1 || after == 2 || (after == 3 && c == decimal) || after == 0)) mark = c;
  }
  std::string_view whole = t, fraction;
  if (mark) {
    const std::size_t pos = t.rfind(mark);
    whole = t.substr(0, pos);
    fraction = t.substr(pos + 1);
    if (fraction.size() > 2 || !std::all_of(fraction.begin(), fraction.end(), digit))
      return std::nullopt;
  }
  // The whole part: digits, or groups of three behind a first group of one to three.
  const char thousands = mark == '.'   ? ','
                         : mark == ',' ? '.'
                                       : (t.find('.') != std::string_view::npos ? '.' : ',');
  Cents value = 0;
  std::size_t group = 0;
  const std::size_t first_thousands = whole.find(thousands);
  const bool grouped = first_thousands != std::string_view::npos;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    const char c = whole[i];
    if (c == thousands) {
      if (group == 0 || group > 3 || (i != first_thousands && group != 3)) return std::nullopt;
      group = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    ++group;
    value = value * 10 + (c - '0');
    if (value > 100'000'000'000'000LL) return std::nullopt;
  }
  if (whole.empty() || (grouped && group != 3)) return std::nullopt;
  value *= 100;
  if (!fraction.empty())
    value += (fraction[0] - '0') * 10 + (fraction.size() > 1 ? fraction[1] - '0' : 0);
  return negative ? -value : value;
}

namespace {

// Windows-1252 to code page 850, byte for byte (what the code page lacks becomes '?').
const std::array<char, 256>& windows_table() {
  static const std::array<char, 256> table = [] {
    // Code points of 0x80 to 0x9F; the rest of the Windows code page is Latin-1.
    static const char32_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = b < 0x80 ? char32_t(b) : b < 0xA0 ? high[b - 0x80] : char32_t(b);
      const unsigned char c = b < 0x80 ? static_cast<unsigned char>(b) : text::from_unicode(cp);
      t[static_cast<std::size_t>(b)] = static_cast<char>(c ? c : '?');
    }
    return t;
  }();
  return table;
}

std::string to_cp850(std::string_view bytes, Encoding e) {
  switch (e) {
    case Encoding::Ascii:
    case Encoding::Cp850:
      return std::string(bytes);
    case Encoding::Utf8:
      return text::cp850(bytes);
    case Encoding::Windows1252: {
      const auto& t = windows_table();
      std::string out(bytes.size(), ' ');
      for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = t[static_cast<unsigned char>(bytes[i])];
      return out;
    }
  }
  return std::string(bytes);
}

enum class Role {
  Code,
  Name,
  Debit,
  Credit,
  SideDebit,
  SideCredit,
  Balance,
  Current,
  Previous,
  Other
};

// A field of a header line as a column's role.
Role header_role(std::string_view field, bool* named_year = nullptr) {
  const std::string w = plain_upper(field);
  auto has = [&w](const char* s) { return w.find(s) != std::string::npos; };
  if (has("DEUDOR")) return Role::SideDebit;
  if (has("ACREEDOR")) return Role::SideCredit;
  if (has("DEBE") || has("CARGO")) return Role::Debit;
  if (has("HABER") || has("ABONO")) return Role::Credit;
  if (has("ANTERIOR") || has("2021")) {
    if (named_year) *named_year = true;
    return Role::Previous;
  }
  if (has("ACTUAL") || has("2022")) {
    if (named_year) *named_year = true;
    return Role::Current;
  }
  if (has("SALDO") || has("IMPORTE")) return Role::Balance;
  if (has("CUENTA") || has("CODIGO")) return Role::Code;
  if (has("TITULO") || has("DESCRIP") || has("NOMBRE") || has("CONCEPTO")) return Role::Name;
  return Role::Other;
}

bool amount_role(Role r) {
  return r >= Role::Debit && r <= Role::Previous;
}

bool is_header(std::string_view cp850_line) {
  const std::string w = plain_upper(cp850_line);
  for (const char* k : {"DEBE", "HABER", "SALDO", "DEUDOR", "ACREEDOR"})
    if (w.find(k) != std::string::npos) return true;
  return false;
}

bool is_total(std::string_view first_field) {
  const std::string w = plain_upper(text::trim(first_field));
  for (const char* k : {"TOTAL", "SUMA", "SUBTOTAL"})
    if (w.rfind(k, 0) == 0) return true;
  return false;
}

// Fields of a separated line; quotes around a field are taken off (a quoted field may hold the
// separator).
std::vector<std::string> split_fields(std::string_view line, char sep) {
  std::vector<std::string> out;
  if (line.find('"') == std::string_view::npos) {
    for (std::size_t start = 0;;) {
      const std::size_t end = line.find(sep, start);
      out.emplace_back(
          line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      if (end == std::string_view::npos) return out;
      start = end + 1;
    }
  }
  std::string cur;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        cur += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == sep && !quoted) {
      out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(std::move(cur));
  return out;
}

// A blank-separated word of a fixed-column line and the column after its last character.
struct Word {
  std::string_view text;
  std::size_t end;
};
void words_of(std::string_view line, std::vector<Word>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back({line.substr(start, i - start), i});
  }
}
std::vector<Word> words(std::string_view line) {
  std::vector<Word> out;
  words_of(line, out);
  return out;
}

bool looks_amount(std::string_view w) {
  bool digits = false;
  for (char c : w) {
    if (c >= '0' && c <= '9')
      digits = true;
    else if (c != '.' && c != ',' && c != '-' && c != '+' && c != '(' && c != ')' && c != ' ')
      return false;
  }
  return digits;
}

// The separator of the file: the one that leaves an account code alone in the first field on
// most lines; none (fixed columns) when no separator does so on half the lines that begin
// with a digit.
char detect_separator(const std::vector<std::string_view>& lines) {
  static constexpr char kSeparators[3] = {';', '\t', ','};
  int digit_lines = 0;
  int counts[3] = {0, 0, 0};
  for (std::string_view l : lines) {
    std::string_view t = text::ltrim(l);
    if (!t.empty() && t[0] >= '0' && t[0] <= '9') ++digit_lines;
    // A first field that leaves a code alone holds digits, blanks and quotes only: the
    // separator that may end it is the first character of any other kind.
    std::size_t at = 0;
    while (at < l.size() && ((l[at] >= '0' && l[at] <= '9') || l[at] == ' ' || l[at] == '"')) ++at;
    if (at == l.size()) continue;
    for (int k = 0; k < 3; ++k) {
      if (l[at] != kSeparators[k]) continue;
      std::string_view first = text::trim(l.substr(0, at));
      if (first.size() >= 2 && first.front() == '"' && first.back() == '"')
        first = first.substr(1, first.size() - 2);
      if (all_digits(text::trim(first))) ++counts[k];
    }
  }
  char best = 0;
  int best_count = 0;
  for (int k = 0; k < 3; ++k) {
    if (counts[k] > best_count) {
      best = kSeparators[k];
      best_count = counts[k];
    }
  }
  return best_count * 2 >= digit_lines && best_count > 0 ? best : 0;
}

// Where the next ',' or '.' from `i` stands (the size when none), eight bytes at a time.
std::size_t next_mark(std::string_view s, std::size_t i) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL, high = 0x8080808080808080ULL;
  for (std::uint64_t w; i + 8 <= s.size(); i += 8) {
    std::memcpy(&w, s.data() + i, 8);
    const std::uint64_t comma = w ^ (ones * ','), point = w ^ (ones * '.');
    if (((comma - ones) & ~comma & high) | ((point - ones) & ~point & high)) break;
  }
  while (i < s.size() && s[i] != ',' && s[i] != '.') ++i;
  return i;
}

// The decimal mark the amounts show where one alone can tell: a mark followed by one or two
// digits at the end of an amount.
char detect_decimal(const std::vector<std::string_view>& lines, char sep) {
  int comma = 0, point = 0;
  for (std::string_view l : lines) {
    for (std::size_t i = next_mark(l, 0); i < l.size(); i = next_mark(l, i + 1)) {
      const char c = l[i];
      if (c == sep || i == 0 || l[i - 1] < '0' || l[i - 1] > '9') continue;
      std::size_t k = i + 1;
      while (k < l.size() && l[k] >= '0' && l[k] <= '9') ++k;
      const std::size_t digits = k - i - 1;
      const bool ends = k == l.size() || l[k] == ' ' || l[k] == sep || l[k] == ')' || l[k] == '-' ||
                        l[k] == '"' || l[k] == '\t';
      if (ends && (digits == 1 || digits == 2)) (c == ',' ? comma : point)++;
    }
  }
  if (point > comma) return '.';
  if (comma > 0) return ',';
  return sep == ',' ? '.' : ',';
}

// The amount columns' roles from the header's, or from their count.
std::optional<Layout> layout_of(const std::vector<Role>& roles, std::size_t count,
                                std::vector<Role>& out) {
  out = roles;
  if (out.empty()) {
    switch (count) {
      case 1:
        out = {Role::Balance};
        break;
      case 2:
        out = {Role::Debit, Role::Credit};
        break;
      case 3:
        out = {Role::Debit, Role::Credit, Role::Balance};
        break;
      case 4:
        out = {Role::Debit, Role::Credit, Role::SideDebit, Role::SideCredit};
        break;
      default:
        return std::nullopt;
    }
  }
  auto n = [&out](Role r) { return std::count(out.begin(), out.end(), r); };
  if (n(Role::Current) == 1 && n(Role::Previous) == 1 && n(Role::Debit) == 0 &&
      n(Role::Credit) == 0)
    return Layout::TwoYears;
  if (n(Role::Previous) == 1 && n(Role::Balance) == 1 && n(Role::Debit) == 0) {
    std::replace(out.begin(), out.end(), Role::Balance, Role::Current);
    return Layout::TwoYears;
  }
  std::replace(out.begin(), out.end(), Role::Current, Role::Balance);
  if (n(Role::Debit) == 1 && n(Role::Credit) == 1) {
    if (n(Role::SideDebit) == 1 && n(Role::SideCredit) == 1) return Layout::DebitCreditSides;
    if (n(Role::Balance) == 1) return Layout::DebitCreditBalance;
    if (n(Role::Balance) == 0 && n(Role::SideDebit) == 0 && n(Role::SideCredit) == 0)
      return Layout::DebitCredit;
  }
  if (n(Role::SideDebit) == 1 && n(Role::SideCredit) == 1 && n(Role::Debit) == 0 &&
      n(Role::Balance) == 0)
    return Layout::DebitCreditSides;
  if (n(Role::Balance) == 1 && n(Role::Debit) == 0 && n(Role::Credit) == 0) return Layout::Balance;
  return std::nullopt;
}

// One line of an account: its code and name, as views of the file's text (or of the unquoted
// fields of a line with quotes, kept aside while the file is read), and its amounts.
struct RawLine {
  std::string_view code, name;
  int number = 0;
  std::uint32_t first = 0, count = 0;  // its amounts, in the columns' order
};

// An amount that cannot be read, among those read (no amount comes near it).
constexpr Cents kUnreadable = std::numeric_limits<Cents>::min();

std::string cents_text(Cents c) {
  const bool negative = c < 0;
  const Cents a = negative ? -c : c;
  std::string whole = std::to_string(a / 100);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += '.';
    grouped += whole[i];
  }
  const int fraction = static_cast<int>(a % 100);
  return (negative ? "-" : "") + grouped + "," + (fraction < 10 ? "0" : "") +
         std::to_string(fraction);
}

// A code of up to 12 digits as a number that sorts as its text does: every digit one more than
// its value, in base 11, and the places after the last digit 0 ("43" < "430" < "4300" < "44").
std::uint64_t code_order(std::string_view code) {
  std::uint64_t k = 0;
  for (std::size_t i = 0; i < 12; ++i)
    k = k * 11 + (i < code.size() ? static_cast<std::uint64_t>(code[i] - '0') + 1 : 0);
  return k;
}

// The fields of a separated line as views. A line without quotes is cut where the separator
// stands; one with quotes is read by split_fields and its fields kept in `owned`.
void fields_of(std::string_view line, char sep, std::vector<std::string_view>& out,
               std::deque<std::string>& owned) {
  out.clear();
  if (line.find('"') == std::string_view::npos) {
    for (std::size_t start = 0;;) {
      const std::size_t end = line.find(sep, start);
      out.push_back(
          line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      if (end == std::string_view::npos) return;
      start = end + 1;
    }
  }
  for (std::string& f : split_fields(line, sep)) {
    owned.push_back(std::move(f));
    out.emplace_back(owned.back());
  }
}


}  // namespace

TrialBalance read_trial_balance(std::string_view bytes) {
  TrialBalance tb;
  if (bytes.find_first_not_of(" \t\r\n\f\x1A") == std::string_view::npos) {
    tb.problem = text::cp850("EL FICHERO ESTÁ VACÍO");
    return tb;
  }
  // A zero byte, or more than one control character in a hundred, and it is no text.
  bool not_text = bytes.find('\0') != std::string_view::npos;
  if (!not_text) {
    auto control = [](unsigned char c) {
      return c < 32 && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != 0x1A;
    };
    // Eight bytes at a time: only a word with a byte below 0x20 is looked at byte by byte.
    std::size_t count = 0, i = 0;
    for (std::uint64_t w; i + 8 <= bytes.size(); i += 8) {
      std::memcpy(&w, bytes.data() + i, 8);
      if (((w - 0x2020202020202020ULL) & ~w & 0x8080808080808080ULL) == 0) continue;
      for (std::size_t k = i; k < i + 8; ++k)
        count += control(static_cast<unsigned char>(bytes[k]));
    }
    for (; i < bytes.size(); ++i) count += control(static_cast<unsigned char>(bytes[i]));
    not_text = count * 100 > bytes.size();
  }
  if (not_text) {
    tb.problem = text::cp850("EL FICHERO NO ES DE TEXTO");
    return tb;
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  tb.encoding = detect_encoding(bytes);
  // The lines are read in the file's own bytes when each character is one byte (ASCII, code page
  // 850, the Windows code page: the separators, digits and blanks stand where they stand in code
  // page 850), and only what the import keeps or tells is turned into code page 850. A UTF-8
  // file, or one with page breaks or end-of-file marks (read as blanks), is converted first.
  std::string converted;
  std::string_view text = bytes;
  bool windows = tb.encoding == Encoding::Windows1252;
  if (tb.encoding == Encoding::Utf8 || bytes.find('\f') != std::string_view::npos ||
      bytes.find('\x1A') != std::string_view::npos) {
    converted = to_cp850(bytes, tb.encoding);
    std::replace(converted.begin(), converted.end(), '\f', ' ');
    std::replace(converted.begin(), converted.end(), '\x1A', ' ');
    text = converted;
    windows = false;
  }
  const auto& windows_bytes = windows_table();
  auto decode = [&](std::string_view s) {
    std::string out(s);
    if (windows)
      for (char& c : out) c = windows_bytes[static_cast<unsigned char>(c)];
    return out;
  };

  const std::vector<std::string_view> lines = split_lines(text);
  tb.separator = detect_separator(lines);
  tb.decimal = detect_decimal(lines, tb.separator);
  const char sep = tb.separator;

  // First pass: account lines, headings, totals and what cannot be read.
  std::vector<Role> header_roles;   // of the amount columns, from the header
  std::vector<Role> header_fields;  // of every field of a separated header
  std::vector<RawLine> raw;
  raw.reserve(lines.size());
  std::vector<Cents> amounts;  // of every account line, in turn
  if (sep) amounts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), sep)));
  auto amount = [&tb](std::string_view t) {
    return parse_amount(t, tb.decimal).value_or(kUnreadable);
  };
  std::deque<std::string> owned;  // unquoted fields
  std::vector<std::string_view> fields;
  std::vector<Word> line_words;
  std::vector<std::size_t> ends;  // fixed columns: where each amount column ends
  bool seen_account = false;
  auto bad = [&tb](int number, std::string decoded_line, const char* reason) {
    tb.bad.push_back({number, std::move(decoded_line), text::cp850(reason)});
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    const std::string_view line = lines[i];
    if (text::trim(line).empty()) continue;
    std::string_view first;
    if (sep) {
      fields_of(line, sep, fields, owned);
      first = text::trim(fields[0]);
    } else {
      words_of(line, line_words);
      if (line_words.empty()) continue;  // blanks and tabs only
      first = line_words[0].text;
    }
    if (!all_digits(first)) {
      // Titles, headers and total lines are read in code page 850, as they are few.
      const std::string cp_line = decode(line);
      std::string cp_first;
      std::vector<std::string> rest;  // the fields after the first
      if (sep) {
        rest = split_fields(cp_line, sep);
        cp_first = std::string(text::trim(rest[0]));
        rest.erase(rest.begin());
      } else {
        cp_first = std::string(words(cp_line)[0].text);
      }
      if (is_total(cp_first) || (!sep && is_total(cp_line))) {
        ++tb.totals;
        continue;
      }
      if (!seen_account && is_header(cp_line)) {
        // The last header before the accounts names the columns: a line that names two amount
        // columns, or the account's and one amount column (a title that speaks of balances is
        // none).
        std::vector<Role> amounts, roles_of_fields;
        bool code = false;
        if (sep) {
          for (const std::string& f : split_fields(cp_line, sep))
            roles_of_fields.push_back(header_role(f));
          for (Role ro : roles_of_fields) {
            if (amount_role(ro)) amounts.push_back(ro);
            code = code || ro == Role::Code;
          }
        } else {
          // "Saldo deudor" is one column: a word that qualifies a balance takes its place.
          for (const Word& w : words(cp_line)) {
            Role ro = header_role(w.text);
            const std::string u = plain_upper(w.text);
            if ((u == "DEUDOR" || u == "ACREEDOR" || u == "DEBE" || u == "HABER" ||
                 u == "ANTERIOR" || u == "ACTUAL" || u == "2021" || u == "2022") &&
                !amounts.empty() && amounts.back() == Role::Balance)
              amounts.pop_back();
            if (amount_role(ro)) amounts.push_back(ro);
            code = code || ro == Role::Code;
          }
        }
        if (amounts.size() >= 2 || (code && !amounts.empty())) {
          header_roles = std::move(amounts);
          header_fields = std::move(roles_of_fields);
        }
        ++tb.headings;
        continue;
      }
      // A line without a code and without amounts is a heading (a title, a page's head, a date
      // or a page number); one with amounts cannot be read.
      bool has_number = false;
      if (sep) {
        for (const std::string& f : rest)
          has_number = has_number ||
                       (looks_amount(text::trim(f)) && f.find_first_of(".,") != std::string::npos &&
                        parse_amount(f, tb.decimal));
      } else {
        for (const Word& w : words(cp_line))
          has_number = has_number || (looks_amount(w.text) &&
                                      w.text.find_first_of(".,") != std::string_view::npos);
      }
      if (!has_number) {
        ++tb.headings;
        continue;
      }
      bad(number, cp_line, "no empieza por un número de cuenta");
      continue;
    }
    if (first.size() < 3) {  // a group's total (one or two digits)
      ++tb.totals;
      continue;
    }
    if (first.size() > 12) {
      bad(number, decode(line), "número de cuenta de más de 12 cifras");
      continue;
    }
    seen_account = true;
    RawLine r;
    r.number = number;
    r.code = first;
    r.first = static_cast<std::uint32_t>(amounts.size());
    if (sep) {
      // Columns: as the header names them, else the name in the first field that is no amount.
      const std::size_t rest = fields.size() - 1;  // the fields after the first
      auto field = [&fields](std::size_t f) { return text::trim(fields[f + 1]); };
      if (!header_fields.empty()) {
        for (std::size_t f = 0; f < rest; ++f) {
          const Role ro = f + 1 < header_fields.size() ? header_fields[f + 1] : Role::Other;
          const std::string_view t = field(f);
          if (ro == Role::Name)
            r.name = t;
          else if (amount_role(ro))
            amounts.push_back(amount(t));
          else if (!t.empty() && r.name.empty() && !looks_amount(t))
            r.name = t;
        }
      } else {
        std::size_t k = 0;
        if (k < rest && !looks_amount(field(k)) && !field(k).empty()) {
          r.name = field(k);
          ++k;
        } else if (k < rest && field(k).empty() && rest > 1) {
          ++k;  // an empty name
        }
        for (; k < rest; ++k) amounts.push_back(amount(field(k)));
        // A separator at the end of the line leaves an empty last field.
        if (amounts.size() > r.first && field(rest - 1).empty() && line.back() == sep)
          amounts.pop_back();
      }
      r.count = static_cast<std::uint32_t>(amounts.size() - r.first);
    } else {
      // The amounts are placed once the columns are known; here only where figures end.
      for (const Word& w : line_words)
        if (looks_amount(w.text) && w.text.find_first_of(".,") != std::string_view::npos)
          ends.push_back(w.end);
    }
    raw.push_back(r);
  }

  // Fixed columns: the amount columns end where most figures with decimals end (right-aligned
  // figures; a bracket or a trailing minus may stand one place further).
  std::vector<std::size_t> columns;
  if (!sep) {
    std::map<std::size_t, int> count;
    for (std::size_t e : ends) ++count[e];
    const int threshold = std::max<int>(1, static_cast<int>(raw.size()) / 20);
    for (auto [end, n] : count) {
      if (n < threshold) continue;
      // Ends one place apart are one column: keep the further one.
      if (!columns.empty() && end == columns.back() + 1) {
        columns.back() = end;
        continue;
      }
      columns.push_back(end);
    }
    auto column_of = [&columns](std::size_t end) {
      for (std::size_t q = 0; q < columns.size(); ++q)
        if (end + 1 >= columns[q] && end <= columns[q]) return q;
      return columns.size();
    };
    // Each line's figures from the right, as long as they end at a column; the rest is the name.
    std::vector<std::string_view> placed;
    for (RawLine& r : raw) {
      const std::string_view line = lines[static_cast<std::size_t>(r.number - 1)];
      words_of(line, line_words);
      const auto& w = line_words;
      placed.assign(columns.size(), std::string_view());
      std::size_t k = w.size();
      bool ok = true;
      while (k > 1 && looks_amount(w[k - 1].text)) {
        const std::size_t q = column_of(w[k - 1].end);
        if (q == columns.size()) break;
        if (!placed[q].empty()) ok = false;
        placed[q] = w[k - 1].text;
        --k;
      }
      if (k > 1) {
        const std::size_t from = w[1].text.data() - line.data();
        r.name = text::trim(line.substr(from, w[k - 1].end - from));
      }
      r.first = static_cast<std::uint32_t>(amounts.size());
      if (ok)
        for (std::string_view t : placed) amounts.push_back(amount(t));
      else
        amounts.push_back(kUnreadable);  // told below as a line whose columns cannot be read
      r.count = static_cast<std::uint32_t>(amounts.size() - r.first);
    }
  }

  std::size_t columns_count = sep ? 0 : columns.size();
  if (sep) {
    std::map<std::size_t, int> sizes;
    for (const RawLine& r : raw) ++sizes[r.count];
    int most = 0;
    for (auto [s, n] : sizes)
      if (n > most) {
        most = n;
        columns_count = s;
      }
  }
  std::vector<Role> roles;
  if (!header_roles.empty() && header_roles.size() != columns_count) header_roles.clear();
  std::optional<Layout> layout = layout_of(header_roles, columns_count, roles);
  if (raw.empty()) {
    tb.problem = text::cp850("NO HAY NINGUNA LÍNEA DE CUENTA EN EL FICHERO");
    return tb;
  }
  if (!layout) {
    tb.problem = text::cp850("NO SE RECONOCEN LAS COLUMNAS DE IMPORTES (") +
                 std::to_string(columns_count) + text::cp850(" COLUMNAS)");
    return tb;
  }
  tb.layout = *layout;
  tb.years = tb.layout == Layout::TwoYears ? 2 : 1;

  // Second pass, in code order (and in the file's order for a code read twice, which is told
  // at its second line): the amounts.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
  order.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i)
    order.emplace_back(code_order(raw[i].code), static_cast<std::uint32_t>(i));
  if (!std::is_sorted(order.begin(), order.end())) std::sort(order.begin(), order.end());
  std::vector<Account> ordered;
  ordered.reserve(raw.size());
  std::uint64_t last_code = 0;
  for (const auto& [code, index] : order) {
    const RawLine& r = raw[index];
    const std::string_view line = lines[static_cast<std::size_t>(r.number - 1)];
    if (r.count != roles.size()) {
      bad(r.number, decode(line), "no tiene las columnas de importes de las demás líneas");
      continue;
    }
    Cents debit = 0, credit = 0, side_debit = 0, side_credit = 0, bal = 0, prev = 0;
    bool ok = true;
    for (std::size_t j = 0; j < roles.size() && ok; ++j) {
      const Cents v = amounts[r.first + j];
      if (v == kUnreadable) {
        ok = false;
        break;
      }
      switch (roles[j]) {
        case Role::Debit:
          debit = v;
          break;
        case Role::Credit:
          credit = v;
          break;
        case Role::SideDebit:
          side_debit = v;
          break;
        case Role::SideCredit:
          side_credit = v;
          break;
        case Role::Balance:
        case Role::Current:
          bal = v;
          break;
        case Role::Previous:
          prev = v;
          break;
        default:
          break;
      }
    }
    if (!ok) {
      bad(r.number, decode(line), "importe que no se puede leer");
      continue;
    }
    std::array<Cents, 2> balance{};
    switch (tb.layout) {
      case Layout::Balance:
        balance[0] = bal;
        break;
      case Layout::TwoYears:
        balance[0] = bal;
        balance[1] = prev;
        break;
      case Layout::DebitCredit:
        balance[0] = debit - credit;
        break;
      case Layout::DebitCreditBalance:
        balance[0] = debit - credit;
        // A balance printed without its sign is taken by the sums' side.
        if (bal != balance[0] && bal != -balance[0]) ok = false;
        break;
      case Layout::DebitCreditSides:
        balance[0] = side_debit - side_credit;
        if (roles.size() == 4 && balance[0] != debit - credit) ok = false;
        break;
    }
    if (!ok) {
      bad(r.number, decode(line), "el saldo no es la diferencia entre el debe y el haber");
      continue;
    }
    if (!ordered.empty() && code == last_code) {
      bad(r.number, decode(line), "cuenta repetida");
      continue;
    }
    last_code = code;
    Account& a = ordered.emplace_back();
    a.code = std::string(r.code);
    a.name = decode(r.name);
    a.line = r.number;
    a.debit = debit;
    a.credit = credit;
    a.balance = balance;
  }
  std::sort(tb.bad.begin(), tb.bad.end(),
            [](const BadLine& x, const BadLine& y) { return x.number < y.number; });

  // Only the most detailed level of every branch is summed: a code that another one extends is
  // a total line. In code order, a code's extensions come right after it, so the total lines
  // that hold an account are those still open when it comes.
  struct Total {
    std::size_t index;
    std::array<Cents, 2> sum{};
  };
  std::vector<Total> totals;
  std::vector<std::size_t> open;  // of `totals`, each a prefix of the next
  std::vector<bool> parent(ordered.size());
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const std::string& code = ordered[i].code;
    while (!open.empty() && !code.starts_with(ordered[totals[open.back()].index].code))
      open.pop_back();
    if (i + 1 < ordered.size() && ordered[i + 1].code.starts_with(code)) {
      parent[i] = true;
      tb.parents.push_back(code);
      totals.push_back({i, {0, 0}});
      open.push_back(totals.size() - 1);
      continue;
    }
    for (std::size_t t : open) {
      totals[t].sum[0] += ordered[i].balance[0];
      totals[t].sum[1] += ordered[i].balance[1];
    }
  }
  for (const Total& t : totals) {
    const Account& p = ordered[t.index];
    if (p.balance[0] != t.sum[0] || (tb.years == 2 && p.balance[1] != t.sum[1]))
      tb.notes.push_back(text::cp850("El total de la cuenta ") + p.code + " (" +
                         cents_text(p.balance[0]) +
                         text::cp850(") no es la suma de sus subcuentas (") + cents_text(t.sum[0]) +
                         text::cp850("): se toman las subcuentas"));
  }
  if (totals.empty()) {
    tb.accounts = std::move(ordered);
  } else {
    tb.accounts.reserve(ordered.size() - totals.size());
    for (std::size_t i = 0; i < ordered.size(); ++i)
      if (!parent[i]) tb.accounts.push_back(std::move(ordered[i]));
  }
  for (const Account& a : tb.accounts) {
    if (tb.layout == Layout::DebitCredit || tb.layout == Layout::DebitCreditBalance ||
        (tb.layout == Layout::DebitCreditSides && roles.size() == 4)) {
      tb.debits += a.debit;
      tb.credits += a.credit;
    } else {
      (a.balance[0] >= 0 ? tb.debits : tb.credits) +=
          a.balance[0] >= 0 ? a.balance[0] : -a.balance[0];
    }
  }
  return tb;
}

// ---- The office's map ----------------------------------------------------------------------

OfficeMap read_office_map(std::string_view bytes) {
  OfficeMap m;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const Encoding e = detect_encoding(bytes);
  int number = 0;
  for (std::string_view l : split_lines(bytes)) {
    ++number;
    const std::string line = to_cp850(l, e);
    std::string_view t = text::trim(line);
    if (t.empty() || t[0] == '#' || t[0] == '*') continue;
    // The account prefix, then anything that is no letter nor digit, then the slot.
    std::size_t k = 0;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
    std::string prefix(t.substr(0, k));
    std::size_t s = k;
    while (s < t.size() && !std::isalnum(static_cast<unsigned char>(t[s]))) ++s;
    std::size_t e2 = s;
    while (e2 < t.size() && std::isalnum(static_cast<unsigned char>(t[e2]))) ++e2;
    const Slot slot = parse_slot(t.substr(s, e2 - s));
    const std::string_view after = text::trim(t.substr(e2));
    if (prefix.empty() || prefix.size() > 12 || !slot || k == s ||
        (!after.empty() && after[0] != '#')) {
      m.bad.push_back(
          {number, line,
           text::cp850(
               "se espera una cuenta y una partida (A1..A21, P1..P33 salvo P10, R1..R54)")});
      continue;
    }
    m.entries.push_back({prefix, slot, number});
  }
  return m;
}

// ---- Placing the accounts ------------------------------------------------------------------

namespace {

// Account prefixes as a tree of digits, for the longest-prefix search: each node the nodes of
// the next digit, and what a prefix ending there leads to (-1: nothing).
class PrefixTree {
 public:
  PrefixTree() : nodes_(1) {}
  // What `digits` leads to, made on the way.
  std::int32_t& at(std::string_view digits) {
    std::size_t n = 0;
    for (char c : digits) {
      const auto d = static_cast<std::size_t>(c - '0');
      if (nodes_[n].next[d] < 0) {
        nodes_[n].next[d] = static_cast<std::int32_t>(nodes_.size());
        nodes_.emplace_back();
      }
      n = static_cast<std::size_t>(nodes_[n].next[d]);
    }
    return nodes_[n].value;
  }
  // What the longest prefix of `code` of at least `shortest` digits leads to, or -1.
  std::int32_t longest(std::string_view code, std::size_t shortest) const {
    std::int32_t found = shortest == 0 ? nodes_[0].value : -1;
    std::size_t n = 0;
    for (std::size_t len = 1; len <= code.size(); ++len) {
      const auto d = static_cast<unsigned>(code[len - 1] - '0');
      if (d > 9 || nodes_[n].next[d] < 0) break;
      n = static_cast<std::size_t>(nodes_[n].next[d]);
      if (len >= shortest && nodes_[n].value >= 0) found = nodes_[n].value;
    }
    return found;
  }

 private:
  struct Node {
    std::array<std::int32_t, 10> next;
    std::int32_t value = -1;
    Node() { next.fill(-1); }
  };
  std::vector<Node> nodes_;
};

// The chart's rows by prefix: the tree leads to the rows of one prefix, in the table's order.
struct ChartIndex {
  PrefixTree tree;
  std::vector<std::vector<const ChartRow*>> rows;
};

const ChartIndex& chart_index() {
  static const ChartIndex index = [] {
    ChartIndex ix;
    for (const ChartRow& r : chart()) {
      std::int32_t& at = ix.tree.at(r.prefix);
      if (at < 0) {
        at = static_cast<std::int32_t>(ix.rows.size());
        ix.rows.emplace_back();
      }
      ix.rows[static_cast<std::size_t>(at)].push_back(&r);
    }
    return ix;
  }();
  return index;
}

// The row of the longest prefix of two to twelve digits the table has for the code, by the
// balance's side when the prefix's rows go by it.
const ChartRow* chart_row(const std::string& code, Cents balance) {
  const ChartIndex& index = chart_index();
  const std::int32_t at = index.tree.longest(
      std::string_view(code).substr(0, std::min<std::size_t>(code.size(), 12)), 2);
  if (at < 0) return nullptr;
  for (const ChartRow* r : index.rows[static_cast<std::size_t>(at)]) {
    if (r->side == Side::OnlyDebit && balance < 0) continue;
    if (r->side == Side::OnlyCredit && balance > 0) continue;
    return r;
  }
  return nullptr;
}

// The office map's entry of the longest prefix of the code (the first of equal ones), or none.
class OfficeIndex {
 public:
  explicit OfficeIndex(const OfficeMap& office) : office_(office) {
    for (std::size_t i = 0; i < office.entries.size(); ++i) {
      const std::string& p = office.entries[i].prefix;
      if (!p.empty() && !all_digits(p)) {
        by_scan_ = true;  // a prefix of other characters than digits: searched entry by entry
        return;
      }
      std::int32_t& at = tree_.at(p);
      if (at < 0) at = static_cast<std::int32_t>(i);
    }
  }
  const OfficeEntry* find(const std::string& code) const {
    if (office_.entries.empty()) return nullptr;
    if (by_scan_) {
      const OfficeEntry* best = nullptr;
      for (const OfficeEntry& e : office_.entries)
        if (code.starts_with(e.prefix) && (!best || e.prefix.size() > best->prefix.size()))
          best = &e;
      return best;
    }
    const std::int32_t at = tree_.longest(code, 0);
    return at < 0 ? nullptr : &office_.entries[static_cast<std::size_t>(at)];
  }

 private:
  const OfficeMap& office_;
  PrefixTree tree_;
  bool by_scan_ = false;
};

}  // namespace

YearFigures place_accounts(const std::vector<Account>& accounts, int year,
                           const OfficeMap& office) {
  YearFigures y;
  y.placed.reserve(accounts.size());
  const OfficeIndex office_index(office);
  for (const Account& a : accounts) {
    const Cents b = a.balance[year];
    if (a.code[0] == '6' || a.code[0] == '7') {
      y.group67 += b;
      if (b != 0) ++y.accounts67;
    }
    if (a.code.starts_with("129")) y.account129 += b;
    if (b == 0) continue;
    Placed p{a.code, a.name, b, {}, false, false, nullptr};
    const OfficeEntry* best = office_index.find(a.code);
    p.row = chart_row(a.code, b);
    if (best) {
      p.slot = best->slot;
      p.office = true;
    } else if (p.row) {
      p.slot = p.row->slot;
    }
    if (p.row)
      p.unusual = (p.row->side == Side::Debit && b < 0) || (p.row->side == Side::Credit && b > 0);
    if (p.slot) {
      const Cents amount = p.slot.part == 'A' ? b : -b;
      switch (p.slot.part) {
        case 'A':
          y.acti[p.slot.number - 1] += amount;
          break;
        case 'P':
          y.pasi[p.slot.number - 1] += amount;
          break;
        default:
          y.resu[p.slot.number - 1] += amount;
          break;
      }
    }
    y.placed.push_back(std::move(p));
  }
  Cents result = 0;
  for (Cents r : y.resu) result += r;
  y.pasi[9] = result;
  return y;
}

Checks check_year(const YearFigures& y, Cents debits, Cents credits) {
  Checks c;
  for (Cents a : y.acti) c.assets += a;
  for (Cents p : y.pasi) c.equity_liabilities += p;
  for (Cents r : y.resu) c.pl_result += r;
  c.balance_result = c.assets - (c.equity_liabilities - y.pasi[9]);
  c.debits = debits;
  c.credits = credits;
  return c;
}

// ---- The import of both years --------------------------------------------------------------

Import prepare_import(const Source& current, const std::optional<Source>& previous,
                      std::string_view office_map) {
  return prepare_import(current.name, read_trial_balance(current.bytes), previous, office_map);
}

Import prepare_import(const std::string& current_name, TrialBalance current,
                      const std::optional<Source>& previous, std::string_view office_map) {
  // The files stay where they are once read: the placed accounts speak of their accounts.
  static_assert(std::is_nothrow_move_constructible_v<TrialBalance>);
  Import im;
  im.files.reserve(2);
  im.office = read_office_map(office_map);
  for (const BadLine& b : im.office.bad)
    im.refusals.push_back("CUENTAS.TXT " + text::cp850("línea ") + std::to_string(b.number) + ": " +
                          b.reason);
  auto take = [&im](const std::string& name, TrialBalance read, int year) {
    im.names.push_back(name);
    im.files.push_back(std::move(read));
    const TrialBalance& tb = im.files.back();
    if (!tb.problem.empty()) {
      im.refusals.push_back(name + ": " + tb.problem);
      return;
    }
    if (!tb.bad.empty())
      im.refusals.push_back(name + ": " + std::to_string(tb.bad.size()) +
                            text::cp850(tb.bad.size() == 1 ? " LÍNEA NO SE PUEDE LEER"
                                                           : " LÍNEAS NO SE PUEDEN LEER"));
    for (int k = 0; k < tb.years && year + k < 2; ++k) {
      YearFigures y = place_accounts(tb.accounts, k, im.office);
      Cents debits = tb.debits, credits = tb.credits;
      if (k == 1) {  // a two-year file: the previous year's balances
        debits = credits = 0;
        for (const Account& a : tb.accounts)
          (a.balance[1] >= 0 ? debits : credits) +=
              a.balance[1] >= 0 ? a.balance[1] : -a.balance[1];
      }
      im.checks[year + k] = check_year(y, debits, credits);
      const std::string which = year + k == 0 ? " (2022)" : " (2021)";
      if (!im.checks[year + k].squares())
        im.refusals.push_back(text::cp850("EL BALANCE DE SUMAS Y SALDOS NO CUADRA") + which +
                              ": DEBE " + cents_text(debits) + ", HABER " + cents_text(credits));
      if (y.accounts67 == 0 && y.account129 != 0)
        im.refusals.push_back(
            text::cp850("BALANCE POSTERIOR AL CIERRE") + which +
            text::cp850(": los grupos 6 y 7 están a cero y la 129 tiene el resultado; "
                        "hace falta el balance anterior al asiento de regularización"));
      int unplaced = 0;
      for (const Placed& p : y.placed) unplaced += p.slot ? 0 : 1;
      if (!y.placed.empty() && unplaced * 2 > static_cast<int>(y.placed.size()))
        im.refusals.push_back(
            text::cp850(
                "LA MAYORÍA DE LAS CUENTAS NO SON DEL PLAN GENERAL DE CONTABILIDAD DE PYMES") +
            which);
      im.years[year + k] = std::move(y);
    }
  };
  take(current_name, std::move(current), 0);
  if (previous && !im.years[1]) take(previous->name, read_trial_balance(previous->bytes), 1);
  return im;
}

namespace {

constexpr int kWidth = 78;

std::string amount_text(Cents c) {
  // The figures as the balance and profit and loss screens show them.
  const Cents a = c < 0 ? -c : c;
  std::string whole = std::to_string(a / 100);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  const int f = static_cast<int>(a % 100);
  std::string s = (c < 0 ? "-" : "") + grouped + "." + (f < 10 ? "0" : "") + std::to_string(f);
  return std::string(s.size() < 13 ? 13 - s.size() : 0, ' ') + s;
}

// A row of the preview: the text, then the 2022 and 2021 cells, each a figure right-aligned
// in 15 places and one place for the mark of a figure kept as stored.
std::string cell(std::string figure) {
  std::string mark = " ";
  if (!figure.empty() && figure.back() == '*') {
    figure.pop_back();
    mark = "*";
  }
  const std::string t(text::trim(figure));
  return std::string(t.size() < 15 ? 15 - t.size() : 0, ' ') + t + mark;
}
std::string row(const std::string& left, const std::string& a, const std::string& b) {
  return text::pad(left, 46) + cell(a) + cell(b);
}

// An account of the lists: its code, name, balance with its side (D debit, H credit) and slot.
std::string line_of(const Placed& p) {
  const Cents a = p.balance < 0 ? -p.balance : p.balance;
  return " " + text::pad(p.code, 12) + " " + text::pad(p.name, 40) + " " + amount_text(a) +
         (p.balance < 0 ? " H " : " D ") + slot_name(p.slot);
}

}  // namespace

std::vector<std::string> preview_lines(const Import& im, const store::WorkingSet& stored) {
  std::vector<std::string> out;
  auto add = [&out](std::string s) {
    if (s.size() > static_cast<std::size_t>(kWidth)) s.resize(kWidth);
    out.push_back(std::move(s));
  };
  for (std::size_t f = 0; f < im.files.size(); ++f) {
    const TrialBalance& tb = im.files[f];
    static const char* encodings[] = {"ASCII", "UTF-8", "Windows-1252", "CP850"};
    static const char* layouts[] = {"saldo", "debe y haber", "debe, haber y saldo",
                                    "sumas y saldos deudor/acreedor", "saldos de 2022 y 2021"};
    const std::string sep = tb.separator == ';'    ? "\";\""
                            : tb.separator == ','  ? "\",\""
                            : tb.separator == '\t' ? "tabulador"
                                                   : "columnas fijas";
    add(im.names[f] + ": " + std::to_string(tb.accounts.size()) + " cuentas, " +
        encodings[static_cast<int>(tb.encoding)] + ", " + sep + ", " +
        layouts[static_cast<int>(tb.layout)]);
  }
  for (const std::string& r : im.refusals) add(text::cp850("¡ ") + r + " !");
  for (const TrialBalance& tb : im.files)
    for (const BadLine& b : tb.bad)
      add(text::cp850("  línea ") + std::to_string(b.number) + ": " + b.reason + ": " +
          std::string(text::trim(b.text)));
  for (const BadLine& b : im.office.bad)
    add(text::cp850("  CUENTAS.TXT línea ") + std::to_string(b.number) + ": " +
        std::string(text::trim(b.text)));

  const std::vector<double>* kept[3][2] = {{&stored.A_ACTI1, &stored.A_ACTI2},
                                           {&stored.A_PASI1, &stored.A_PASI2},
                                           {&stored.A_RESU1, &stored.A_RESU2}};
  auto value = [&](int part, int n, int year) -> std::optional<Cents> {
    if (!im.years[year]) return std::nullopt;
    const YearFigures& y = *im.years[year];
    return part == 0 ? y.acti[n - 1] : part == 1 ? y.pasi[n - 1] : y.resu[n - 1];
  };
  auto shown = [&](int part, int n, int year) {
    if (auto v = value(part, n, year)) return amount_text(*v);
    const double d = (*kept[part][year])[n - 1];
    return amount_text(static_cast<Cents>(d * 100 + (d < 0 ? -0.5 : 0.5))) + "*";
  };
  static const char parts[3] = {'A', 'P', 'R'};
  static const char* titles[3] = {"BALANCE: ACTIVO", "BALANCE: PATRIMONIO NETO Y PASIVO",
                                  "PÉRDIDAS Y GANANCIAS"};
  add("");
  add(row(text::cp850("Partida"), "2022", "2021"));
  for (int part = 0; part < 3; ++part) {
    add(text::cp850(titles[part]));
    Cents total[2] = {0, 0};
    for (int n = 1; n <= kSlots[part]; ++n) {
      const auto a = value(part, n, 0), b = value(part, n, 1);
      for (int yr = 0; yr < 2; ++yr)
        if (auto v = value(part, n, yr)) total[yr] += *v;
      if ((!a || *a == 0) && (!b || *b == 0)) continue;
      const Slot s{parts[part], n};
      add(row(" " + text::pad(slot_name(s), 4) + slot_label(s), shown(part, n, 0),
              shown(part, n, 1)));
    }
    static const char* total_titles[3] = {"TOTAL ACTIVO", "TOTAL PATRIMONIO NETO Y PASIVO",
                                          "RESULTADO DEL EJERCICIO"};
    add(row(std::string("      ") + total_titles[part], im.years[0] ? amount_text(total[0]) : "",
            im.years[1] ? amount_text(total[1]) : ""));
  }
  if (!im.years[0] || !im.years[1]) add(text::cp850("  * el año sin fichero conserva sus datos"));
  add(text::cp850(
          im.years[0] && im.years[1]
              ? "  Al grabar se sustituyen el balance y las pérdidas y ganancias de 2022 y 2021"
              : "  Al grabar se sustituyen el balance y las pérdidas y ganancias de ") +
      (im.years[0] && im.years[1] ? ""
       : im.years[0]              ? "2022"
                                  : "2021"));

  add("");
  add("COMPROBACIONES");
  auto check_row = [&](const char* what, bool (Checks::*ok)() const, Cents Checks::*l,
                       Cents Checks::*r) {
    std::string cells[2];
    for (int yr = 0; yr < 2; ++yr) {
      if (!im.years[yr]) continue;
      const Checks& c = im.checks[yr];
      cells[yr] =
          (c.*ok)() ? "correcto" : "dif. " + std::string(text::trim(amount_text(c.*l - c.*r)));
    }
    add(row(text::cp850(what), cells[0], cells[1]));
  };
  check_row(" Activo = patrimonio neto y pasivo", &Checks::balanced, &Checks::assets,
            &Checks::equity_liabilities);
  check_row(" Resultado del balance = pérdidas y ganancias", &Checks::results_agree,
            &Checks::balance_result, &Checks::pl_result);
  check_row(" Debe = haber del balance de sumas y saldos", &Checks::squares, &Checks::debits,
            &Checks::credits);

  for (int yr = 0; yr < 2; ++yr) {
    if (!im.years[yr]) continue;
    const YearFigures& y = *im.years[yr];
    const std::string year = yr == 0 ? "2022" : "2021";
    std::vector<const Placed*> none, unusual, office, chosen;
    for (const Placed& p : y.placed) {
      if (!p.slot) none.push_back(&p);
      if (p.unusual) unusual.push_back(&p);
      if (p.office) office.push_back(&p);
      if (!p.office && p.row && !p.row->note.empty()) chosen.push_back(&p);
    }
    if (!none.empty()) {
      add("");
      add(text::cp850("CUENTAS QUE NINGUNA PARTIDA RECOGE (") + year + ")");
      for (const Placed* p : none) add(line_of(*p));
    }
    if (!unusual.empty()) {
      add("");
      add(text::cp850("AVISO: SALDO EN EL LADO CONTRARIO AL HABITUAL, EN SU PARTIDA (") + year +
          ")");
      for (const Placed* p : unusual) add(line_of(*p));
    }
    if (!office.empty()) {
      add("");
      add(text::cp850("POR EL MAPA DE LA OFICINA, CUENTAS.TXT (") + year + ")");
      for (const Placed* p : office) add(line_of(*p));
    }
    if (!chosen.empty()) {
      add("");
      add(text::cp850("CUENTAS SIN LÍNEA EN EL MODELO, LLEVADAS A (") + year + ")");
      for (const Placed* p : chosen) {
        add(line_of(*p));
        add("     (" + p->row->note + ")");
      }
    }
  }
  bool first_note = true;
  for (const TrialBalance& tb : im.files)
    for (const std::string& n : tb.notes) {
      if (first_note) {
        add("");
        add("NOTAS");
        first_note = false;
      }
      add(" " + n);
    }
  return out;
}

void apply_import(const Import& im, store::WorkingSet& ws) {
  struct Year {
    std::vector<double>& acti;
    std::vector<double>& pasi;
    std::vector<double>& resu;
  };
  Year years[2] = {{ws.A_ACTI1, ws.A_PASI1, ws.A_RESU1}, {ws.A_ACTI2, ws.A_PASI2, ws.A_RESU2}};
  for (int yr = 0; yr < 2; ++yr) {
    if (!im.years[yr]) continue;
    const YearFigures& y = *im.years[yr];
    for (std::size_t i = 0; i < y.acti.size(); ++i) years[yr].acti[i] = euros(y.acti[i]);
    for (std::size_t i = 0; i < y.pasi.size(); ++i) years[yr].pasi[i] = euros(y.pasi[i]);
    for (std::size_t i = 0; i < y.resu.size(); ++i) years[yr].resu[i] = euros(y.resu[i]);
  }
  carry_result(ws);
}

}  // namespace entry::trial
