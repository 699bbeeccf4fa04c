/*
 * Handles the finishing of a declaration: ACABAR paints a summary of the stored liquidation, then
 * marks the return as finished and printed in the company's register record. It then runs
 * F_PREPABAN for the payment data and repeats the pattern for the annual accounts. PaymentData
 * maps the 37-position "BA" text to fields and back. iban_error checks the account's two control
 * digits and then the IBAN's modulo-97 check before F_PREPABAN stores it. The summaries read
 * sections A1 and L1 to L7 through store::Sections, and the status writes retry under the register
 * lock until they commit.
 */
#include "entry/finishing.h"

#include "entry/balance.h"
#include "entry/identification.h"
#include "console/keys.h"
#include "core/cp850.h"
#include "core/money.h"
#include "shell/kit.h"
#include "shell/mask.h"
#include "store/codes.h"
#include "store/tables.h"

namespace entry {

using shell::Context;
using shell::Var;
namespace key = console::key;

// ---- The payment data --------------------------------------------------------------------

PaymentData PaymentData::from_text(std::string_view stored) {
  // Padding first lets short or empty stored text slice safely: check is positions 0-1, the five
  // groups 2-21, the receipt 22-34, cash 35 and renounce 36.
  const std::string t = text::pad(stored, kPaymentWidth);
  PaymentData p;
  p.check = t.substr(0, 2);
  for (int g = 0; g < 5; ++g) p.groups[g] = t.substr(2 + 4 * g, 4);
  p.receipt = t.substr(22, 13);
  p.cash = t.substr(35, 1);
  p.renounce = t.substr(36, 1);
  return p;
}

std::string PaymentData::text() const {
  // Each field is padded to its width so that from_text reads the line back at the same offsets.
  std::string t = text::pad(check, 2);
  for (const std::string& g : groups) t += text::pad(g, 4);
  return t + text::pad(receipt, 13) + text::pad(cash, 1) + text::pad(renounce, 1);
}

// The first 22 characters are the check digits followed by the 20 account digits, which is what
// iban_error expects.
std::string PaymentData::iban() const { return text().substr(0, 22); }

// The caller must pass ten digit characters. Worked example: "0000000001" gives sum 6, so 11 - 6 =
// 5 and the digit is '5'. All zeros give sum 0 and d = 11, which maps to '0'.
char account_control_digit(std::string_view ten_digits) {
  static const int kWeights[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
  int sum = 0;
  for (int i = 0; i < 10; ++i) sum += (ten_digits[i] - '0') * kWeights[i];
  int d = 11 - sum % 11;
  // The results 11 and 10 do not fit one digit, so they map to 0 and 1.
  if (d == 11) d = 0;
  if (d == 10) d = 1;
  return static_cast<char>('0' + d);
}

std::string iban_error(std::string_view check_digits_and_account) {
  const std::string iban = text::pad(check_digits_and_account, 22);
  // A fully blank account is accepted and gives no error, so an empty "BA" can be stored.
  if (text::trim(iban).empty()) return {};
  for (char c : iban)
    if (c < '0' || c > '9') return text::cp850("¡ CÓDIGO IBAN INCOMPLETO ! ... ");
  // The account: entity (4), office (4), control digits (2), number (10).
  const std::string account = iban.substr(2);
  // The first control digit covers entity and office, padded to ten digits with "00". The second
  // covers the ten-digit number after the two control positions.
  const std::string first = "00" + account.substr(0, 8);
  const std::string number = account.substr(10, 10);
  if (account[8] != account_control_digit(first) || account[9] != account_control_digit(number))
    return text::cp850("¡ DÍGITOS DE CONTROL DE LA CUENTA ERRÓNEOS ! ... ");
  // The IBAN: the account, then "ES" as 14 28, then the check digits, taken modulo 97.
  const std::string whole = account + "1428" + iban.substr(0, 2);
  // The number is reduced digit by digit, so rest stays below 97 and rest * 10 + 9 never exceeds
  // 969, which fits in an int.
  int rest = 0;
  for (char c : whole) rest = (rest * 10 + (c - '0')) % 97;
  if (rest != 1) return text::cp850("¡ CÓDIGO IBAN ERRÓNEO ! ... ");
  return {};
}

FinalRows final_rows(double result1, double result2, bool complementary) {
  FinalRows rows;
  // Example: result1 = 50, result2 = -20 and complementary give cash 13, renounce 15 and
  // complementary 17. With both results zero, only a complementary line appears, at row 13.
  int row = 13;
  if (result1 > 0 || result2 > 0) {
    rows.cash = row;
    row += 2;
  }
  if (result1 < 0 || result2 < 0) {
    rows.renounce = row;
    row += 2;
  }
  if (complementary) rows.complementary = row;
  return rows;
}

// ---- The summaries -----------------------------------------------------------------------

ReturnSummary read_return_summary(store::Sections& sections, int company) {
  // Each section is read as its first record of kDatosValues values. Indices below are value
  // number minus one.
  auto values = [&](const char* code) { return sections.read_data(company, code, 1, store::kDatosValues)[0]; };
  ReturnSummary s;
  const store::Values a1 = values("A1");
  const store::Values l1 = values("L1");
  const store::Values l4 = values("L4");
  const store::Values l5 = values("L5");
  const store::Values l7 = values("L7");
  s.accounting_result = a1[0];
  s.taxable_base = l1[0];
  s.rate = l1[6];
  s.gross_quota = l1[19];
  s.net_quota = l4[0];
  s.l4_25 = l4[24];
  double sum = 0;
  // Values 11 and 12 are skipped. Each kept value v is element v - 1.
  for (int v = 3; v <= 20; ++v)
    if (v <= 10 || v >= 13) sum += l7[v - 1];
  s.l7_sum = money::cents(sum);
  for (int v = 0; v < 20; ++v) s.l5[v] = l5[v];
  return s;
}

std::string applied_rate(const ReturnSummary& s, const store::WorkingSet& ws, int days) {
  const double r = money::cents(s.rate);
  const std::string& regime = ws.M_REGTRIBU;
  // Outside regime "3", only rates 15 and 25 can be split. On regime "3", transmission types "1"
  // and "2" keep that rule, type "5" allows 15 or 28, and any other type never splits.
  bool scale = r == 15 || r == 25;
  if (regime == "3") scale = (ws.M_TIPOTRAN == "1" || ws.M_TIPOTRAN == "2") ? scale : ws.M_TIPOTRAN == "5" && (r == 15 || r == 28);
  // Example: 183 days give 300000 * 183 / 365 = 150410.958..., rounded to 150410.96.
  const double threshold = money::cents(300000.00 * days / 365);
  if (ws.M_REDUDIME == "5" && regime != "4" && scale && money::cents(s.taxable_base) > threshold) return "15/20";
  std::string shown = shell::mask::transform(value::Value(r), "99");
  // Right-aligns the masked rate in five characters, so 25 shows as "   25".
  return std::string(5 - shown.size(), ' ') + shown;
}

namespace {

constexpr std::string_view kSummaryMask = "99999,999.99";

void paint_text(Context& ctx, int row, int col, const std::string& text) {
  // Switches to the title colour only for this text and restores normal colour afterwards.
  ctx.colour(shell::kTitleColour);
  ctx.con.say(row, col, text);
  ctx.colour(shell::kNormalColour);
}

// A one-character question of this sequence (texts written in UTF-8 here).
std::string ask(Context& ctx, const char* question, int col, const char* proposed, std::string_view valid) {
  return shell::ask(ctx, text::cp850(question), col, proposed, valid);
}

// Writes status codes of the open company's register record under its lock, then the commit
// the configuration asks for; a failure is told and offered again.
void write_status(Context& ctx, store::StatusReset codes) {
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  shell::retry_until_done(ctx, "NO SE PUEDE GRABAR LA EMPRESA EN", empre.path(), [&] {
    store::Sections sections = ctx.sections();
    xbase::Status s = sections.set_status(register_record(ctx), codes);
    // The commit runs only after set_status succeeds. Otherwise the failing status goes back to
    // retry_until_done, which reports it and tries again.
    return s ? sections.commit() : s;
  });
}

void paint_return_summary(Context& ctx) {
  store::Sections sections = ctx.sections();
  const ReturnSummary s = read_return_summary(sections, company(ctx));
  const std::string& regime = ctx.ws.M_REGTRIBU;
  // The single-digit check keeps the A_REGIM index within 0-9. The transmission type is only shown
  // for regime "3", indexed from '1'.
  if (regime.size() == 1 && regime[0] >= '0' && regime[0] <= '9') {
    paint_text(ctx, 6, 26, store::A_REGIM()[regime[0] - '0']);
    const std::string& type = ctx.ws.M_TIPOTRAN;
    if (regime == "3" && type.size() == 1 && type[0] >= '1' && type[0] <= '6')
      paint_text(ctx, 6, 48, store::A_TRANS()[type[0] - '1']);
  }
  paint_computed(ctx, 8, 48, s.accounting_result, kSummaryMask);
  paint_computed(ctx, 9, 48, s.taxable_base, kSummaryMask);
  {
    // The day count includes both end days. Without a complete, ordered period, a full year of 365
    // days is assumed.
    const bool period = !ctx.MPERINI.empty() && !ctx.MPERFIN.empty() && ctx.MPERFIN >= ctx.MPERINI;
    ctx.colour(shell::kTitleColour);
    ctx.con.say(10, 55, applied_rate(s, ctx.ws, period ? ctx.MPERFIN - ctx.MPERINI + 1 : 365));
    ctx.colour(shell::kNormalColour);
  }
  paint_computed(ctx, 11, 48, s.gross_quota, kSummaryMask);
  paint_computed(ctx, 12, 48, s.net_quota, kSummaryMask);
  paint_computed(ctx, 13, 48, s.l4_25, kSummaryMask);
  paint_computed(ctx, 14, 48, s.l7_sum, kSummaryMask);
  // The L5 elements 2 to 9 are values 3 to 10, painted in two columns. The results are values 19
  // and 20.
  paint_computed(ctx, 16, 48, s.l5[2], kSummaryMask);
  paint_computed(ctx, 16, 63, s.l5[3], kSummaryMask);
  for (int i = 0; i < 3; ++i) {
    paint_computed(ctx, 17 + i, 48, s.l5[4 + i], kSummaryMask);
    paint_computed(ctx, 17 + i, 63, s.l5[7 + i], kSummaryMask);
  }
  paint_computed(ctx, 20, 48, s.result(1), kSummaryMask);
  paint_computed(ctx, 20, 63, s.result(2), kSummaryMask);
}

// Whether the company has any notes section (a code beginning with "M") in DATOS.
bool notes_exist(Context& ctx) {
  xbase::Table& datos = *ctx.db.alias("DATOS");
  // Only the first four characters of the key built for code "M" are used, so the seek matches any
  // section key that begins with them.
  const std::string prefix = store::section_key(company(ctx), "M").substr(0, 4);
  for (;;) {
    xbase::Status s = datos.seek(prefix);
    // A failed seek is offered again through retry_or_quit, and the seek is then repeated.
    if (s) return datos.found();
    shell::retry_or_quit(ctx, "NO SE PUEDE LEER", "", s);
  }
}

void paint_accounts_summary(Context& ctx) {
  const store::WorkingSet& ws = ctx.ws;
  paint_computed(ctx, 6, 48, total_assets(ws.A_ACTI1), kSummaryMask);
  paint_computed(ctx, 7, 48, total_assets(ws.A_ACTI2), kSummaryMask);
  // The result line of each year comes from the liabilities slot kResultSlot, read 1-based.
  paint_computed(ctx, 9, 48, ws.A_PASI1[kResultSlot - 1], kSummaryMask);
  paint_computed(ctx, 10, 48, ws.A_PASI2[kResultSlot - 1], kSummaryMask);
  store::Sections sections = ctx.sections();
  auto yes_no = [](bool b) { return std::string(b ? "SI" : "NO"); };
  paint_text(ctx, 12, 48, yes_no(notes_exist(ctx)));
  paint_text(ctx, 13, 48, yes_no(sections.exists("CARAC", company(ctx), "IG")));
  paint_text(ctx, 14, 48, yes_no(sections.exists("CARAC", company(ctx), "CJ")));
  paint_text(ctx, 15, 48, yes_no(sections.exists("CARAC", company(ctx), "I4")));
}

const char* const kFinish = "¿ ACABAR ?    [ ]  [+] Si / [-] No";

}  // namespace

// ---- The screens -------------------------------------------------------------------------

void ACABAR(Context& ctx) {
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  go_to_register(ctx);
  const std::string estado = empre.get("ESTADO").text();
  // Only a register whose ESTADO is "L ", "- " or "+ " may be finished. Any other state stops here
  // with a message.
  if (estado != "L " && estado != "- " && estado != "+ ") {
    shell::tell(ctx, text::cp850("¡ CONFIRME LA LIQUIDACION DEL IMPUESTO DE SOCIEDADES ! ... "));
    return;
  }

  // The return.
  shell::F_TITULO(ctx, "AC");
  paint_return_summary(ctx);
  if (ask(ctx, kFinish, 19, " ", "+-") == "-") {
    // Declining to finish clears the return's status code to blanks and skips the payment data and
    // the accounts.
    write_status(ctx, {"  ", nullptr, nullptr});
    shell::clear_message(ctx);
    return;
  }
  // The return is first marked "- " and raised to "+ " only when printing is confirmed.
  write_status(ctx, {"- ", nullptr, nullptr});
  if (ask(ctx, "¿ IMPRESION ? [ ]  [+] Impresa / [-] Pendiente", 19, "-", "+-") == "+")
    write_status(ctx, {"+ ", nullptr, nullptr});
  F_PREPABAN(ctx);

  // The annual accounts: the block after "AC".
  shell::F_TITULO(ctx, "AC");
  // A second F_TITULO moves to the screen block after "AC", where the accounts summary is painted.
  shell::F_TITULO(ctx, "NO");
  paint_accounts_summary(ctx);
  if (ask(ctx, kFinish, 19, " ", "+-") == "-") {
    // Declining here clears both accounts codes, leaving the return's code as it was already
    // written.
    write_status(ctx, {nullptr, "  ", "  "});
    shell::clear_message(ctx);
    return;
  }
  write_status(ctx, {nullptr, "- ", "- "});
  if (ask(ctx, "¿ IMPRESION BALANCE/P.y G. ? [ ]  [+] Impresos / [-] Pendientes", 34, "-", "+-") == "+")
    write_status(ctx, {nullptr, "+ ", nullptr});
  if (ask(ctx, "¿ IMPRESION MEM./I.G./CER. ? [ ]  [+] Impresos / [-] Pendientes", 34, "-", "+-") == "+")
    write_status(ctx, {nullptr, nullptr, "+ "});
  shell::clear_message(ctx);
}

bool F_PREPABAN(Context& ctx) {
  ctx.con.restore(ctx.MPANTAMENU);
  company_line(ctx);
  shell::F_CENTRA(ctx, 3, 1, 78, " 1.6.- ACABAR I.SOCIEDADES : DATOS FINALES ");

  store::Sections sections = ctx.sections();
  const int n = company(ctx);
  const ReturnSummary summary = read_return_summary(sections, n);
  const double result1 = money::cents(summary.result(1)), result2 = money::cents(summary.result(2));
  // Position 8 of the first "I3" record set to '+' marks a complementary return, which adds the
  // previous receipt line.
  const bool complementary = sections.read_text(n, "I3", 1)[0][7] == '+';
  const FinalRows rows = final_rows(result1, result2, complementary);

  ctx.con.say(10, 34, text::cp850("En Internet es para Domiciliación"));
  ctx.con.say(11, 10, text::cp850("Código bancario IBAN  : ES"));
  if (rows.cash) {
    ctx.con.say(rows.cash, 10, "Ingreso en Efectivo   :");
    ctx.con.say(rows.cash, 36, "En Internet pago con NRC");
  }
  if (rows.renounce) ctx.con.say(rows.renounce, 10, text::cp850("Renuncia a Devolución :"));
  if (rows.complementary) ctx.con.say(rows.complementary, 10, "Decla. Complementaria :");

  // Whether "BA" existed is remembered, so a blanked account still deletes the stored records.
  const bool stored = sections.exists("CARAC", n, "BA");
  PaymentData p = PaymentData::from_text(stored ? sections.read_text(n, "BA", 1)[0] : std::string());

  auto help = [&ctx](const char* text) {
    return [&ctx, text] { return shell::F_WHEN(ctx, 1, text::cp850(text)); };
  };
  // Cash and renounce fields are limited by F_MENU to the values " " and "+".
  auto flag = [&ctx](std::string& v) { return [&ctx, &v] { return shell::F_MENU(ctx, v, " +"); }; };
  auto fields = [&] {
    shell::F_GET(ctx, 11, 36, Var("MIBAN", p.check), "##", help("IBAN"));
    for (int g = 0; g < 5; ++g)
      shell::F_GET(ctx, 11, 39 + 5 * g, Var("MCUENTA" + std::to_string(g + 1), p.groups[g]), "####",
                   help("IBAN"));
    const char* mandatory = "[+] Obligatorio si Cta.Banco en blanco";
    if (rows.cash) shell::F_GET(ctx, rows.cash, 34, Var("MEFECTIVO", p.cash), "#", help(mandatory), flag(p.cash));
    if (rows.renounce)
      shell::F_GET(ctx, rows.renounce, 34, Var("MRENUNCIA", p.renounce), "#", help(mandatory), flag(p.renounce));
    if (rows.complementary)
      shell::F_GET(ctx, rows.complementary, 34, Var("MJUSTIFI", p.receipt), "#############",
                   help("Nº de Justificante Anterior"));
  };

  // A display pass, then edit passes on request; the account is checked before storing, and
  // a wrong one takes the screen back to an edit pass.
  bool edit = false;
  for (;;) {
    // Escape is bound again on every pass because F_ESCAPE unbinds it when it fires.
    ctx.form.bind(key::kEscape, shell::F_ESCAPE);
    ctx.MOPCION = " ";
    // MPASA "+" makes a display-only pass. After the user asks for an edit, every later pass is
    // "-" and reads the fields.
    ctx.MPASA = edit ? "-" : "+";
    fields();
    read_or_show(ctx);
    // Escape inside the fields: F_ESCAPE has ended the read, answered "-" and unbound the key.
    if (ctx.MOPCION == "-") break;
    // Escape at the prompt abandons the screen too.
    if (!shell::F_CORRECTO(ctx, " +-")) break;
    if (ctx.MOPCION == "+") {
      edit = true;
      continue;
    }
    // Accepting without any edit pass stores nothing.
    if (!edit) break;
    const std::string error = iban_error(p.iban());
    if (!error.empty()) {
      shell::tell(ctx, error);
      continue;
    }
    ctx.form.unbind(key::kEscape);
    shell::clear_message(ctx);
    ctx.con.say(23, 4, "GUARDANDO . . . ");
    const std::string line = p.text();
    const bool blank = text::trim(line).empty();
    // A blank line is written only when a stored "BA" must be removed. If blank and never stored,
    // nothing is written.
    if (!blank || stored)
      shell::retry_until_done(ctx, "NO SE PUEDE GRABAR EL APARTADO BA EN", "SOCCARAC.DBF", [&] {
        store::Sections s = ctx.sections();
        // A blank record is not kept: the section's records are marked deleted.
        xbase::Status st = blank ? s.write_list(n, "BA", {}) : s.write_text(n, "BA", {line});
        return st ? s.commit() : st;
      });
    shell::clear_message(ctx);
    break;
  }
  ctx.form.unbind(key::kEscape);
  // MPASA is reset to display mode so later screens do not start in edit mode.
  ctx.MPASA = "+";
  return true;
}

}  // namespace entry
