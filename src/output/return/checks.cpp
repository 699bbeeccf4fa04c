// The rules of the check before filing and before the deposit. Each rule reads the loaded
// company and says, in Spanish with the figures, what is wrong; the table gives each its
// code, its kind and the page and box it concerns. Amounts are compared in cents, each slot
// rounded first, as the screens add them.

#include "output/return/checks.h"

#include <cmath>
#include <functional>

#include "core/cp850.h"
#include "core/money.h"
#include "core/taxid.h"
#include "output/return/design.h"
#include "output/return/pages.h"
#include "output/return/record_text.h"

namespace output::ret {

namespace {

using Texts = std::vector<std::string>;

// Slots a to b (1-based) of an array, each rounded to cents, added and rounded.
double total(const std::vector<double>& a, int from, int to) {
  double s = 0;
  for (int k = from; k <= to && static_cast<std::size_t>(k) <= a.size(); ++k) s += money::cents(a[static_cast<std::size_t>(k - 1)]);
  return money::cents(s);
}
double slot(const std::vector<double>& a, int k) {
  return static_cast<std::size_t>(k) <= a.size() ? money::cents(a[static_cast<std::size_t>(k - 1)]) : 0.0;
}
bool differ(double a, double b) { return money::cents(a - b) != 0; }

// UTF-8 pieces of the texts are turned into code page 850 once, here.
std::string cp(std::string_view utf8) { return text::cp850(utf8); }
std::string amount(double x) { return spanish_amount(x); }

std::string trimmed(std::string_view s) { return std::string(text::trim(s)); }

// ---- Errors -------------------------------------------------------------------------------

void tax_number(const Company& c, Texts& out) {
  const std::string nif = trimmed(c.field("NIF"));
  if (!taxid::valid(nif)) out.push_back(cp("NIF DE LA ENTIDAD NO VÁLIDO: ") + (nif.empty() ? cp("(EN BLANCO)") : nif));
}

void period(const Company& c, Texts& out) {
  if (trimmed(c.field("PERIODO")).empty()) out.push_back("TIPO DE PERIODO IMPOSITIVO EN BLANCO");
  if (c.perini.empty() || c.perfin.empty()) {
    out.push_back(cp("PERIODO IMPOSITIVO SIN FECHA DE INICIO O DE FIN"));
    return;
  }
  if (c.perfin < c.perini) {
    out.push_back(cp("PERIODO IMPOSITIVO IMPOSIBLE: FIN ") + c.perfin.dmy() + " ANTERIOR AL INICIO " + c.perini.dmy());
    return;
  }
  // Twelve months at most: the end before the same day of the next year. A start on 29
  // February is counted to 28 February of the next year.
  const int day = c.perini.month() == 2 && c.perini.day() == 29 ? 28 : c.perini.day();
  const value::Date limit = value::Date::from_ymd(c.perini.year() + 1, c.perini.month(), day);
  if (!(c.perfin < limit))
    out.push_back(cp("PERIODO IMPOSITIVO DE MÁS DE 12 MESES: ") + c.perini.dmy() + " A " + c.perfin.dmy());
  if (c.perini.year() != 2022)
    out.push_back(cp("PERIODO IMPOSITIVO QUE NO EMPIEZA EN 2022: INICIO ") + c.perini.dmy());
}

void balance(const std::vector<double>& assets, const std::vector<double>& liabilities, const char* year,
             Texts& out) {
  const double a = total(assets, 1, 21), p = total(liabilities, 1, 33);
  if (differ(a, p))
    out.push_back("ACTIVO " + amount(a) + " <> PATRIMONIO NETO Y PASIVO " + amount(p) + " (DIFERENCIA " +
                  amount(a - p) + ") EN " + year);
}
void balance_current(const Company& c, Texts& out) { balance(c.ws.A_ACTI1, c.ws.A_PASI1, "2022", out); }
void balance_previous(const Company& c, Texts& out) { balance(c.ws.A_ACTI2, c.ws.A_PASI2, "2021", out); }

double pl_result(const Company& c) { return total(c.ws.A_RESU1, 1, 54); }

void result_in_balance(const Company& c, Texts& out) {
  const double r = pl_result(c), b = slot(c.ws.A_PASI1, 10);
  if (differ(r, b))
    out.push_back(cp("RESULTADO DE PÉRDIDAS Y GANANCIAS ") + amount(r) + " <> RESULTADO DEL BALANCE " + amount(b));
}

void result_in_distribution(const Company& c, Texts& out) {
  const double r = pl_result(c), d = slot(c.ws.A_DIST1, 1);
  if (differ(r, d))
    out.push_back(cp("RESULTADO DE PÉRDIDAS Y GANANCIAS ") + amount(r) + cp(" <> BASE DE LA DISTRIBUCIÓN ") + amount(d));
}

// The base (slots 1 to 3) is all applied: slots 4 to 11, and what is left as the remainder
// (slot 12, which the screen works out and imported data may not).
void distribution(const Company& c, Texts& out) {
  const double base = total(c.ws.A_DIST1, 1, 3), applied = total(c.ws.A_DIST1, 4, 12);
  if (differ(base, applied))
    out.push_back(cp("DISTRIBUCIÓN DEL RESULTADO: BASE ") + amount(base) + cp(" <> APLICACIÓN ") + amount(applied) +
                  " (DIFERENCIA " + amount(base - applied) + ")");
}

// Only a liquidation sets ESTADO to "L " and finishing to "- " or "+ "; every data screen
// stores "  ", so blanks after a liquidation mean data saved since.
void liquidation(const Company& c, Texts& out) {
  if (!trimmed(c.field("ESTADO")).empty()) return;
  out.push_back(c.has_data("L5") ? cp("DATOS GRABADOS DESPUÉS DE LA LIQUIDACIÓN: LIQUIDE DE NUEVO")
                                 : cp("DECLARACIÓN SIN LIQUIDAR"));
}

void account(const Company& c, Texts& out) {
  const char kind = return_kind(c);
  if (kind == ' ') {
    out.push_back(cp("DEVOLUCIÓN DE ") + amount(-c.value("L5", 19)) + " SIN CUENTA IBAN");
    return;
  }
  if (kind != 'D' && kind != 'U') return;
  const std::string iban = "ES" + c.text("BA", 1, 22);
  if (!valid_iban(iban))
    out.push_back((kind == 'D' ? cp("DEVOLUCIÓN") : cp("DOMICILIACIÓN")) + cp(" CON CUENTA IBAN NO VÁLIDA: ") + iban);
}

// A negative value of a section's first record that reaches a box without a sign.
void unsigned_negative(const Company& c, Texts& out) {
  for (const auto& [code, records] : c.data) {
    if (records.empty()) continue;
    const store::Values& v = records.front();
    for (std::size_t i = 0; i < v.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      if (money::cents(v[i]) < 0 && unsigned_slot(code, n))
        out.push_back("IMPORTE NEGATIVO " + amount(v[i]) + cp(" EN EL APARTADO ") + trimmed(code) + ", VALOR " +
                      std::to_string(n) + ", DE UNA CASILLA SIN SIGNO");
    }
  }
}

// Every tax number of the lists: administrators ("I4", two records an entry), holdings
// ("P1") and shareholders ("P2", whose number the return carries only with a province or
// country code). A blank number is not checked here.
void list_tax_numbers(const Company& c, Texts& out) {
  // The name ends at position 45 (39 in "P2").
  auto check = [&out](const char* list, const std::string& record, int name_end = 45) {
    const std::string nif = trimmed(positions(record, 1, 10));
    if (!nif.empty() && !taxid::valid(nif))
      out.push_back(cp("NIF NO VÁLIDO EN ") + cp(list) + ": " + nif + " " + trimmed(positions(record, 11, name_end)));
  };
  const std::vector<std::string>& i4 = c.records("I4");
  for (std::size_t i = 0; i < i4.size(); i += 2) check("ADMINISTRADORES", i4[i]);
  for (const std::string& r : c.records("P1")) check("PARTICIPACIONES", r);
  for (const std::string& r : c.records("P2"))
    if (numeric(positions(r, 40, 41)) > 0) check("SOCIOS", r, 39);
}

// No share above 100 %, and the shareholders' shares not above 100 % together.
void shares(const Company& c, Texts& out) {
  auto pct = [](double x) { return spanish_amount(x) + " %"; };
  for (const std::string& r : c.records("P1")) {
    const double p = money::cents(numeric(positions(r, 58, 63)));
    if (p > 100) out.push_back(cp("PARTICIPACIÓN DEL ") + pct(p) + " EN " + trimmed(positions(r, 11, 45)));
  }
  double sum = 0;
  for (const std::string& r : c.records("P2")) {
    const double p = money::cents(numeric(positions(r, 52, 57)));
    if (p > 100) out.push_back(cp("PARTICIPACIÓN DEL ") + pct(p) + " DE " + trimmed(positions(r, 11, 39)));
    sum += p;
  }
  sum = money::cents(sum);
  if (sum > 100) out.push_back("LOS SOCIOS SUMAN EL " + pct(sum) + " DEL CAPITAL");
}

// ---- Warnings -----------------------------------------------------------------------------

// Equity below half the subscribed capital less the uncalled: a legal cause of dissolution.
void equity_below_half(const Company& c, Texts& out) {
  const double capital = money::cents(slot(c.ws.A_PASI1, 1) + slot(c.ws.A_PASI1, 2));
  const double equity = total(c.ws.A_PASI1, 1, 13);
  if (capital > 0 && money::cents(equity * 2 - capital) < 0)
    out.push_back("PATRIMONIO NETO " + amount(equity) + " INFERIOR A LA MITAD DEL CAPITAL " + amount(capital) +
                  cp(" (CAUSA DE DISOLUCIÓN)"));
}

void administrators(const Company& c, Texts& out) {
  if (c.records("I4").empty()) out.push_back("SIN ADMINISTRADORES");
}

void activity(const Company& c, Texts& out) {
  if (numeric(c.field("CNAE")) <= 0) out.push_back(cp("SIN CÓDIGO DE ACTIVIDAD (CNAE)"));
}

void address(const Company& c, Texts& out) {
  if (trimmed(c.field("NOMBRVIA")).empty() || trimmed(c.field("MUNIC")).empty())
    out.push_back(cp("DOMICILIO FISCAL INCOMPLETO (VÍA O MUNICIPIO EN BLANCO)"));
}

// ---- The table ----------------------------------------------------------------------------

// `accounts`: the rule concerns the annual accounts too, and is checked before the deposit.
struct Rule {
  const char* code;
  Severity severity;
  const char* page;
  const char* box;
  void (*find)(const Company&, Texts&);
  bool accounts;
};

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

const Rule kRules[] = {
    {"NIF", E, "1 ", "", tax_number, true},
    {"PER", E, "1 ", "", period, false},
    {"BAL1", E, "6 ", "00252", balance_current, true},
    {"BAL2", E, "6 ", "00252", balance_previous, true},
    {"RES1", E, "8 ", "00500", result_in_balance, true},
    {"RES2", E, "2D", "", result_in_distribution, true},
    {"DIS", E, "2D", "", distribution, true},
    {"LIQ", E, "", "", liquidation, false},
    {"IBAN", E, "", "", account, false},
    {"NEG", E, "", "", unsigned_negative, false},
    {"NIFL", E, "2 ", "", list_tax_numbers, true},
    {"PCT", E, "2 ", "", shares, true},
    {"DISO", W, "5 ", "00185", equity_below_half, true},
    {"ADM", W, "2 ", "", administrators, true},
    {"CNAE", W, "1 ", "", activity, false},
    {"DOM", W, "", "", address, true},
};

}  // namespace

namespace {

std::vector<Finding> check(const Company& company, bool accounts_only) {
  std::vector<Finding> findings;
  Texts texts;
  for (const Rule& rule : kRules) {
    if (accounts_only && !rule.accounts) continue;
    texts.clear();
    rule.find(company, texts);
    for (std::string& t : texts) findings.push_back({rule.code, rule.severity, rule.page, rule.box, std::move(t)});
  }
  return findings;
}

}  // namespace

std::vector<Finding> check_company(const Company& company) { return check(company, false); }

std::vector<Finding> check_accounts(const Company& company) { return check(company, true); }

bool has_errors(const std::vector<Finding>& findings) {
  for (const Finding& f : findings)
    if (f.error()) return true;
  return false;
}

std::string Finding::line() const {
  std::string s = severity == Severity::Error ? "ERROR " : "AVISO ";
  s += text::pad(code, 4);
  if (!page.empty()) s += cp(" PÁG. ") + text::pad(text::trim(page), 2);
  if (!box.empty()) s += " [" + box + "]";
  s += " " + text;
  return s;
}

std::string spanish_amount(double x) {
  const double c = money::cents(x);
  const long long hundredths = std::llround(std::fabs(c) * 100);
  std::string whole = std::to_string(hundredths / 100);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ".");
  const long long part = hundredths % 100;
  return std::string(c < 0 ? "-" : "") + whole + "," + (part < 10 ? "0" : "") + std::to_string(part);
}

bool valid_iban(std::string_view iban) {
  std::string s;
  for (char ch : iban)
    if (ch != ' ') s += ch;
  if (s.size() != 24 || s[0] != 'E' || s[1] != 'S') return false;
  for (std::size_t i = 2; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  // The account, then the country as digits (E = 14, S = 28), then the check digits.
  const std::string moved = s.substr(4) + "1428" + s.substr(2, 2);
  int rest = 0;
  for (char ch : moved) rest = (rest * 10 + (ch - '0')) % 97;
  return rest == 1;
}

}  // namespace output::ret
