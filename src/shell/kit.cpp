#include "shell/kit.h"

#include <filesystem>

#include <cstdlib>

#include "console/keys.h"
#include "core/cp850.h"
#include "shell/mask.h"
#include "core/money.h"
#include "store/xbase/mem.h"

namespace shell {

namespace key = console::key;

const std::string& MMARCO() {
  static const std::string frame = text::cp850("╔═╗║╝═╚║");
  return frame;
}
const std::string& MBORRAR() {
  static const std::string blanks(9, ' ');
  return blanks;
}
const std::string& shade() {
  static const std::string s = text::cp850("░");
  return s;
}

void Context::colour(std::string_view colours) {
  if (in_colour()) con.set_colour(colours);
}

store::Sections Context::sections() {
  return store::Sections(db, key_wait(), mem.text("MMEMDOS") == "-", [this](const xbase::Status& s) {
    retry_or_quit(*this, "NO SE PUEDE LEER", "", s);
    return true;
  });
}

const std::string& Memvars::text(const std::string& name) const {
  static const std::string kEmpty;
  auto it = vars_.find(name);
  return it == vars_.end() ? kEmpty : it->second.text();
}

double Memvars::number(const std::string& name) const {
  auto it = vars_.find(name);
  return it == vars_.end() ? 0.0 : it->second.number();
}

void clear_message(Context& ctx) { ctx.con.clear(23, 1, 23, 78); }

void say(Context& ctx, int row, int col, const value::Value& v, std::string_view mask) {
  std::string shown = mask.empty() && v.is_number() ? money::str(v.number(), 10, 2)
                                                     : mask::transform(v, mask);
  if (ctx.printer.to_printer) ctx.printer.say(row, col, shown);
  else ctx.con.say(row, col, shown);
}

void F_CENTRA(Context& ctx, int row, int left, int right, std::string_view text) {
  int col = (left + right - static_cast<int>(text.size())) / 2;
  ctx.colour(kTitleColour);
  ctx.con.say(row, col, text);
  ctx.colour(kNormalColour);
}

void F_ABRECUAD(Context& ctx, int top, int left, int bottom, int right, std::string_view title) {
  ctx.A_VENTANA.push_back(ctx.con.save(top, left, bottom, right));
  ctx.A_MARCO.push_back({static_cast<char>(top), static_cast<char>(left), static_cast<char>(bottom),
                         static_cast<char>(right)});
  ctx.con.clear(top, left, bottom, right);
  ctx.colour(kTitleColour);
  ctx.con.box(top, left, top + 2, right, MMARCO() + shade());
  ctx.con.box(bottom - 2, left, bottom, right, MMARCO());
  ctx.con.box(top, left, bottom, right, MMARCO());
  ctx.colour(kNormalColour);
  F_CENTRA(ctx, top + 1, left + 1, right - 1, title);
}

void F_CIERCUAD(Context& ctx) {
  if (ctx.A_VENTANA.empty()) return;
  ctx.con.restore(ctx.A_VENTANA.back());
  ctx.A_VENTANA.pop_back();
  ctx.A_MARCO.pop_back();
}

namespace {

// The one-character prompt on the message line shared by F_OPCION and F_CORRECTO.
bool prompt(Context& ctx, const std::string& question, int answer_col, std::string_view valid) {
  ctx.form.confirm = false;
  ctx.warn();
  ctx.MOPCION = " ";
  clear_message(ctx);
  ctx.con.say(23, 4, question + ctx.MMENSAJE);
  std::string list(valid);
  F_GET(ctx, 23, answer_col, Var("MOPCION", ctx.MOPCION), "#", {},
        [&ctx, list] { return F_MENU(ctx, ctx.MOPCION, list); });
  ctx.form.read(ctx);
  if (ctx.mem.text("MMEMCONFIR") == "+") ctx.form.confirm = true;
  return ctx.MOPCION != "-";
}

}  // namespace

bool F_OPCION(Context& ctx, std::string_view valid) {
  static const std::string question = text::cp850("¿ OPCION ?   [ ]  [-] Salir");
  return prompt(ctx, question, 18, valid);
}

bool F_CORRECTO(Context& ctx, std::string_view valid) {
  static const std::string question =
      text::cp850("¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios");
  return prompt(ctx, question, 19, valid);
}

bool F_MENU(Context& ctx, std::string_view value, std::string_view list) {
  const std::size_t n = value.size();
  if (n > 0)
    for (std::size_t i = 0; i + n <= list.size(); i += n)
      if (list.substr(i, n) == value) return true;
  ctx.warn();
  return false;
}

bool F_WHEN(Context& ctx, int mode, std::string_view help) {
  clear_message(ctx);
  if (mode == 1) ctx.con.say(23, 4, help);
  if (mode == 3) ctx.con.say(23, 4, "Dato obligatorio" + std::string(help));
  ctx.con.move(23, 1);
  return true;
}

bool F_GET(Context& ctx, int row, int col, Var var, std::string mask, std::function<bool()> when,
           std::function<bool()> valid) {
  ctx.form.add(ctx, Field{row, col, std::move(var), std::move(mask), std::move(when), std::move(valid)});
  return true;
}

bool F_NADA(std::string_view) { return true; }

void F_SETMENU(Context& ctx) {
  int k = ctx.con.last_key();
  const Field* f = ctx.form.active();
  if (!f) return;
  if (k == key::kPageDown || k == key::kPageUp) {
    ctx.warn();
    return;
  }
  double number;
  std::string text;
  switch (k) {
    case '+': number = 999; text = "+"; break;
    case '-': number = -1; text = "-"; break;
    case '.': number = 0; text = "."; break;
    default: return;
  }
  if (f->var.is_number()) f->var.set(number);
  else f->var.set(text);
  ctx.form.end_read();
}

void F_SETVALID(Context& ctx) {
  ctx.M_ULTIMA_T = ctx.con.last_key();
  ctx.form.end_read();
}

void F_SETKEY(Context& ctx) {
  ctx.M_ULTIMA_T = ctx.con.last_key();
  ctx.con.flush_input();
}

void F_ESCAPE(Context& ctx) {
  ctx.MPASA = "+";
  ctx.form.end_read();
  for (int k : {int{'+'}, int{'-'}, int{'.'}, key::kPageDown, key::kPageUp, key::kHome, key::kEnd, key::kInsert,
                key::kDelete, key::kUp, key::kDown, key::kRight, key::kLeft, key::kEscape})
    ctx.form.unbind(k);
  ctx.MOPCION = "-";
}

char nif_letter(long long number) {
  static const char kLetters[] = "RWAGMYFPDXBNJZSQVHLCKET";
  int r = static_cast<int>(number % 23);
  return r == 0 ? 'T' : kLetters[r - 1];
}

bool F_NIF(Context& ctx, const Var& var) {
  std::string typed = var.get().text();
  // The leading digits (after any blanks) read as a number; identifiers that begin with a
  // letter read as 0 and are not tested. A Spanish number has at most eight digits before its
  // letter: more would not fit the rewritten nine characters, so they are refused as typed.
  std::string_view t = text::ltrim(typed);
  long long number = 0;
  int digits = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    if (++digits > 8) {
      ctx.warn();
      return false;
    }
    number = number * 10 + (c - '0');
  }
  if (number == 0) return true;
  char letter = nif_letter(number);
  std::string rewritten = money::str(static_cast<double>(number), 9) + letter;
  std::string_view last = text::rtrim(typed);
  bool ok = !last.empty() && last.back() == letter;
  // The field keeps its own width when it is wider than the rewritten number.
  if (typed.size() > rewritten.size()) rewritten = text::pad(rewritten, typed.size());
  var.set(rewritten);
  return ok;
}

