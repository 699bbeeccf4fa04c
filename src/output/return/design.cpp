/*
 * Checks page records and whole internet files against the form 200 design table. Each page record
 * is found by the five-character tag after "<T200", and its length is compared to the design's
 * total. Each field is then cut out by position and length and tested by fault_of according to its
 * type, allowed values and fixed constant. check_file walks the records after a fixed header;
 * check_page_record stops at the first fault, while page_faults gathers them all. unsigned_slot
 * works out, once per data section under a mutex, which stored values reach an unsigned box, by
 * writing probe returns and looking for the negative-amount fault.
 */
#include "output/return/design.h"

#include <cstring>
#include <map>
#include <mutex>

#include "core/cp850.h"
#include "output/return/internet_file.h"
#include "store/tables.h"

namespace output::ret {

namespace {

#include "design_table.inc"

// Kept as a constant because negative_in_unsigned_box recognises this fault by comparing reasons;
// it holds no accented letter, so it is returned without cp850 conversion.
constexpr std::string_view kNegative = "IMPORTE NEGATIVO EN CASILLA SIN SIGNO";

// Every character of a field passes `pred`, a function object so that the test is inlined:
// every field of every page is checked.
template <class Pred>
bool all_of(std::string_view v, Pred pred) {
  for (unsigned char ch : v)
    if (!pred(ch)) return false;
  return true;
}
constexpr auto digit = [](unsigned char ch) { return ch >= '0' && ch <= '9'; };
constexpr auto blank = [](unsigned char ch) { return ch == ' '; };
constexpr auto zero = [](unsigned char ch) { return ch == '0'; };
constexpr auto letter = [](unsigned char ch) {
  return (ch >= 'A' && ch <= 'Z') || ch == 0xD1 || ch == 0xC7 || ch == ' ';
};
// The characters the agency's import takes in a text: those the text cleaning rule leaves.
constexpr auto agency_text = [](unsigned char ch) {
  // The range '0' to ';' takes the digits plus ':' and ';', the same range F_ALFANUM keeps when it
  // cleans a text.
  return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= ';') || ch == ' ' || ch == '&' || ch == '\'' ||
         ch == ',' || ch == '-' || ch == '.' || ch == '_' || ch == 0xD1 || ch == 0xC7;
};

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// "yyyymmdd" of a day that exists (years 1900 to 2099).
bool real_date(std::string_view v) {
  // Expects eight digits; fault_of calls it only after checking that every character is a digit
  // and the size is 8.
  const int y = std::stoi(std::string(v.substr(0, 4))), m = std::stoi(std::string(v.substr(4, 2))),
            d = std::stoi(std::string(v.substr(6, 2)));
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1900 || y > 2099 || m < 1 || m > 12 || d < 1) return false;
  // February gains a day in a leap year: 20240229 passes (2024 is divisible by 4 and not by 100),
  // while 20230229 fails with 29 > 28.
  return d <= days[m - 1] + (m == 2 && leap(y) ? 1 : 0);
}

// Splits `allowed` at each '|' and compares each piece to v whole; for "1|2|" and "2", "1" is
// tried, then "2" matches. The loop stops at the NUL after the last '|'.
bool listed(const char* allowed, std::string_view v) {
  for (const char* p = allowed; *p;) {
    const char* end = std::strchr(p, '|');
    if (std::string_view(p, static_cast<std::size_t>(end - p)) == v) return true;
    p = end + 1;
  }
  return false;
}

