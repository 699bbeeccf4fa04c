/*
 * Builds the deposit XML as one string. CUEN_XML collects key lines in a Keys object in a fixed
 * order: identification, staff, period, distribution, statements, fixed flags, signatories and
 * presenter. It then wraps them between the header and the closing tags. Texts pass F_ALFAXML
 * before F_XMLCOD wraps them, and amounts pass xml_amount. Keys::text and Keys::amount drop empty
 * texts and zero amounts, while whole and line always write. The previous year's keys are the
 * current codes passed through previous_code.
 */
#include "output/accounts/xml.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/cp850.h"
#include "core/money.h"
#include "output/accounts/keys.h"
#include "output/return/record_text.h"

namespace output::accounts {

using output::ret::Company;
using output::ret::numeric;
using output::ret::positions;

std::string F_ALFAXML(std::string_view cp850) {
  // Trailing blanks go first, so a padded field ends at its last character.
  const std::string_view t = text::rtrim(cp850);
  std::string out;
  out.reserve(t.size());
  for (const char ch : t) {
    const auto b = static_cast<unsigned char>(ch);
    switch (b) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case 0xA4: out += 'n'; continue;  // ñ Ñ
      case 0xA5: out += 'N'; continue;
      case 0x87: out += 'c'; continue;  // ç Ç
      case 0x80: out += 'C'; continue;
      default: break;
    }
    // The vowels with an accent or a diaeresis, small and capital, without it.
    if (b >= 0x80) {
      switch (text::to_unicode(b)) {
        case U'á': case U'à': case U'â': case U'ä': out += 'a'; continue;
        case U'é': case U'è': case U'ê': case U'ë': out += 'e'; continue;
        case U'í': case U'ì': case U'î': case U'ï': out += 'i'; continue;
        case U'ó': case U'ò': case U'ô': case U'ö': out += 'o'; continue;
        case U'ú': case U'ù': case U'û': case U'ü': out += 'u'; continue;
        case U'Á': case U'À': case U'Â': case U'Ä': out += 'A'; continue;
        case U'É': case U'È': case U'Ê': case U'Ë': out += 'E'; continue;
        case U'Í': case U'Ì': case U'Î': case U'Ï': out += 'I'; continue;
        case U'Ó': case U'Ò': case U'Ô': case U'Ö': out += 'O'; continue;
        case U'Ú': case U'Ù': case U'Û': case U'Ü': out += 'U'; continue;
        default: break;
      }
    }
    // &, < and > fall inside 32 to 93 but were already replaced above. Any byte at or above 0x80
    // that no case matched becomes a blank, as does each of ^, `, { to ~ and any control byte.
    const bool kept = (b >= 32 && b <= 93) || b == '_' || (b >= 'a' && b <= 'z');
    out += kept ? ch : ' ';
  }
  return out;
}

// The value is inserted unchanged, so callers must pass text that already went through F_ALFAXML
// or a formatted number.
std::string F_XMLCOD(long long code, std::string_view value) {
  return "<Clave><Codigo>" + std::to_string(code) + "</Codigo><Valor>" + std::string(value) + "</Valor></Clave>";
}

std::string xml_amount(double amount) {
  // The amount is taken as whole hundredths and the sign is split off before dividing, so that
  // -0.05 gives c = -5, a = 5 and "-0.05". Dividing the signed value would lose the minus sign
  // when the whole part is 0.
  const long long c = std::llround(money::cents(amount) * 100);
  const unsigned long long a = static_cast<unsigned long long>(c < 0 ? -c : c);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", c < 0 ? "-" : "", a / 100, a % 100);
  return buf;
}

namespace {

// The key lines, in order; a key with an empty value is not written.
class Keys {
 public:
  void text(long long code, std::string_view cp850) {
    // The value is trimmed after the rule, so a text of blanks or of dropped characters writes no
    // key.
    const std::string v(text::trim(F_ALFAXML(cp850)));
    if (!v.empty()) line(code, v);
  }
  void amount(long long code, double x) {
    // A zero amount writes no key, while negative amounts are kept.
    if (money::cents(x) != 0) line(code, xml_amount(x));
  }
  // Always written, even when n is 0, as for key 1902.
  void whole(long long code, int n) { line(code, std::to_string(n)); }
  void date(long long code, const value::Date& d) {
    if (d.empty()) return;
    char buf[16];
    // The date is written as day.month.year with zero padding, for example 05.03.2022.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day(), d.month(), d.year());
    line(code, buf);
  }
  // Writes without the text rule; only the fixed literal and the padded email take this path
  // directly.
  void line(long long code, std::string_view value) { lines_.push_back(F_XMLCOD(code, value)); }
  std::vector<std::string>& lines() { return lines_; }

