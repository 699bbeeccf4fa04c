#include "output/return/company.h"

#include <charconv>

#include "core/cp850.h"
#include "core/money.h"
#include "output/return/record_text.h"
#include "store/tables.h"

namespace output::ret {

namespace {

// The usual stored figure, "[-]digits[.digits]" with at most 15 digits, as the whole number
// of its digits divided by the power of ten of its decimals: both exact in a double, so the
// division gives the double nearest the written figure, which is what the general reading
// gives, at a fraction of its cost (a company has thousands of values). False for anything
// else.
bool plain_amount(std::string_view t, double& x) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) ++i;
  long long digits = 0;
  int count = 0, decimals = -1;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++count > 15) return false;
    digits = digits * 10 + (c - '0');
    if (decimals >= 0) ++decimals;
  }
  if (count == 0) return false;
  x = static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
  if (negative) x = -x;
  return true;
}

double stored_amount(std::string_view field) {
  const std::string_view t = text::trim(field);
  double x = 0;
  if (t.empty()) return 0;
  if (!plain_amount(t, x) && std::from_chars(t.data(), t.data() + t.size(), x).ec != std::errc()) return 0;
  return x == 0 ? 0 : x;  // no negative zero
}

}  // namespace

double Company::value(std::string_view code, int n, int record) const {
  auto it = data.find(code);
  if (it == data.end() || record < 1 || record > static_cast<int>(it->second.size())) return 0;
  const store::Values& v = it->second[record - 1];
  return n >= 1 && n <= static_cast<int>(v.size()) ? v[n - 1] : 0;
}

std::string Company::text(std::string_view code, int from, int to, int record) const {
  const std::vector<std::string>& r = records(code);
  return positions(record >= 1 && record <= static_cast<int>(r.size()) ? std::string_view(r[record - 1])
                                                                     : std::string_view(),
                   from, to);
}

const std::vector<std::string>& Company::records(std::string_view code) const {
  static const std::vector<std::string> none;
  auto it = texts.find(code);
  return it == texts.end() ? none : it->second;
}

std::string Company::field(std::string_view name) const {
  auto it = fields.find(name);
  return it == fields.end() ? std::string() : it->second;
}

Company load_company(xbase::Workspace& db, std::uint32_t register_recno, const store::WorkingSet& ws) {
  Company c;
  c.ws = ws;
  auto fail = [](const xbase::Status& s) { throw store::ReadFailed(s); };

  xbase::Table& empre = *db.alias("EMPRE");
  if (xbase::Status s = empre.go_to(register_recno); !s) fail(s);
  c.number = static_cast<int>(empre.get("NUMERO").number());
  for (const char* name : {"NIF", "NOMBRE", "PERIODO", "CNAE", "TELEFONO", "MUNIC", "PROVI", "CODIGPOS",
                           "NOMBRVIA", "NUMERVIA", "CODIGVIA", "ESCALVIA", "PISOVIA", "PUERTVIA", "TOMO", "FOLIO",
                           "HOJA", "ESTADO", "CUENTA", "MEMORIA"})
    c.fields[name] = empre.get(name).text();
  c.perini = empre.get("PERINI").date();
  c.perfin = empre.get("PERFIN").date();

  // Every section of the company, in key order: the company's records follow each other in
  // the index, from the first key that begins with its number.
  const std::string prefix = store::section_key(c.number, "").substr(0, 3);
  for (const char* alias : {"DATOS", "CARAC"}) {
    xbase::Table& t = *db.alias(alias);
    if (xbase::Status s = t.seek(prefix); !s) fail(s);
    if (!t.found()) continue;
    const bool numbers = std::string_view(alias) == "DATOS";
    while (!t.eof() && static_cast<int>(t.get(1).number()) == c.number) {
      const std::string code = t.get(2).text();
      if (numbers) {
        store::Values v(store::kDatosValues);
        // The stored text of a value with two decimals read as the nearest double, which is
        // what rounding it to cents would give; blanks read as 0.
        for (int n = 1; n <= store::kDatosValues; ++n) v[n - 1] = stored_amount(t.raw(n + 2));
        c.data[code].push_back(std::move(v));
      } else {
        c.texts[code].push_back(t.get(3).text());
      }
      if (xbase::Status s = t.skip(1); !s) fail(s);
    }
  }
  return c;
}

}  // namespace output::ret
