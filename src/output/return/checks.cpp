// The rules of the check before filing and before the deposit. Each rule reads the loaded
// company and says, in Spanish with the figures, what is wrong; the table gives each its
// code, its kind and the page and box it concerns. Amounts are compared in cents, each slot
// rounded first, as the screens add them.

#include "output/return/checks.h"

#include <cctype>
#include <cmath>
#include <functional>

#include "core/cp850.h"
#include "core/money.h"
#include "core/taxid.h"
#include "output/return/design.h"
#include "output/return/pages.h"
#include "output/return/record_text.h"
#include "tax/adjustments.h"
#include "tax/liquidation.h"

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

// Equity in a year's balance sheet: slots 1 to 13 and slot 33 (the last of the reserves).
double equity_of(const std::vector<double>& liabilities) {
  return money::cents(total(liabilities, 1, 13) + slot(liabilities, 33));
}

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

// Value n of a section's first record, rounded.
double val(const Company& c, const char* code, int n) { return money::cents(c.value(code, n)); }

// The offset of earlier years' negative bases (page "A6" slot 25) not above what the credit
// pages hold ("D5" value 29) nor above the limit the page's own terms give it; a cooperative's
// offset of negative gross tax ("L1" slot 12) not above its "D5" value 30.
void offsets(const Company& c, Texts& out) {
  const bool cooperative = c.ws.M_REGTRIBU == "4";
  if (cooperative) {
    const double applied = val(c, "L1", 12), available = val(c, "D5", 30);
    if (c.has_data("L1") && applied > available)
      out.push_back(cp("COMPENSACIÓN DE CUOTAS NEGATIVAS APLICADA ") + amount(applied) + " SUPERIOR A LA DISPONIBLE " +
                    amount(available));
    return;
  }
  if (!c.has_data("A6")) return;
  const double applied = val(c, "A6", 25), available = val(c, "D5", 29);
  if (applied <= 0) return;
  if (applied > available) {
    out.push_back(cp("COMPENSACIÓN DE BASES NEGATIVAS APLICADA ") + amount(applied) + " SUPERIOR A LA DISPONIBLE " +
                  amount(available));
    return;
  }
  // The page computed again as it stands, claiming all that is available: what it applies
  // then is the most the law lets it apply.
  tax::Slots page(tax::kFinalSlots, 0.0);
  const store::Values& stored = c.data.at("A6").front();
  for (std::size_t i = 0; i < page.size() && i < stored.size(); ++i) page[i] = stored[i];
  tax::FinalTerms terms;
  terms.days = !c.perini.empty() && !c.perfin.empty() && !(c.perfin < c.perini) ? c.perfin - c.perini + 1 : 365;
  terms.band = tax::company_band(c.ws);
  if (money::cents(page[5]) == 0) page[5] = tax::offset_percentage(terms.band);
  page[20] = available;
  tax::F_AJUST_2(page, '0', terms);
  const double limit = money::cents(page[24]);
  if (applied > limit)
    out.push_back(cp("COMPENSACIÓN DE BASES NEGATIVAS APLICADA ") + amount(applied) + cp(" SUPERIOR A SU LÍMITE ") +
                  amount(limit));
}

