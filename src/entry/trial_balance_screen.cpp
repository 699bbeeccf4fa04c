/*
 * Brings a trial balance from the IMPORTAR folder into the working set. The files are picked in a
 * window or typed, read whole and handed to trial::prepare_import, whose preview is shown before
 * anything is stored. import_path keeps every name inside the folder, and import_files lists only
 * the names it accepts, leaving out dot files and the office's map. IMPORBAL reads the current
 * file first so that a one-year file can ask for a second file, then reads the office's map, which
 * must be readable when present. If storing throws, the working set returns to its figures from
 * before the import.
 */
#include "entry/trial_balance_screen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/keys.h"
#include "core/cp850.h"
#include "entry/balance.h"
#include "entry/identification.h"
#include "entry/profit_loss.h"
#include "entry/trial_balance.h"
#include "shell/kit.h"

namespace entry {

namespace fs = std::filesystem;
namespace key = console::key;

// The folder that every import name is resolved against, under the drive root of the context.
std::string import_folder(const shell::Context& ctx) {
  return ctx.drive_root + "/IMPORTAR";
}

namespace {

// A trial balance of a large company is a few megabytes; anything far beyond is no trial balance.
constexpr std::uintmax_t kLargest = 64u << 20;

// Names are compared after upper-casing both, so the office's map is recognised however its name's
// case is written.
bool same_name(std::string_view a, std::string_view b) {
  return text::upper(a) == text::upper(b);
}

// Read in binary so no byte is translated; a file that cannot be opened, or a stream left bad,
// gives nothing, while an empty file gives an empty string.
std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

}  // namespace

// Gives the canonical path of a regular file lying directly in the folder, or nothing, with the
// reason in `why` when it is given. Separators, drive colons, "." and ".." and NUL are refused
// before the disk is touched. For example, "..\X" is refused at once, while a link "B.TXT" that
// resolves into another folder fails the parent check below.
std::optional<std::string> import_path(const std::string& folder, const std::string& typed,
                                       std::string* why) {
  auto refuse = [why](const char* text) -> std::optional<std::string> {
    if (why) *why = text::cp850(text);
    return std::nullopt;
  };
  const std::string name(text::trim(typed));
  if (name.empty()) return refuse("FALTA EL NOMBRE DEL FICHERO");
  if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == ".." ||
      name.find('\0') != std::string::npos)
    return refuse("EL NOMBRE SALE DE LA CARPETA IMPORTAR");
  std::error_code ec;
  // canonical fails on a path that does not exist, so a missing folder or a missing file is
  // reported here.
  const fs::path base = fs::canonical(folder, ec);
  if (ec) return refuse("NO EXISTE LA CARPETA IMPORTAR");
  const fs::path target = fs::canonical(base / name, ec);
  if (ec) return refuse("NO EXISTE ESE FICHERO EN LA CARPETA IMPORTAR");
  // With links resolved, the file's own folder must be the import folder itself, not a subfolder
  // or any other place.
  if (target.parent_path() != base) return refuse("EL NOMBRE SALE DE LA CARPETA IMPORTAR");
  if (!fs::is_regular_file(target, ec)) return refuse("NO ES UN FICHERO");
  return target.string();
}

std::vector<std::string> import_files(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error while listing ends the loop quietly and keeps the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || same_name(name, kOfficeMapName)) continue;
    if (import_path(folder, name)) names.push_back(name);
  }
  // Sorted so that the window shows the files in the same order each time.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// A one-character question on the message line, its answer read inside its "[ ]".
std::string ask(shell::Context& ctx, const char* question, std::string_view proposed,
                std::string_view valid) {
  const std::string q = text::cp850(question);
  // The question is searched after its conversion to code page 850, where each character is one
  // byte, so the offset is a screen column. The answer goes 4 (where the message line's text
  // starts) plus that offset plus one, the blank inside "[ ]".
  return shell::ask(ctx, q, 4 + static_cast<int>(q.find("[ ]")) + 1, proposed, valid);
}

void background(shell::Context& ctx) {
  ctx.con.restore(ctx.MPANTAMENU);
  company_line(ctx);
  shell::F_CENTRA(ctx, 3, 1, 78, " IMPORTAR BALANCE DE SUMAS Y SALDOS ");
}

