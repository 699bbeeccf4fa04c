#pragma once
// The screen kit: the routines that give every screen its look and its keyboard conventions.
//
// Screen regions: row 1 the company line; rows 2 to 4 the title band with the title on row 3;
// rows 5 to 21 the work area; rows 22 to 24 the message box with the message line on row 23.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <string_view>

#include "shell/context.h"

namespace shell {

// Frame strings: the double frame, and nine blanks that blank a region drawn as a box.
const std::string& MMARCO();
const std::string& MBORRAR();
// The shading character of title bands.
const std::string& shade();

// Blanks the message line (row 23, columns 1 to 78) and leaves the cursor at its start.
void clear_message(Context& ctx);
// A value through a mask at (row, col), on the screen or, with the device on the printer, there.
void say(Context& ctx, int row, int col, const value::Value& v, std::string_view mask = {});

void F_CENTRA(Context& ctx, int row, int left, int right, std::string_view text);
void F_ABRECUAD(Context& ctx, int top, int left, int bottom, int right, std::string_view title);
void F_CIERCUAD(Context& ctx);

// The option prompt; false when the answer is "-". The answer is in MOPCION.
bool F_OPCION(Context& ctx, std::string_view valid);
// The confirmation prompt at the end of a data screen; false when the answer is "-".
bool F_CORRECTO(Context& ctx, std::string_view valid);
// Exit check of every prompt: `value` equals one of the pieces of `list` as long as it;
// otherwise the warning sounds.
bool F_MENU(Context& ctx, std::string_view value, std::string_view list);
// Entry condition of data-screen fields: shows a help text on the message line; always true.
// Mode 0 nothing, 1 the text, 3 "Dato obligatorio" and the text.
bool F_WHEN(Context& ctx, int mode, std::string_view text);
// Adds an edit field for `var` to the pending list.
bool F_GET(Context& ctx, int row, int col, Var var, std::string mask,
           std::function<bool()> when = {}, std::function<bool()> valid = {});
// An exit check that always passes.
bool F_NADA(std::string_view text = {});

// Key handlers.
void F_SETMENU(Context& ctx);   // "+" 999, "-" -1, "." 0 in number prompts
void F_SETVALID(Context& ctx);  // remembers the key in M_ULTIMA_T and ends the read
void F_SETKEY(Context& ctx);    // remembers the key and empties the type-ahead; the read goes on
void F_ESCAPE(Context& ctx);    // abandons a data screen

// Exit check of tax identification numbers: rewrites the number with its check letter and
// passes only when the letter typed was already that one.
bool F_NIF(Context& ctx, const Var& var);
// The check letter of a number, and the number's leading digits as a number.
char nif_letter(long long number);

// The user gave up after a failure: the program ends. Thrown by retry_or_quit and caught by
// start-up, which clears the open company's reservation mark (one attempt) and closes the
// tables, so that an operation left half-done is never taken for one that succeeded.
struct QuitProgram {};

// Tells a failure (the operation and the file, and what the system said) and asks whether to
// try again: returns when the user says so; giving up throws QuitProgram. The file is
// shown as the user knows it: its name in the working folder, its full path outside it.
void retry_or_quit(Context& ctx, const std::string& operation, const std::string& file,
                   const std::string& detail);
// The same for a failure of the table engine: the file it names (else `file`) and its reason.
void retry_or_quit(Context& ctx, const std::string& operation, const std::string& file,
                   const xbase::Status& failure);

// The failure window: what could not be done and on which file (none when `file` is empty),
// then why, each broken between words; then `question` with a one-character answer read in
// its "[ ]", only the characters of `valid` taken. Returns the answer (also in MOPCION).
std::string failure_window(Context& ctx, const std::string& operation, const std::string& file,
                           const std::string& detail, std::string_view question, std::string_view valid);

// How damaged indexes (or a reservation mark left by a workstation that stopped) are mended:
// "hay que restaurar los índices: Mantenimiento de Ficheros [3], Restaurar Indices [1]".
std::string restore_hint();

// A file as the user knows it: its name inside the working folder, its full path outside it.
std::string shown_path(const Context& ctx, const std::string& path);
// A text broken between words into lines of at most `width` characters (a longer word is cut).
std::vector<std::string> wrap(std::string_view text, std::size_t width);

// Runs a write the program cannot do without until it succeeds, offering after each failure to
// try again (retry_or_quit). Returns once it succeeded; giving up throws QuitProgram.
void retry_until_done(Context& ctx, const std::string& operation, const std::string& file,
                      const std::function<xbase::Status()>& write);

// The menu background in the configured colours (normal colour, or none on a monochrome
// screen): the title band, the message box and the outer frame in the title colour on a clear
// screen, saved whole as MPANTAMENU; the normal colour is active afterwards.
void build_menu_background(Context& ctx);

// Writes every configuration value ("MMEM*") to SOCMEMOR.MEM in the working folder, as start-up
// and the presenter's details save it.
xbase::Status save_configuration(Context& ctx);

// A one-character question on the message line, with the warning: `question` at column 4,
// the answer read at column `col` without Enter, `proposed` shown in it, only the characters
// of `valid` taken (anything else sounds the warning and stays). The configured confirm mode
// is restored afterwards. Returns the answer, also left in MOPCION.
std::string ask(Context& ctx, std::string_view question, int col, std::string_view proposed,
                std::string_view valid);

// Tells on the message line that an option is not available yet, and waits for a key.
void not_available(Context& ctx);
// A blocking condition told on the message line (an upper-case text between "¡" and "!"),
// with the warning, then a wait for a key.
void tell(Context& ctx, const std::string& message);

// Draws a data screen's background from the fixed-texts table: `key` seeks a block, "NO" takes
// the block after the last one drawn.
bool F_TITULO(Context& ctx, std::string_view key);

}  // namespace shell
