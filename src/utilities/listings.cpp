#include "utilities/listings.h"

#include <array>

#include "console/keys.h"
#include "core/cp850.h"
#include "output/return/internet_file.h"
#include "review/lines.h"
#include "shell/kit.h"
#include "shell/mask.h"
#include "shell/printer.h"
#include "shell/viewer.h"

namespace utilities {

namespace {

constexpr const char* kUnfinished = "INACABADA";
constexpr const char* kPending = "PTE.IMPR.";
constexpr const char* kPrinted = "IMPRESA  ";
const std::string kNoText(9, ' ');

// Rows a page header takes (rows 1 to 6); the page limit leaves 12 of MLONG lines out.
constexpr int kHeaderRows = 6;
constexpr int kMarginLines = 12;

std::string three_digits(int n) { return shell::mask::transform(value::Value(n), "999"); }

// The status texts of a company's return, accounts and notes in the option's listing.
std::array<std::string, 3> status_texts(char option, const RegisterRow& row) {
  const std::array<const std::string*, 3> codes = {&row.estado, &row.cuenta, &row.memoria};
  std::array<std::string, 3> texts = {kNoText, kNoText, kNoText};
  switch (option) {
    case '1':
      if (row.estado == "  " || row.estado == "L ") texts[0] = kUnfinished;
      // The notes column follows the accounts' code, as it always has.
      if (row.cuenta == "  ") texts[1] = texts[2] = kUnfinished;
      break;
    case '2':
    case '3': {
      const char* code = option == '2' ? "- " : "+ ";
      for (std::size_t i = 0; i < 3; ++i)
        if (*codes[i] == code) texts[i] = option == '2' ? kPending : kPrinted;
      break;
    }
    default:
      for (std::size_t i = 0; i < 3; ++i) {
        const std::string& c = *codes[i];
        if (c == "  " || (i == 0 && c == "L ")) texts[i] = kUnfinished;
        else if (c == "- ") texts[i] = kPending;
        else if (c == "+ ") texts[i] = kPrinted;
      }
      break;
  }
  return texts;
}

// The listing being laid out: the positioned output in memory, and the page it is on.
struct Sheet {
  shell::Printer out;
  const ListingRequest& request;
  int page_limit;
  int page = 0;
  int lines = 100;  // so that the first company starts a page