// The credits the liquidation applied: the double-taxation lines of "L2" (9 to 14, applied in
// slots 29 to 34) not above the credit pages' totals; the ranked credits of "L4" (slots 3 to
// 8, applied in slots 13 to 18) not above those totals nor above their legal limits for the
// tax the page starts from.
void credits(const Company& c, Texts& out) {
  static const char* const l2_names[] = {"DOBLE IMPOSICIÓN INTERNA", "DOBLE IMPOSICIÓN INTERNA, 2º BLOQUE",
                                         "DOBLE IMPOSICIÓN INTERNA, IMPORTE", "DOBLE IMPOSICIÓN INTERNACIONAL",
                                         "DOBLE IMPOSICIÓN INTERNACIONAL, BLOQUE 2",
                                         "DOBLE IMPOSICIÓN INTERNACIONAL, OTROS"};
  static const char* const l4_names[] = {"INCENTIVAR ACTIVIDADES (1)", "SIN LÍMITE, 1ER GRUPO", "SIN LÍMITE, 2º GRUPO",
                                         "PRODUCCIONES Y ESPECTÁCULOS", "INCENTIVAR ACTIVIDADES (2)",
                                         "CON LÍMITES PROPIOS"};
  auto above = [&out](const char* name, double applied, double bound, const char* what) {
    out.push_back(cp("DEDUCCIÓN ") + cp(name) + " APLICADA " + amount(applied) + cp(what) + amount(bound));
  };
  if (c.has_data("L2")) {
    tax::Slots l2(tax::kL2Slots, 0.0);
    tax::prepare_L2(l2, c.ws.A_DEDUC);
    for (int k = 9; k <= 14; ++k) {
      const double applied = val(c, "L2", k + 20), available = money::cents(l2[static_cast<std::size_t>(k - 1)]);
      if (applied > 0 && applied > available) above(l2_names[k - 9], applied, available, " SUPERIOR A LA DISPONIBLE ");
    }
  }
  if (c.has_data("L4")) {
    tax::Slots l4(tax::kL4Slots, 0.0);
    l4[0] = val(c, "L4", 1);
    tax::LiquidationTerms terms;
    terms.regime = c.ws.M_REGTRIBU;
    terms.transparency = c.ws.M_TIPOTRAN;
    terms.non_residents = c.ws.M_NORETRAN;
    const tax::Caps caps = tax::prepare_L4(l4, c.ws.A_DEDUC, terms);
    for (int k = 3; k <= 8; ++k) {
      const double applied = val(c, "L4", k + 10);
      if (applied <= 0) continue;
      const double available = money::cents(l4[static_cast<std::size_t>(k - 1)]);
      const double limit = money::cents(caps.ALIQU2[static_cast<std::size_t>(k - 2)]);
      if (applied > available) above(l4_names[k - 3], applied, available, " SUPERIOR A LA DISPONIBLE ");
      else if (applied > limit) above(l4_names[k - 3], applied, limit, " SUPERIOR A SU LÍMITE ");
    }
  }
}

// ---- Warnings -----------------------------------------------------------------------------

