// The findings of the check of a company, written through the review's line writer so that
// the screen, the printer and the text file show them as they show the pages.

#include "review/check_view.h"

#include "core/cp850.h"
#include "review/internet.h"
#include "shell/kit.h"

namespace review {

namespace {

// The width of a finding's line; the lines it continues on are indented by six.
constexpr std::size_t kWidth = 76;
constexpr int kLastRow = 21;

// One line of the view; on the screen a full screen waits for a key first. False when the
// user ended the view.
bool write(shell::Context& ctx, Lines& lines, int col, const std::string& text) {
  if (lines.output == Output::Screen && lines.MLIN >= kLastRow && F_CORTAR(ctx, lines)) return false;
  F_VISSO(ctx, lines, 0, 1, col, value::Value(text));
  return true;
}

}  // namespace

void show_findings(shell::Context& ctx, Lines& lines, const std::vector<output::ret::Finding>& findings) {
  if (lines.output == Output::Screen) lines.MLIN = 2;
  if (!write(ctx, lines, 1, text::cp850("COMPROBAR DECLARACIÓN"))) return;
  if (findings.empty()) {
    if (write(ctx, lines, 1, text::cp850("SIN ERRORES NI AVISOS: LA DECLARACIÓN PUEDE PRESENTARSE")))
      F_CORTAR(ctx, lines);
    return;
  }
  int errors = 0, warnings = 0;
  for (const output::ret::Finding& f : findings) {
    (f.error() ? errors : warnings)++;
    // The kind, code, page and box, then the text broken between words beside them.
    const std::string line = f.line();
    const std::size_t head = line.size() - f.text.size();
    const std::vector<std::string> parts = shell::wrap(f.text, kWidth - head);
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (!write(ctx, lines, 1, (i == 0 ? line.substr(0, head) : std::string(head, ' ')) + parts[i])) return;
  }
  const std::string count = std::to_string(errors) + " ERROR" + (errors == 1 ? "" : "ES") + ", " +
                            std::to_string(warnings) + " AVISO" + (warnings == 1 ? "" : "S");
  if (write(ctx, lines, 1, "") && write(ctx, lines, 1, count)) F_CORTAR(ctx, lines);
}

void VISCOMPR(shell::Context& ctx, Lines& lines) {
  show_findings(ctx, lines, output::ret::check_company(read_company(ctx, lines)));
}

bool findings_allow(shell::Context& ctx, const std::vector<output::ret::Finding>& findings, const std::string& what) {
  if (findings.empty()) return true;
  const console::Region below = ctx.con.save(3, 1, 23, 78);
  ctx.con.clear(3, 1, 21, 78);
  shell::clear_message(ctx);
  ctx.con.say(23, 4, text::cp850("COMPROBANDO LA DECLARACIÓN  / [Intro] SIGUE"));
  Lines lines;
  show_findings(ctx, lines, findings);
  bool go_on = false;
  if (output::ret::has_errors(findings)) {
    shell::tell(ctx, text::cp850("¡ DECLARACIÓN CON ERRORES: NO SE GRABA ") + what + " !");
  } else {
    go_on = shell::ask(ctx, text::cp850("¿ CONTINUAR ?  [ ]  [+] Sí / [-] No"), 19, "-", "+-") == "+";
  }
  ctx.con.restore(below);
  return go_on;
}

}  // namespace review