 private:
  std::vector<std::string> lines_;
};

std::string field(const Company& c, std::string_view name) { return c.field(name); }

// The street of the company: its parts trimmed and joined by one blank, an empty part leaving
// two blanks in a row; blanks at the end dropped.
std::string street(const Company& c) {
  std::string out;
  bool first = true;
  for (const char* name : {"CODIGVIA", "NOMBRVIA", "NUMERVIA", "ESCALVIA", "PISOVIA", "PUERTVIA"}) {
    // For example, parts CL, MAYOR and 3 followed by three empty parts build "CL MAYOR 3   ", and
    // the final rtrim leaves "CL MAYOR 3".
    if (!first) out += ' ';
    out += text::trim(field(c, name));
    first = false;
  }
  return std::string(text::rtrim(out));
}

void staff(Keys& k, const Company& c) {
  const std::vector<std::string>& i3 = c.records("I3");
  if (i3.empty()) return;
  // Each amount is a run of characters of the record, read by numeric.
  auto amount = [&k](long long code, const std::string& r, int from, int to) {
    k.amount(code, numeric(positions(r, from, to)));
  };
  amount(4001, i3[0], 15, 20);
  amount(40019, i3[0], 21, 26);
  amount(4002, i3[0], 27, 32);
  amount(40029, i3[0], 33, 38);
  // The second record holds the remaining rows, each as two six-character runs, one for the
  // current year and one for the previous year.
  if (i3.size() < 2) return;
  const std::string& r = i3[1];
  const struct {
    long long code;
    int now, before;  // first positions of six
  } rows[] = {{4010, 31, 1}, {4120, 37, 7}, {4121, 49, 19}, {4122, 43, 13}, {4123, 55, 25}};
  for (const auto& row : rows) {
    amount(row.code, r, row.now, row.now + 5);
    amount(previous_code(row.code), r, row.before, row.before + 5);
  }
}

void period(Keys& k, const Company& c) {
  k.date(1102, c.perini);
  k.date(1101, c.perfin);
  auto ymd = [&k](long long first, const value::Date& d, int year_shift) {
    if (d.empty()) return;
    k.whole(first, d.year() - year_shift);
    // Five-digit codes step by 1 and six-digit previous-year codes step by 10. Thus 110219 is
    // followed by 110229 and 110239, which are previous_code of 11022 and 11023.
    k.whole(first + (first > 100000 ? 10 : 1), d.month());
    k.whole(first + (first > 100000 ? 20 : 2), d.day());
  };
  ymd(11021, c.perini, 0);
  ymd(11011, c.perfin, 0);
  // The previous-year date keys are written only for a period of exactly the calendar year 2022,
  // with the year lowered by 1.
  if (c.perini == value::Date::from_ymd(2022, 1, 1) && c.perfin == value::Date::from_ymd(2022, 12, 31)) {
    ymd(110219, c.perini, 1);
    ymd(110119, c.perfin, 1);
  }
}

void distribution(Keys& k, const Company& c) {
  // Only positive keys are written here, while zero and negative ones are skipped.
  for (const KeyAmount& key : distribution_keys(c.ws.A_DIST1))
    if (key.amount > 0) k.amount(key.code, key.amount);
  for (const KeyAmount& key : distribution_keys(c.ws.A_DIST2))
    if (key.amount > 0) k.amount(previous_code(key.code), key.amount);
  // These read value 1 of the first and second M6 records.
  k.amount(94705, c.value("M6", 1, 1));
  k.amount(947059, c.value("M6", 1, 2));
}

void statements(Keys& k, const Company& c) {
  // Each key goes through Keys::amount, so zeros are dropped but negative figures are written,
  // unlike the distribution.
  for (const KeyAmount& key : balance_keys(c.ws.A_ACTI1, c.ws.A_PASI1)) k.amount(key.code, key.amount);
  for (const KeyAmount& key : balance_keys(c.ws.A_ACTI2, c.ws.A_PASI2)) k.amount(previous_code(key.code), key.amount);
  for (const KeyAmount& key : result_keys(c.ws.A_RESU1)) k.amount(key.code, key.amount);
  for (const KeyAmount& key : result_keys(c.ws.A_RESU2)) k.amount(previous_code(key.code), key.amount);
}

// The names of the administrators who sign the meeting's certificate ("+" at position 49 of
// an entry's data line), in record order, at most ten.
void signatories(Keys& k, const Company& c) {
  const std::vector<std::string>& i4 = c.records("I4");
  int rank = 0;
  // Only the even-indexed records are checked, each treated as an entry's data line, and rank
  // numbers the keys from 8091001.
  for (std::size_t i = 0; i < i4.size() && rank < 10; i += 2)
    if (positions(i4[i], 49, 49) == "+") k.text(8091000 + ++rank, positions(i4[i], 11, 45));
}

void presenter(Keys& k, const Company& c, const Presenter& p) {
  k.text(8081201, p.name);
  k.text(8081202, p.nif);
  k.text(8081203, std::string(text::rtrim(p.street)) + " " + p.number);
  k.text(8081205, p.postcode);
  k.text(8081204, p.municipality);
  // Key 8081206 gets the first two characters of the postcode, or fewer if it is shorter.
  k.text(8081206, p.postcode.substr(0, std::min<std::size_t>(2, p.postcode.size())));
  k.text(8081208, p.phone);
  k.text(8081002, field(c, "TOMO"));
  k.text(8081003, field(c, "FOLIO"));
  k.text(8081004, field(c, "HOJA"));
  // Always written, 50 characters.
  std::string email = F_ALFAXML(p.email);
  // A shorter address is padded to 50 characters and a longer one is kept whole; line writes it
  // even when it is blank.
  if (email.size() < 50) email.resize(50, ' ');
  k.line(8081209, email);
}

}  // namespace