// Equity below half the subscribed capital less the uncalled: a legal cause of dissolution.
void equity_below_half(const Company& c, Texts& out) {
  const double capital = money::cents(slot(c.ws.A_PASI1, 1) + slot(c.ws.A_PASI1, 2));
  const double equity = equity_of(c.ws.A_PASI1);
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

// The percentage of the base that earlier years' losses may take (page "A6" slot 6) against
// the band of the turnover of the twelve months before the period (the previous year's
// profit and loss, slot 1): 70 below 20 million, 50 to 60 million, 25 above.
void turnover_band(const Company& c, Texts& out) {
  if (c.ws.M_REGTRIBU == "4" || !c.has_data("A6")) return;
  const double typed = val(c, "A6", 6);
  const int due = tax::offset_percentage(tax::company_band(c.ws));
  if (typed == 0 || money::cents(typed - due) == 0) return;
  out.push_back(cp("PORCENTAJE DE COMPENSACIÓN DE BASES NEGATIVAS ") + std::to_string(static_cast<int>(std::lround(typed))) +
                " % CON CIFRA DE NEGOCIOS 2021 DE " + amount(slot(c.ws.A_RESU2, 1)) + " (LE CORRESPONDE EL " +
                std::to_string(due) + " %)");
}

// The reduced-rate class against the company: the incentives of a small company (flag 4,
// class "1") need a turnover below 10 million in the year before; the 15 % rate of a new
// entity needs its class ("4" or "5"), which a stored rate outlives when the class is taken
// away (the general regime keeps a stored rate when it liquidates again).
void rate_class(const Company& c, Texts& out) {
  const double previous = slot(c.ws.A_RESU2, 1);
  if (c.ws.M_REDUDIME == "1" && previous >= 10000000.00)
    out.push_back(cp("INCENTIVOS DE REDUCIDA DIMENSIÓN CON CIFRA DE NEGOCIOS 2021 DE ") + amount(previous) +
                  cp(" (LÍMITE 10.000.000,00)"));
  const bool new_entity = c.ws.M_REDUDIME == "4" || c.ws.M_REDUDIME == "5";
  const double rate = val(c, "L1", 7);
  if (c.ws.M_REGTRIBU == "0" && c.has_data("L1") && val(c, "L1", 1) > 0 && !new_entity && rate > 0 && rate < 25)
    out.push_back(cp("TIPO DE GRAVAMEN DEL ") + spanish_amount(rate) + cp(" % SIN SER ENTIDAD DE NUEVA CREACIÓN"));
}

// The statement of changes in equity ("EC": the year before in slots 1 to 110, the year in
// 111 to 220, each the grid of its movements) ends each year with the equity of the balance
// sheet.
void equity_statement(const Company& c, Texts& out) {
  const auto found = c.data.find("EC");
  if (found == c.data.end()) return;
  // Record 1 holds slots 1 to 60, record 2 61 to 110, record 3 111 to 170, record 4 171 to 220.
  double half[2] = {0, 0};
  bool any = false;
  for (std::size_t r = 0; r < found->second.size() && r < 4; ++r) {
    const store::Values& v = found->second[r];
    const std::size_t n = r % 2 == 0 ? 60 : 50;
    for (std::size_t i = 0; i < n && i < v.size(); ++i) {
      half[r / 2] += money::cents(v[i]);
      any = any || money::cents(v[i]) != 0;
    }
  }
  if (!any) return;
  const std::pair<double, double> years[] = {{money::cents(half[1]), equity_of(c.ws.A_PASI1)},
                                             {money::cents(half[0]), equity_of(c.ws.A_PASI2)}};
  const char* names[] = {"2022", "2021"};
  for (int y = 0; y < 2; ++y)
    if (differ(years[y].first, years[y].second))
      out.push_back(cp("ESTADO DE CAMBIOS: PATRIMONIO NETO ") + names[y] + " " + amount(years[y].first) +
                    " <> BALANCE " + amount(years[y].second));
}

// The three instalments paid on account ("L5" slots 5 to 7) above the gross tax ("L1" slot 10).
void payments_on_account(const Company& c, Texts& out) {
  if (!c.has_data("L5")) return;
  const double paid = money::cents(val(c, "L5", 5) + val(c, "L5", 6) + val(c, "L5", 7));
  const double gross = val(c, "L1", 10);
  if (paid > 0 && paid > gross)
    out.push_back(cp("PAGOS FRACCIONADOS ") + amount(paid) + cp(" SUPERIORES A LA CUOTA ÍNTEGRA ") + amount(gross));
}

// A cooperative with a positive base and no reduction for its compulsory reserve fund typed
// on page "A6" (slot 19).
void cooperative_reduction(const Company& c, Texts& out) {
  if (c.ws.M_REGTRIBU != "4" || !c.has_data("A6")) return;
  if (val(c, "A6", 19) == 0 && val(c, "A6", 40) > 0)
    out.push_back(cp("COOPERATIVA SIN REDUCCIÓN POR LA DOTACIÓN AL FONDO DE RESERVA OBLIGATORIO"));
}

// Nothing at all in the previous year's balance sheet and profit and loss, in a company that
// is not newly created (no new-entity answer at position 53 of its characteristics).
void previous_year(const Company& c, Texts& out) {
  for (const std::vector<double>* a : {&c.ws.A_ACTI2, &c.ws.A_PASI2, &c.ws.A_RESU2})
    for (double x : *a)
      if (money::cents(x) != 0) return;
  const std::string fresh = c.text("I3", 53, 53);
  if (fresh == "1" || fresh == "2") return;
  out.push_back(cp("CIFRAS DEL EJERCICIO 2021 A CERO EN UNA ENTIDAD QUE NO ES DE NUEVA CREACIÓN"));
}

// ---- Before the deposit ------------------------------------------------------------------

// The notes' six numeric tables ("M1" to "M6"): missing, or nothing but zeros.
void notes(const Company& c, Texts& out) {
  for (const char* code : {"M1", "M2", "M3", "M4", "M5", "M6"}) {
    const auto found = c.data.find(code);
    if (found == c.data.end()) continue;
    for (const store::Values& record : found->second)
      for (double x : record)
        if (money::cents(x) != 0) return;
  }
  out.push_back(cp("MEMORIA SIN DATOS: CUADROS NORMALIZADOS MP5 A MP15 EN BLANCO"));
}

void management_report(const Company& c, Texts& out) {
  for (const std::string& r : c.records("IG"))
    if (!trimmed(r).empty()) return;
  out.push_back(cp("SIN INFORME DE GESTIÓN"));
}

// The certificate's model, "1" to "8", at position 1 of its first record; blank when missing.
char certificate_model(const Company& c) {
  const std::string m = c.text("CJ", 1, 1);
  return !m.empty() && m[0] >= '1' && m[0] <= '8' ? m[0] : ' ';
}

void certificate(const Company& c, Texts& out) {
  if (certificate_model(c) == ' ') out.push_back(cp("SIN CERTIFICACIÓN DE LA JUNTA (MODELO EN BLANCO)"));
}

// Among the administrators, someone who signs the accounts (position 51) and someone who
// signs the certificate (position 49). Without administrators at all the warning of the list
// says it already.
void signatories(const Company& c, Texts& out) {
  const std::vector<std::string>& i4 = c.records("I4");
  if (i4.empty()) return;
  bool accounts = false, certificate = false;
  for (std::size_t i = 0; i < i4.size(); i += 2) {
    accounts = accounts || positions(i4[i], 51, 51) == "+";
    certificate = certificate || positions(i4[i], 49, 49) == "+";
  }
  if (!accounts) out.push_back(cp("NINGÚN ADMINISTRADOR FIRMA LAS CUENTAS ANUALES"));
  if (!certificate) out.push_back(cp("NINGÚN ADMINISTRADOR FIRMA LA CERTIFICACIÓN DE LA JUNTA"));
}

// A meeting that was called (models 3 to 6 give its attendance) certified with no member
// present or represented, or with none of the capital.
void attendance(const Company& c, Texts& out) {
  const char model = certificate_model(c);
  if (model < '3' || model > '6') return;
  const int present = static_cast<int>(numeric(c.text("CJ", 63, 65)));
  const int present_pct = static_cast<int>(numeric(c.text("CJ", 66, 68)));
  const int represented = static_cast<int>(numeric(c.text("CJ", 69, 71)));
  const int represented_pct = static_cast<int>(numeric(c.text("CJ", 72, 74)));
  if (present + represented > 0 && present_pct + represented_pct > 0) return;
  out.push_back(cp("JUNTA CERTIFICADA SIN NADIE PRESENTE: ") + std::to_string(present) + " SOCIOS PRESENTES (" +
                std::to_string(present_pct) + " %) Y " + std::to_string(represented) + " REPRESENTADOS (" +
                std::to_string(represented_pct) + " %)");
}

// The DEPOSITO.XML already in the company's deposit folder names another company in its
// header: the deposit was made for someone else, or into the wrong folder.
void deposit_of_another(const Company& c, std::string_view xml, Texts& out) {
  const std::string_view open = "<CIF>", close = "</CIF>";
  const std::size_t from = xml.find(open);
  if (from == std::string_view::npos) return;
  const std::size_t to = xml.find(close, from + open.size());
  if (to == std::string_view::npos) return;
  std::string cif = trimmed(xml.substr(from + open.size(), to - from - open.size()));
  if (cif.empty() || cif.size() > 20) return;
  for (char& ch : cif) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (cif != trimmed(c.field("NIF")))
    out.push_back(cp("EL DEPOSITO.XML DE LA CARPETA DEL DEPÓSITO ES DE OTRA EMPRESA: CIF ") + cif);
}

// ---- The table ----------------------------------------------------------------------------

// Which checks a rule belongs to: the return's only, the return's and the accounts' (checked
// before the deposit too), or the deposit's only.
enum class Scope { Return, Both, Deposit };

// A rule reads the company; a rule of the deposit may read the DEPOSITO.XML already in the
// company's deposit folder instead (`find_file`).
struct Rule {
  const char* code;
  Severity severity;
  const char* page;
  const char* box;
  void (*find)(const Company&, Texts&);
  Scope scope;
  void (*find_file)(const Company&, std::string_view, Texts&) = nullptr;
};

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

const Rule kRules[] = {
    {"NIF", E, "1 ", "", tax_number, Scope::Both},
    {"PER", E, "1 ", "", period, Scope::Return},
    {"BAL1", E, "6 ", "00252", balance_current, Scope::Both},
    {"BAL2", E, "6 ", "00252", balance_previous, Scope::Both},
    {"RES1", E, "8 ", "00500", result_in_balance, Scope::Both},
    {"RES2", E, "2D", "", result_in_distribution, Scope::Both},
    {"DIS", E, "2D", "", distribution, Scope::Both},
    {"LIQ", E, "", "", liquidation, Scope::Return},
    {"IBAN", E, "", "", account, Scope::Return},
    {"NEG", E, "", "", unsigned_negative, Scope::Return},
    {"NIFL", E, "2 ", "", list_tax_numbers, Scope::Both},
    {"PCT", E, "2 ", "", shares, Scope::Both},
    {"COMP", E, "", "", offsets, Scope::Return},
    {"DEDU", E, "14", "", credits, Scope::Return},
    {"DISO", W, "5 ", "00185", equity_below_half, Scope::Both},
    {"ADM", W, "2 ", "", administrators, Scope::Both},
    {"CNAE", W, "1 ", "", activity, Scope::Return},
    {"DOM", W, "", "", address, Scope::Both},
    {"TRAM", W, "1 ", "", turnover_band, Scope::Return},
    {"TIPO", W, "", "", rate_class, Scope::Return},
    {"ECPN", W, "", "", equity_statement, Scope::Both},
    {"PAGO", W, "14", "", payments_on_account, Scope::Return},
    {"COOP", W, "", "", cooperative_reduction, Scope::Return},
    {"ANT", W, "", "", previous_year, Scope::Both},
    {"MEM", W, "", "", notes, Scope::Deposit},
    {"INF", W, "", "", management_report, Scope::Deposit},
    {"CER", W, "", "", certificate, Scope::Deposit},
    {"FIRM", W, "", "", signatories, Scope::Deposit},
    {"JUNT", W, "", "", attendance, Scope::Deposit},
    {"XML", W, "", "", nullptr, Scope::Deposit, deposit_of_another},
};

}  // namespace

namespace {

enum class Checked { Return, Accounts, Deposit };

bool applies(Scope scope, Checked checked) {
  switch (checked) {
    case Checked::Return: return scope != Scope::Deposit;
    case Checked::Accounts: return scope == Scope::Both;
    case Checked::Deposit: return scope != Scope::Return;
  }
  return false;
}

std::vector<Finding> check(const Company& company, Checked checked, std::string_view deposit_xml = {}) {
  std::vector<Finding> findings;
  Texts texts;
  for (const Rule& rule : kRules) {
    if (!applies(rule.scope, checked)) continue;
    texts.clear();
    if (rule.find) rule.find(company, texts);
    if (rule.find_file) rule.find_file(company, deposit_xml, texts);
    for (std::string& t : texts) findings.push_back({rule.code, rule.severity, rule.page, rule.box, std::move(t)});
  }
  return findings;
}

}  // namespace

std::vector<Finding> check_company(const Company& company) { return check(company, Checked::Return); }

std::vector<Finding> check_accounts(const Company& company) { return check(company, Checked::Accounts); }

std::vector<Finding> check_deposit(const Company& company, std::string_view deposit_xml) {
  return check(company, Checked::Deposit, deposit_xml);
}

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