  explicit Sheet(const ListingRequest& r) : request(r), page_limit(r.page_length - kMarginLines) {
    out.set_memory();
  }
  // Text as the destination takes it: code page 850 on the printer, the Windows code page in
  // the text file; trimmed on the right either way.
  std::string text(std::string_view cp850) const {
    return request.to_printer ? std::string(text::rtrim(cp850)) : review::F_ALFAMIN(cp850);
  }
  // Nothing for a blank text: blanks are never written up to it.
  void say(int row, int col, std::string_view cp850) {
    const std::string t = text(cp850);
    if (!t.empty()) out.say(row, col, t);
  }
};

void page_header(Sheet& s) {
  s.say(1, 5, "Fecha : " + s.request.date.dmy());
  s.say(3, 13, listing_title(s.request.option));
  s.say(5, 5, "NUMERO  NOMBRE ");
  s.say(5, 50, "I.SOCIED. BAL./PER. MEM./I.G.");
  s.say(6, 5, std::string(74, '-'));
}

// One company's line, after the page header when a page starts. On the printer every page
// has its header; the text file has one header followed by every line.
void LISTAUTI(Sheet& s, const RegisterRow& row, const std::array<std::string, 3>& texts) {
  if (s.lines >= s.page_limit) {
    if (s.request.to_printer && s.page > 0) s.out.eject();
    ++s.page;
    s.lines = kHeaderRows;
    if (s.page == 1 || s.request.to_printer) {
      s.out.set_position(0, 0);
      page_header(s);
    }
  }
  const int r = s.out.row() + 1;
  s.say(r, 8, three_digits(row.number));
  s.say(r, 13, row.name);
  s.say(r, 50, texts[0] + " " + texts[1] + " " + texts[2]);
  ++s.lines;
}

std::string padded_code(const value::Value& v) { return text::pad(v.text(), 2); }

std::string register_name(shell::Context& ctx, double number, const char* none) {
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  if (!empre.seek(number) || !empre.found()) return none;
  return std::string(text::rtrim(empre.get("NOMBRE").text()));
}

}  // namespace

// The range of company numbers: the first, told as the first company, a limit or its name;
// the last, likewise; asked again while the first is above the last. Escape leaves.
bool ask_range(shell::Context& ctx, double& first, double& last) {
  // One number read; false on Escape.
  auto read = [&ctx](int row, const char* name, double& value) {
    ctx.M_ULTIMA_T = 0;
    ctx.form.bind(console::key::kEscape, shell::F_SETVALID);
    shell::F_GET(ctx, row, 29, shell::Var(name, value), "999");
    ctx.form.read(ctx);
    ctx.form.unbind(console::key::kEscape);
    return ctx.M_ULTIMA_T != console::key::kEscape;
  };
  for (;;) {
    ctx.con.say(8, 10, "Desde la Empresa : ");
    if (!read(8, "MDESDE", first)) return false;
    ctx.con.clear(8, 35, 8, 78);
    ctx.con.say(8, 35, first == 0 ? "DESDE LA EMPRESA INICIAL" : register_name(ctx, first, "LIMITE INFERIOR"));
    ctx.con.say(9, 10, "Hasta \"     \"    : ");
    if (!read(9, "MHASTA", last)) return false;
    ctx.con.clear(9, 35, 9, 78);
    if (first > last) {
      ctx.warn();
      ctx.con.say(10, 10, text::cp850("¡ LIMITES NO VALIDOS !"));
      continue;
    }
    ctx.con.clear(10, 1, 10, 78);
    ctx.con.say(9, 35, last == 999 ? "HASTA LA EMPRESA FINAL" : register_name(ctx, last, "LIMITE SUPERIOR"));
    return true;
  }
}

namespace {

// Before printing straight to a printer that must be checked (MMEMIMPRE "+"): waits until it
// is ready; false when the user gives up ("-").
bool printer_ready(shell::Context& ctx) {
  if (ctx.mem.text("MMEMIMPRE") != "+") return true;
  while (!ctx.printer.ready()) {
    ctx.warn();
    shell::clear_message(ctx);
    ctx.con.say(23, 4, text::cp850("¡ IMPRESORA NO PREPARADA !  [-] Salir / Otra tecla continua"));
    if (ctx.con.wait_key() == '-') return false;
  }
  return true;
}

}  // namespace

std::string listing_title(char option) {
  switch (option) {
    case '1': return " 2.1.- LISTADO DE DECLARACIONES INACABADAS ";
    case '2': return " 2.2.- LISTADO DE DECLARACIONES PENDIENTES DE IMPRIMIR ";
    case '3': return " 2.3.- LISTADO DE DECLARACIONES IMPRESAS ";
    default: return " 2.4.- LISTADO TOTAL DE DECLARANTES ";
  }
}

std::string listing_word(char option) {
  switch (option) {
    case '1': return "INACABADAS";
    case '2': return "PENDIENTES DE IMPRIMIR";
    case '3': return "IMPRESAS";
    default: return "";
  }
}

bool listed(char option, const RegisterRow& row) {
  auto any = [&row](const char* code) { return row.estado == code || row.cuenta == code || row.memoria == code; };
  switch (option) {
    case '1': return row.estado == "L " || any("  ");
    case '2': return any("- ");
    case '3': return any("+ ");
    default: return true;
  }
}

Listing make_listing(const std::vector<RegisterRow>& rows, const ListingRequest& request) {
  Sheet s(request);
  if (request.to_printer) {
    // The page length first: ESC "C" and one byte holding it.
    s.out.out(std::string("\x1B" "C") + static_cast<char>(request.page_length) + "\r");
    s.out.set_position(0, 0);
  }
  const bool counted = request.option != '4';
  std::array<int, 3> counts = {0, 0, 0};
  int n = 0;
  for (const RegisterRow& row : rows) {
    if (row.number < request.first) continue;
    if (row.number > request.last) break;
    if (!listed(request.option, row)) continue;
    const std::array<std::string, 3> texts = status_texts(request.option, row);
    LISTAUTI(s, row, texts);
    ++n;
    for (std::size_t i = 0; i < 3; ++i)
      if (counted && texts[i] != kNoText) ++counts[i];
  }
  if (n == 0) return {};
  const int r = s.out.row() + 1;
  s.say(r, 8, three_digits(n));
  s.say(r, 13, "DECLARACIONES LISTADAS");
  s.say(r, 56, three_digits(counts[0]));
  s.say(r, 66, three_digits(counts[1]));
  s.say(r, 76, three_digits(counts[2]));
  if (request.to_printer) s.out.eject();
  return {s.out.take(), n};
}

xbase::Status register_rows(shell::Context& ctx, std::vector<RegisterRow>& rows) {
  rows.clear();
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  xbase::Status s = empre.go_top();
  for (; s && !empre.eof(); s = empre.skip(1)) {
    const int number = static_cast<int>(empre.get("NUMERO").number());
    if (number == 0) continue;  // an append cut off: no company
    rows.push_back({number, empre.get("NOMBRE").text(), padded_code(empre.get("ESTADO")),
                    padded_code(empre.get("CUENTA")), padded_code(empre.get("MEMORIA"))});
  }
  return s;
}

bool confirm_range(shell::Context& ctx, const std::string& question, int& first, int& last) {
  double from = 0, to = 999;
  for (;;) {
    if (!ask_range(ctx, from, to)) {
      shell::clear_message(ctx);
      return false;
    }
    const std::string answer = shell::ask(ctx, text::cp850(question), 19, " ", " +-");
    if (answer == "-") {
      shell::clear_message(ctx);
      return false;
    }
    if (answer != "+") break;
  }
  first = static_cast<int>(from);
  last = static_cast<int>(to);
  return true;
}

void ENTRALIS(shell::Context& ctx) {
  ListingRequest request;
  request.option = ctx.MOPCION.empty() ? '4' : ctx.MOPCION[0];
  request.page_length = static_cast<int>(ctx.MLONG);
  request.date = ctx.MFECHA;
  request.to_printer = ctx.mem.text("MMEMIMPWIN") != "+";
  ctx.mem["MMEMLASER"] = std::string("-");
  shell::F_CENTRA(ctx, 3, 1, 78, listing_title(request.option));
  shell::clear_message(ctx);
  static_cast<void>(ctx.db.select("EMPRE"));

  if (!confirm_range(ctx, "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir  ¡ PREPARE LA IMPRESORA !", request.first,
                     request.last))
    return;

  std::vector<RegisterRow> rows;
  shell::retry_until_done(ctx, "NO SE PUEDE LEER EL REGISTRO DE EMPRESAS EN", "SOCEMPRE.DBF",
                          [&ctx, &rows] { return register_rows(ctx, rows); });
  const Listing listing = make_listing(rows, request);
  if (listing.listed == 0) {
    shell::tell(ctx, text::cp850("¡ NO HAY DECLARACIONES " + listing_word(request.option) + " ! "));
    return;
  }
  if (request.to_printer && !printer_ready(ctx)) {
    shell::clear_message(ctx);
    return;
  }
  shell::clear_message(ctx);
  if (!request.to_printer) {
    const std::string path = ctx.path("LISSOCIE.TXT");
    const xbase::Status written = output::ret::write_whole(path, listing.bytes);
    if (!written) {
      shell::tell(ctx, shell::shown_path(ctx, path) + ": " + written.reason());
      return;
    }
    shell::view_file(ctx.con, ctx.mem.text("MMEMDIRWIN"), path);
    return;
  }
  ctx.printer.to_printer = true;
  ctx.printer.set_position(0, 0);
  ctx.printer.out(listing.bytes);
  const bool printed = ctx.printer.close();
  ctx.printer.to_printer = false;
  ctx.printer.set_position(0, 0);
  if (!printed) shell::tell(ctx, text::cp850("¡ ERROR AL IMPRIMIR ! ... "));
}

}  // namespace utilities