// The typed name of a file on the message line; empty when left blank or abandoned.
std::string typed_name(shell::Context& ctx) {
  shell::clear_message(ctx);
  ctx.con.say(23, 4, "Nombre del fichero: ");
  // A field of 40 blanks, trimmed on return, so a name left blank comes back empty.
  std::string name(40, ' ');
  shell::F_GET(ctx, 23, 24, shell::Var("MFICHERO", name), std::string(40, 'X'));
  ctx.form.read(ctx);
  shell::clear_message(ctx);
  return std::string(text::trim(name));
}

// The list of the folder's files in a window: the arrows move, Enter takes the file, "N"
// asks for a typed name, Escape leaves. The path of the chosen file, or nothing.
std::optional<std::string> choose_file(shell::Context& ctx, const std::string& folder,
                                       const std::string& title) {
  const std::vector<std::string> files = import_files(folder);
  constexpr int kTop = 8, kRows = 11;
  shell::F_ABRECUAD(ctx, 5, 10, 21, 69, title);
  ctx.con.say(20, 13, "[Intro] Elegir   [N] Teclear el nombre   [Esc] Salir");
  std::size_t at = 0, first = 0;
  std::optional<std::string> chosen;
  for (;;) {
    ctx.con.clear(kTop, 11, kTop + kRows - 1, 68);
    if (files.empty())
      ctx.con.say(kTop, 13, text::cp850("(la carpeta IMPORTAR no tiene ficheros)"));
    // These two lines keep the marked row among the 11 shown: moving down to row 11 while the
    // first row shown is 0 makes it 1.
    if (at < first) first = at;
    if (at >= first + kRows) first = at - kRows + 1;
    for (std::size_t i = first; i < files.size() && i < first + kRows; ++i) {
      const int row = kTop + static_cast<int>(i - first);
      if (i == at) ctx.colour(shell::kTitleColour);
      ctx.con.say(row, 12,
                  std::string(i == at ? "> " : "  ") + text::pad(text::cp850(files[i]), 52));
      if (i == at) ctx.colour(shell::kNormalColour);
    }
    ctx.con.move(kTop + static_cast<int>(at - first), 12);
    const int k = ctx.con.wait_key();
    if (k == key::kEscape) break;
    if (k == key::kUp && at > 0)
      --at;
    else if (k == key::kDown && at + 1 < files.size())
      ++at;
    else if (k == key::kPageUp)
      at = at > kRows ? at - kRows : 0;
    else if (k == key::kPageDown && !files.empty())
      at = std::min(files.size() - 1, at + kRows);
    else if (k == key::kHome)
      at = 0;
    else if (k == key::kEnd && !files.empty())
      at = files.size() - 1;
    else if (k == key::kEnter && !files.empty()) {
      // The name is checked again on Enter; if the file no longer passes, the window stays open.
      chosen = import_path(folder, files[at]);
      if (chosen) break;
    } else if (k == 'N' || k == 'n') {
      const std::string name = typed_name(ctx);
      // A blank or abandoned name returns to the list without a message.
      if (name.empty()) continue;
      std::string why;
      chosen = import_path(folder, name, &why);
      if (chosen) break;
      shell::tell(ctx, text::cp850("¡ ") + why + " ! ... ");
      shell::clear_message(ctx);
    }
  }
  shell::F_CIERCUAD(ctx);
  return chosen;
}

// The preview, scrolled with the arrows and the page keys; true when left with Enter.
bool show_preview(shell::Context& ctx, const std::vector<std::string>& lines) {
  constexpr int kTop = 5, kRows = 17;
  // The highest first row that still fills the window: with 40 lines it is 23, and with 17 lines
  // or fewer it is 0.
  const std::size_t last_first = lines.size() > kRows ? lines.size() - kRows : 0;
  std::size_t first = 0;
  shell::clear_message(ctx);
  ctx.con.say(23, 4, text::cp850("Flechas y Re/Av Pág: recorrer   [Intro] Seguir   [Esc] Salir"));
  for (;;) {
    ctx.con.clear(kTop, 1, kTop + kRows - 1, 78);
    for (std::size_t i = first; i < lines.size() && i < first + kRows; ++i)
      ctx.con.say(kTop + static_cast<int>(i - first), 1, lines[i]);
    const int k = ctx.con.wait_key();
    if (k == key::kEscape) return false;
    if (k == key::kEnter) return true;
    if (k == key::kUp && first > 0)
      --first;
    else if (k == key::kDown && first < last_first)
      ++first;
    else if (k == key::kPageUp)
      first = first > kRows ? first - kRows : 0;
    else if (k == key::kPageDown)
      first = std::min(last_first, first + kRows);
    else if (k == key::kHome)
      first = 0;
    else if (k == key::kEnd)
      first = last_first;
  }
}

}  // namespace