// Why a field's value breaks the design (code page 850); empty when it does not.
std::string fault_of(const DesignField& f, std::string_view v) {
  // 'G', 'R', 'D' and 'A' return directly; 'U', 'N' and text fields fall through to the shared
  // list and constant checks below.
  switch (f.type) {
    case 'G':
      return {};
    case 'R':
      // A reserved field may be all blanks or all digits; an empty field passes both tests.
      if (all_of(v, blank) || all_of(v, digit)) return {};
      return text::cp850("CAMPO RESERVADO NO VACÍO");
    case 'U':
    case 'N': {
      // A leading 'N' marks a negative amount: "N0000000000010000" has its 16 digits after the N
      // checked, and a lone "N" is rejected by the size test.
      const bool sign = !v.empty() && v[0] == 'N';
      if (!all_of(sign ? v.substr(1) : v, digit) || (sign && v.size() < 2))
        return text::cp850("CARACTERES NO NUMÉRICOS EN CAMPO NUMÉRICO");
      // The sign is tested before the list and constant checks, so a negative value in a 'U' box
      // reports kNegative rather than "VALOR NO ADMITIDO".
      if (sign && f.type == 'U') return std::string(kNegative);
      break;
    }
    case 'D':
      if (!all_of(v, digit)) return text::cp850("FECHA NO NUMÉRICA");
      // An all-zero date means no date and passes; anything else must be eight digits naming a
      // real day, so "20220431" fails because April has 30 days.
      if (!all_of(v, zero) && (v.size() != 8 || !real_date(v)))
        return "FECHA QUE NO EXISTE";
      return {};
    case 'A':
      if (!all_of(v, letter)) return text::cp850("CARACTERES NO ALFABÉTICOS");
      // A blank letter field skips the list, so an unfilled optional code passes; 'A' returns here
      // and never reaches the constant check.
      if (*f.allowed && !all_of(v, blank) && !listed(f.allowed, v)) return "VALOR NO ADMITIDO";
      return {};
    default:
      if (!all_of(v, agency_text)) return "CARACTERES NO ADMITIDOS EN TEXTO";
      break;
  }
  // The comparison is exact, padding included, so a listed value written with trailing blanks does
  // not match.
  if (*f.allowed && !listed(f.allowed, v)) return "VALOR NO ADMITIDO";
  if (*f.constant && v != f.constant) return "VALOR NO ADMITIDO";
  return {};
}

std::optional<FieldFault> frame_fault(std::string tag, std::string value, std::string reason) {
  FieldFault f;
  f.tag = std::move(tag);
  f.value = std::move(value);
  f.reason = text::cp850(reason);
  return f;
}

}  // namespace

// Linear search of the generated table; the pointer returned points into the static table and
// stays valid for the whole run.
const DesignPage* design_page(std::string_view tag) {
  for (const DesignPage& p : kDesignPages)
    if (tag == p.tag) return &p;
  return nullptr;
}

std::string FieldFault::message() const {
  std::string m = text::cp850("PÁGINA ") + tag;
  // A field with a box number is named by it; one without is named by its description, trimmed and
  // cut to 40 characters plus "...".
  if (field && *field->box) {
    m += std::string(" CASILLA [") + field->box + "]";
  } else if (field) {
    std::string desc(text::trim(field->desc));
    if (desc.size() > 40) desc = std::string(text::rtrim(desc.substr(0, 40))) + "...";
    m += text::cp850(" POSICIÓN ") + std::to_string(field->pos) + " (" + desc + ")";
  }
  m += ": " + reason;
  if (!value.empty()) m += " (" + std::string(text::rtrim(value)) + ")";
  return m;
}

std::vector<FieldFault> page_faults(std::string_view record) {
  std::vector<FieldFault> faults;
  // The frame check needs the 11-character opening "<T200ttttt>"; on failure only the first 11
  // bytes, or fewer for a shorter record, are kept as the value.
  if (record.size() < 11 || record.substr(0, 5) != "<T200" || record[10] != '>') {
    faults.push_back(*frame_fault("?????", std::string(record.substr(0, std::min<std::size_t>(11, record.size()))),
                                  "REGISTRO SIN ETIQUETA DE PÁGINA"));
    return faults;
  }
  const std::string tag(record.substr(5, 5));
  const DesignPage* page = design_page(tag);
  if (!page) {
    faults.push_back(*frame_fault(tag, {}, "PÁGINA QUE EL DISEÑO NO TIENE"));
    return faults;
  }
  // A wrong length ends the check here, since field positions no longer line up with the record.
  if (record.size() != static_cast<std::size_t>(page->total)) {
    faults.push_back(*frame_fault(tag, {}, "LONGITUD " + std::to_string(record.size()) + " Y EL DISEÑO TIENE " +
                                               std::to_string(page->total)));
    return faults;
  }
  // Unlike check_page_record, a missing closing tag does not stop the scan: the fields are still
  // checked and listed after it.
  if (record.substr(record.size() - 12) != "</T200" + tag + ">")
    faults.push_back(*frame_fault(tag, std::string(record.substr(record.size() - 12)), "REGISTRO SIN CIERRE DE PÁGINA"));
  for (std::size_t i = 0; i < page->count; ++i) {
    const DesignField& f = page->fields[i];
    // pos is 1-based, so a field at pos 12 starts at offset 11.
    const std::string_view v = record.substr(static_cast<std::size_t>(f.pos - 1), static_cast<std::size_t>(f.len));
    std::string reason = fault_of(f, v);
    if (!reason.empty()) faults.push_back(FieldFault{tag, &f, std::string(v), std::move(reason)});
  }
  return faults;
}