std::string CUEN_XML(const Company& c, const Presenter& p) {
  const std::string nif(text::trim(field(c, "NIF")));
  const std::string name = field(c, "NOMBRE");

  Keys k;
  k.text(1010, nif);
  // A NIF starting with A sets key 1011 and one starting with B sets 1012; any other sets 1013.
  // Each of these keys has the value 1.
  k.whole(nif.starts_with('A') ? 1011 : nif.starts_with('B') ? 1012 : 1013, 1);
  k.text(1020, name);
  k.text(1022, street(c));
  k.text(1023, field(c, "MUNIC"));
  const std::string postcode = field(c, "CODIGPOS");
  k.text(1024, postcode);
  k.text(1025, postcode.substr(0, std::min<std::size_t>(2, postcode.size())));
  k.text(1031, field(c, "TELEFONO"));
  if (!c.records("I2").empty()) k.text(2010, positions(c.records("I2")[0], 1, 50));
  k.text(2001, field(c, "CNAE"));
  if (!c.records("I4").empty()) {
    k.amount(4211, numeric(c.text("I4", 52, 57)));
    k.amount(42119, numeric(c.text("I4", 58, 63)));
  }
  staff(k, c);
  period(k, c);
  const std::vector<std::string>& i3 = c.records("I3");
  // Key 1903 joins the first 64 characters of the third I3 record with those of the fourth, when
  // that record exists.
  if (i3.size() >= 3) k.text(1903, positions(i3[2], 1, 64) + (i3.size() >= 4 ? positions(i3[3], 1, 64) : std::string()));
  k.whole(1902, 0);
  distribution(k, c);
  statements(k, c);
  if (!c.perfin.empty()) {
    k.whole(8080030, c.perfin.day());
    k.whole(8080020, c.perfin.month());
    k.whole(8080190, c.perfin.year());
  }
  for (long long code : {8080850LL, 8080851LL, 8080852LL, 8080855LL, 8080800LL, 8080811LL, 8080819LL}) k.whole(code, 1);
  signatories(k, c);
  k.line(8081010, "333301001001E00010");
  presenter(k, c, p);
  if (!c.perfin.empty()) {
    char ddmmyy[8];
    std::snprintf(ddmmyy, sizeof ddmmyy, "%02d%02d%02d", c.perfin.day(), c.perfin.month(), c.perfin.year() % 100);
    // For example, NIF B12345678 and a period ending 31.12.2022 give B12311222.
    k.text(8081997, nif.substr(0, std::min<std::size_t>(3, nif.size())) + ddmmyy);
  }

  std::vector<std::string> doc = {
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
      "<Esquema xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
      "",
      "<Cabecera>",
      "<CIF>" + F_ALFAXML(nif) + "</CIF>",
      "<RazonSocial>" + F_ALFAXML(name) + "</RazonSocial>",
      // Cut before the text rule, so that an entity is never cut in half.
      "<Descripcion>" + F_ALFAXML(name.substr(0, std::min<std::size_t>(20, name.size()))) + "</Descripcion>",
      "<TipoCuestionario>Pymes</TipoCuestionario>",
      "<IdiomaCuestionario>Castellano</IdiomaCuestionario>",
      "<MemoriaNormalizada>False</MemoriaNormalizada>",
      "<Ejercicio>2022</Ejercicio>",
      "</Cabecera>",
      "",
      "<Claves>",
  };
  for (std::string& l : k.lines()) doc.push_back(std::move(l));
  for (const char* l : {"", "</Claves>", "", "</Esquema>"}) doc.emplace_back(l);
  std::string out;
  // Lines are joined by CR LF, and none follows the last one.
  for (std::size_t i = 0; i < doc.size(); ++i) {
    if (i) out += "\r\n";
    out += doc[i];
  }
  return out;
}

}  // namespace output::accounts