std::string shown_path(const Context& ctx, const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return path;
  std::error_code ec;
  const fs::path file = fs::absolute(path, ec).lexically_normal();
  const fs::path folder = fs::absolute(ctx.folder, ec).lexically_normal();
  const fs::path inside = file.lexically_relative(folder);
  if (!inside.empty() && *inside.begin() != ".." && inside.is_relative()) return inside.string();
  return file.string();
}

std::vector<std::string> wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end;
    if (word.empty()) break;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    while (word.size() > width) {  // a word wider than the line: cut where the line ends
      if (!line.empty()) lines.push_back(line);
      line.clear();
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string failure_window(Context& ctx, const std::string& operation, const std::string& file,
                           const std::string& detail, std::string_view question, std::string_view valid) {
  constexpr std::size_t kWidth = 66;
  ctx.colour(kNormalColour);
  F_ABRECUAD(ctx, 8, 4, 18, 75, text::cp850(" ERROR "));
  // What could not be done and on which file, then why, each broken between words, on the
  // five rows between the window's bands (a blank row between the two when there is room).
  std::vector<std::string> lines = wrap(file.empty() ? operation : operation + " " + shown_path(ctx, file), kWidth);
  std::vector<std::string> why = wrap(detail, kWidth);
  if (!why.empty() && lines.size() + why.size() < 5) lines.emplace_back();
  for (std::string& l : why) lines.push_back(std::move(l));
  int row = 11;
  for (const std::string& l : lines) {
    if (row > 15) break;
    ctx.con.say(row++, 7, l);
  }
  // The answer is read inside the question's "[ ]".
  ctx.con.say(17, 7, std::string(question));
  const std::size_t bracket = question.find("[ ]");
  const int answer_col = 7 + static_cast<int>(bracket == std::string_view::npos ? 0 : bracket + 1);
  ctx.form.confirm = false;
  ctx.warn();
  ctx.MOPCION = " ";
  const std::string list(valid);
  F_GET(ctx, 17, answer_col, Var("MOPCION", ctx.MOPCION), "#", {},
        [&ctx, list] { return F_MENU(ctx, ctx.MOPCION, list); });
  ctx.form.read(ctx);
  ctx.restore_confirm();
  F_CIERCUAD(ctx);
  return ctx.MOPCION;
}

void retry_or_quit(Context& ctx, const std::string& operation, const std::string& file,
                   const std::string& detail) {
  if (failure_window(ctx, operation, file, detail, text::cp850("¿ REINTENTAR ?  [ ]  [+] Sí / [-] Salir del programa"),
                     "+-") != "+")
    throw QuitProgram{};
}

void retry_or_quit(Context& ctx, const std::string& operation, const std::string& file,
                   const xbase::Status& failure) {
  retry_or_quit(ctx, operation, failure.file().empty() ? file : failure.file(), failure.reason());
}

void retry_until_done(Context& ctx, const std::string& operation, const std::string& file,
                      const std::function<xbase::Status()>& write) {
  for (;;) {
    xbase::Status s = write();
    if (s) return;
    retry_or_quit(ctx, operation, file, s);
  }
}

void build_menu_background(Context& ctx) {
  ctx.con.set_colour(ctx.in_colour() ? kNormalColour : "");
  ctx.con.clear_screen();
  ctx.colour(kTitleColour);
  ctx.con.box(2, 0, 4, 79, MMARCO() + shade());
  ctx.con.box(22, 0, 24, 79, MMARCO());
  ctx.con.box(2, 0, 24, 79, MMARCO());
  ctx.colour(kNormalColour);
  ctx.MPANTAMENU = ctx.con.save(0, 0, 24, 79);
}

xbase::Status save_configuration(Context& ctx) {
  xbase::Variables vars(ctx.mem.all().begin(), ctx.mem.all().end());
  return xbase::write_mem(ctx.path("SOCMEMOR.MEM"), vars, "MMEM*");
}

std::string ask(Context& ctx, std::string_view question, int col, std::string_view proposed,
                std::string_view valid) {
  ctx.form.confirm = false;
  ctx.warn();
  clear_message(ctx);
  ctx.con.say(23, 4, std::string(question));
  ctx.MOPCION = std::string(proposed);
  const std::string list(valid);
  F_GET(ctx, 23, col, Var("MOPCION", ctx.MOPCION), "#", {},
        [&ctx, list] { return F_MENU(ctx, ctx.MOPCION, list); });
  ctx.form.read(ctx);
  ctx.restore_confirm();
  return ctx.MOPCION;
}

void tell(Context& ctx, const std::string& message) {
  ctx.warn();
  clear_message(ctx);
  ctx.con.say(23, 4, message);
  ctx.con.wait_key();
}

std::string restore_hint() {
  return text::cp850("hay que restaurar los índices: menú [3] Mantenimiento de Ficheros, [1] Restaurar Indices");
}

void not_available(Context& ctx) {
  tell(ctx, text::cp850("¡ OPCIÓN TODAVÍA NO DISPONIBLE EN ESTA VERSIÓN ! ... "));
}

bool F_TITULO(Context& ctx, std::string_view key) {
  FixedTexts* texts = ctx.texts;
  if (!texts) return true;
  if (key == "NO") texts->skip();
  else texts->seek(key);
  ctx.colour(kTitleColour);
  ctx.con.say(3, 1, std::string(78, shade()[0]));
  std::string title = " " + std::string(text::trim(texts->line())) + " ";
  F_CENTRA(ctx, 3, 1, 78, title);
  ctx.colour(kNormalColour);
  // Lines are drawn over columns 1 to 78, inside the frame.
  texts->skip();
  texts->skip();
  ctx.con.say(5, 1, text::pad(texts->line(), 78));
  for (int row = 6; row <= 21; ++row) {
    texts->skip();
    ctx.con.say(row, 1, text::pad(texts->line(), 78));
  }
  return true;
}

}  // namespace shell