std::optional<FieldFault> check_page_record(std::string_view record) {
  if (record.size() < 11 || record.substr(0, 5) != "<T200" || record[10] != '>')
    return frame_fault("?????", std::string(record.substr(0, 11)), "REGISTRO SIN ETIQUETA DE PÁGINA");
  const std::string_view tag = record.substr(5, 5);
  const DesignPage* page = design_page(tag);
  if (!page) return frame_fault(std::string(tag), {}, "PÁGINA QUE EL DISEÑO NO TIENE");
  if (record.size() != static_cast<std::size_t>(page->total))
    return frame_fault(std::string(tag), {}, "LONGITUD " + std::to_string(record.size()) + " Y EL DISEÑO TIENE " +
                                                 std::to_string(page->total));
  const std::string_view close = record.substr(record.size() - 12);
  // The closing tag is the last 12 characters: "</T200", then the same tag as the opening, then
  // '>'.
  if (close.substr(0, 6) != "</T200" || close.substr(6, 5) != tag || close[11] != '>')
    return frame_fault(std::string(tag), std::string(close), "REGISTRO SIN CIERRE DE PÁGINA");
  for (std::size_t i = 0; i < page->count; ++i) {
    const DesignField& f = page->fields[i];
    const std::string_view v = record.substr(static_cast<std::size_t>(f.pos - 1), static_cast<std::size_t>(f.len));
    std::string reason = fault_of(f, v);
    if (!reason.empty()) return FieldFault{std::string(tag), &f, std::string(v), std::move(reason)};
  }
  return std::nullopt;
}

std::optional<FieldFault> check_file(std::string_view file) {
  constexpr std::string_view open = "<T200020220A0000><AUX>", close = "</T200020220A0000>";
  // The opening string and "</AUX>" at offset 322 frame a fixed block of 328 characters; page
  // records fill the space between it and the closing tag.
  if (file.size() < 328 + close.size() || file.substr(0, open.size()) != open || file.substr(322, 6) != "</AUX>" ||
      file.substr(file.size() - close.size()) != close)
    return frame_fault("AUX", {}, "FICHERO SIN CABECERA O SIN CIERRE");
  std::string_view rest = file.substr(328, file.size() - 328 - close.size());
  while (!rest.empty()) {
    // Each record's length comes from its tag's design. An unknown tag or a tail shorter than 11
    // takes the rest of the text, so check_page_record reports it and the loop ends.
    const DesignPage* page = rest.size() >= 11 ? design_page(rest.substr(5, 5)) : nullptr;
    // With a page total of 1200 and 500 characters left, length is 500, and the length check then
    // fails for that record.
    const std::size_t length = page ? std::min<std::size_t>(static_cast<std::size_t>(page->total), rest.size()) : rest.size();
    if (auto fault = check_page_record(rest.substr(0, length))) return fault;
    rest.remove_prefix(length);
  }
  return std::nullopt;
}