void IMPORBAL(shell::Context& ctx) {
  background(ctx);
  const std::string folder = import_folder(ctx);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    shell::tell(ctx, text::cp850("¡ NO EXISTE LA CARPETA IMPORTAR ! ... "));
    return;
  }
  auto source_of = [&ctx](const std::string& path) -> std::optional<trial::Source> {
    std::error_code e;
    // A size that cannot be read is refused with the same message as a file that is too large.
    if (fs::file_size(path, e) > kLargest || e) {
      shell::tell(ctx, text::cp850("¡ EL FICHERO ES DEMASIADO GRANDE PARA SER UN BALANCE ! ... "));
      return std::nullopt;
    }
    auto bytes = read_file(path);
    if (!bytes) {
      shell::tell(ctx, text::cp850("¡ NO SE PUEDE LEER EL FICHERO ! ... "));
      return std::nullopt;
    }
    return trial::Source{text::cp850(fs::path(path).filename().string()), std::move(*bytes)};
  };

  const auto current_path =
      choose_file(ctx, folder, text::cp850(" Balance de sumas y saldos de 2022 "));
  if (!current_path) return;
  auto current = source_of(*current_path);
  if (!current) return;
  std::optional<trial::Source> previous;
  // A file of one year: the previous year may come from a second file.
  trial::TrialBalance first_read = trial::read_trial_balance(current->bytes);
  // Only a readable one-year file asks for a second file; a refused file goes on to the preview,
  // which shows its problem.
  if (first_read.problem.empty() && first_read.years == 1 &&
      ask(ctx, "¿ IMPORTAR EL EJERCICIO 2021 DE OTRO FICHERO ?  [ ]  [+] Sí / [-] No", "-", "+-") ==
          "+") {
    const auto previous_path =
        choose_file(ctx, folder, text::cp850(" Balance de sumas y saldos de 2021 "));
    // Leaving the second window abandons the whole import, not just the previous year.
    if (!previous_path) return;
    previous = source_of(*previous_path);
    if (!previous) return;
  }
  // The office's map, when there is one, is read whole or the import stops: without it its
  // accounts would go silently by the chart's lines instead.
  std::string office;
  // With no map in the folder, import_path gives nothing and `office` stays empty, which
  // prepare_import takes as no map.
  if (auto office_path = import_path(folder, kOfficeMapName)) {
    auto bytes = read_file(*office_path);
    if (!bytes) {
      shell::tell(ctx, text::cp850("¡ NO SE PUEDE LEER IMPORTAR\\CUENTAS.TXT ! ... "));
      return;
    }
    office = std::move(*bytes);
  }

  const trial::Import im =
      trial::prepare_import(current->name, std::move(first_read), previous, office);
  // Redrawn because the file windows have been closed over the screen.
  background(ctx);
  if (!show_preview(ctx, trial::preview_lines(im, ctx.ws))) return;
  // The preview is shown even when nothing may be stored, so that the refusals at its head can be
  // read before leaving.
  if (!im.storable()) {
    shell::tell(
        ctx,
        text::cp850("¡ NO SE PUEDE IMPORTAR: LOS MOTIVOS, AL PRINCIPIO DE LA VISTA PREVIA ! ... "));
    return;
  }
  if (ask(ctx, "¿ GRABAR ?  [ ]  [+] Sí / [-] No", "-", "+-") != "+") return;
  // The working set takes the figures only once they are stored.
  store::WorkingSet before = ctx.ws;
  trial::apply_import(im, ctx.ws);
  const store::WorkingSet& ws = ctx.ws;
  try {
    // "B " takes both years' asset and liability arrays; "PE" takes the profit and loss records
    // built from the updated working set.
    store_data(ctx, {DataSection{"B ", {ws.A_ACTI1, ws.A_PASI1, ws.A_ACTI2, ws.A_PASI2}},
                     DataSection{"PE", profit_loss_records(ws)}});
  } catch (...) {
    ctx.ws = std::move(before);
    throw;
  }
  shell::tell(ctx, text::cp850("¡ BALANCE Y PÉRDIDAS Y GANANCIAS IMPORTADOS ! ... "));
}

}  // namespace entry