namespace {

// The company the probe writes: a period, a name and a tax number that pass the design, every
// optional page present (both transparency and cooperative pages, in two runs), and no figure
// but the one probed.
Company probe_company(const char* regime) {
  Company c;
  c.number = 1;
  c.fields = {{"NIF", "A48150627"}, {"NOMBRE", "PRUEBA"}, {"PERIODO", "0"}, {"CNAE", "4663"}};
  c.perini = value::Date::from_ymd(2022, 1, 1);
  c.perfin = value::Date::from_ymd(2022, 12, 31);
  c.today = value::Date::from_ymd(2023, 6, 30);
  c.page_list = std::string(kPageListWithEquity);
  c.ws.M_REGTRIBU = regime;
  c.ws.M_TIPOTRAN = "1";
  for (std::string& f : c.ws.M_REGDEDU) f = "+";
  c.ws.M_REGDEDUB = c.ws.M_REGGRUPO = c.ws.M_REGFUSIO = c.ws.M_REGCONJU = c.ws.M_RESERCAN = "+";
  return c;
}

// The page records of `c` for a page list, in file order. Each page is written on its own,
// so that a page whose figures do not fit its fields leaves the others.
std::vector<std::string> records_of(const Company& c, std::string_view list) {
  std::vector<std::string> out;
  // Page codes are two characters each; an odd trailing character is ignored. The status of
  // for_each_record is dropped, so a page that fails does not stop the others.
  for (std::size_t i = 0; i + 2 <= list.size(); i += 2)
    (void)for_each_record(c, list.substr(i, 2), pages(), [&out](std::string_view record) -> xbase::Status {
      out.emplace_back(record);
      return {};
    });
  return out;
}

// Whether any of the records holds a negative amount in a box without a sign.
bool negative_in_unsigned_box(const std::vector<std::string>& records) {
  // Uses page_faults rather than check_page_record, so a negative box is still found after an
  // earlier fault in the same record.
  for (const std::string& record : records)
    for (const FieldFault& f : page_faults(record))
      if (f.reason == kNegative) return true;
  return false;
}

// The codes of the pages (of the list with every page) whose records change when every value
// of section `code` is set, each to its own figure: the pages that read the section.
std::string pages_reading(Company c, const std::string& code) {
  const std::vector<std::string> before = records_of(c, kPageListWithEquity);
  store::Values v(static_cast<std::size_t>(store::kDatosValues), 0.0);
  // Each value gets its own negative figure, -1001 for value 1 and -1002 for value 2, so a page
  // reading any of them changes.
  for (int k = 1; k <= store::kDatosValues; ++k) v[static_cast<std::size_t>(k - 1)] = -(1000.00 + k);
  c.data[code] = {v};
  const std::vector<std::string> after = records_of(c, kPageListWithEquity);
  std::string list;
  for (const Page& p : pages()) {
    // Pages that do not apply to the probe are written neither before nor after and are skipped.
    if (!p.applies(c)) continue;
    const std::string open = "<T200" + p.tag + ">";
    auto sheets = [&open](const std::vector<std::string>& records) {
      std::vector<std::string> own;
      for (const std::string& r : records)
        if (r.compare(0, open.size(), open) == 0) own.push_back(r);
      return own;
    };
    if (sheets(before) != sheets(after)) list += p.code;
  }
  return list;
}

}  // namespace

bool unsigned_slot(std::string_view code, int n) {
  // The cache is shared by all callers; the lock also covers the probing, which runs only on a
  // section's first lookup.
  static std::mutex guard;
  static std::map<std::string, std::vector<bool>, std::less<>> known;
  // An out-of-range n returns false without probing or caching.
  if (n < 1 || n > store::kDatosValues) return false;
  const std::lock_guard<std::mutex> lock(guard);
  auto it = known.find(code);
  if (it == known.end()) {
    const std::string section(code);
    std::vector<bool> slots(static_cast<std::size_t>(store::kDatosValues), false);
    // Both regimes are probed, and a slot is marked when either run shows the fault.
    for (const char* regime : {"3", "4"}) {
      Company c = probe_company(regime);
      // Only the pages that read the section are written for each value.
      const std::string list = pages_reading(c, section);
      if (list.empty()) continue;
      for (int k = 1; k <= store::kDatosValues; ++k) {
        // A slot already found under regime "3" is not probed again under "4".
        if (slots[static_cast<std::size_t>(k - 1)]) continue;
        store::Values v(static_cast<std::size_t>(store::kDatosValues), 0.0);
        // Only value k is set, to -1000.00, so any kNegative fault can come only from it.
        v[static_cast<std::size_t>(k - 1)] = -1000.00;
        c.data[section] = {v};
        if (negative_in_unsigned_box(records_of(c, list))) slots[static_cast<std::size_t>(k - 1)] = true;
      }
    }
    it = known.emplace(section, std::move(slots)).first;
  }
  return it->second[static_cast<std::size_t>(n - 1)];
}

}  // namespace output::ret
