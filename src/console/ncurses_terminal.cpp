#include "console/ncurses_terminal.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include <ncurses.h>

#include "console/console.h"
#include "console/keys.h"
#include "core/cp850.h"

namespace console {

struct NcursesTerminal::State {
  Grid last;    // what the terminal shows
  Grid wanted;  // what the program last asked to show
  bool has_last = false;
  bool colour = false;
  bool bright = false;  // the terminal has sixteen colours
  bool too_small = false;
  SCREEN* screen = nullptr;
  std::FILE* tty = nullptr;  // the terminal itself, when standard output is redirected
  // A key read just after an Escape that did not open a key sequence: it comes next.
  std::optional<std::pair<int, wint_t>> after_escape;
};

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, white) to curses colours.
constexpr short kCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void ensure_utf8_locale() {
  std::setlocale(LC_ALL, "");
  const char* cs = nl_langinfo(CODESET);
  if (cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0)) return;
  if (!std::setlocale(LC_ALL, "C.UTF-8")) std::setlocale(LC_ALL, "");
}

}  // namespace

int map_key(bool is_function, unsigned int code) {
  if (is_function) {
    switch (code) {
      case KEY_HOME: return key::kHome;
      case KEY_NPAGE: return key::kPageDown;
      case KEY_RIGHT: return key::kRight;
      case KEY_UP: return key::kUp;
      case KEY_END: return key::kEnd;
      case KEY_DC: return key::kDelete;
      case KEY_BACKSPACE: return key::kBackspace;
      case KEY_ENTER: return key::kEnter;
      case KEY_PPAGE: return key::kPageUp;
      case KEY_LEFT: return key::kLeft;
      case KEY_IC: return key::kInsert;
      case KEY_DOWN: return key::kDown;
      default: return 0;
    }
  }
  switch (code) {
    case '\r':
    case '\n': return key::kEnter;
    case 27: return key::kEscape;
    case 127:
    case 8: return key::kBackspace;
    case '\t': return key::kTab;
    case 25: return key::kClearToEnd;
    default: break;
  }
  if (code < 32) return 0;
  unsigned char b = text::from_unicode(code);
  return key::printable(b) ? b : 0;
}

NcursesTerminal::NcursesTerminal() : s_(std::make_unique<State>()) {
  ensure_utf8_locale();
  set_escdelay(25);  // Escape answers at once, not after a second
  // The screen goes to the terminal even when standard output is redirected to a file.
  std::FILE* out = stdout;
  std::FILE* in = stdin;
  if (!isatty(fileno(stdout)) && (s_->tty = std::fopen("/dev/tty", "r+"))) out = in = s_->tty;
  s_->screen = newterm(nullptr, out, in);
  if (!s_->screen) {
    std::fprintf(stderr, "DORVANE-22: no se puede usar este terminal (TERM=%s)\n",
                 std::getenv("TERM") ? std::getenv("TERM") : "");
    std::exit(1);
  }
  set_term(s_->screen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  // Keys some terminals (and terminal multiplexers) send other than their description says.
  const std::pair<const char*, int> extra_keys[] = {
      {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME}, {"\033[H", KEY_HOME},  {"\033OH", KEY_HOME},
      {"\033[4~", KEY_END},  {"\033[8~", KEY_END},  {"\033[F", KEY_END},   {"\033OF", KEY_END},
      {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},   {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
      {"\033[A", KEY_UP},    {"\033[B", KEY_DOWN},  {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
      {"\033OA", KEY_UP},    {"\033OB", KEY_DOWN},  {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT},
      {"\033OM", KEY_ENTER},
  };
  for (auto [sequence, code] : extra_keys)
    if (key_defined(sequence) == 0) define_key(sequence, code);
  if (has_colors()) {
    start_color();
    s_->colour = true;
    s_->bright = COLORS >= 16;
  }
}

NcursesTerminal::~NcursesTerminal() {
  curs_set(1);
  endwin();
  delscreen(s_->screen);
  if (s_->tty) std::fclose(s_->tty);
}

bool NcursesTerminal::has_colour() const { return s_->colour; }

void NcursesTerminal::bell() { beep(); }

void NcursesTerminal::flush_input() {
  s_->after_escape.reset();
  flushinp();
}

void NcursesTerminal::suspend() {
  def_prog_mode();
  endwin();
}

void NcursesTerminal::resume() {
  reset_prog_mode();
  s_->has_last = false;
  clearok(curscr, TRUE);
  refresh();
}

static int pair_for(int fg, int bg, bool bright) {
  if (!bright) { fg &= 7; bg &= 7; }
  int index = 1 + fg + bg * 16;
  static bool made[257] = {};
  if (!made[index]) {
    short f = kCurses[fg & 7], b = kCurses[bg & 7];
    if (bright) { f = static_cast<short>(f + (fg & 8)); b = static_cast<short>(b + (bg & 8)); }
    init_pair(static_cast<short>(index), f, b);
    made[index] = true;
  }
  return index;
}

void NcursesTerminal::present(const Grid& g) {
  if (&g != &s_->wanted) s_->wanted = g;
  s_->too_small = LINES < kRows || COLS < kCols;
  if (s_->too_small) {
    erase();
    std::string msg = "DORVANE-22 necesita una pantalla de 80x25; ahora tiene " +
                      std::to_string(COLS) + "x" + std::to_string(LINES) + ".";
    mvaddnstr(0, 0, msg.c_str(), COLS);
    if (LINES > 1) mvaddnstr(1, 0, "Agrande la ventana para continuar.", COLS);
    curs_set(0);
    refresh();
    s_->has_last = false;
    return;
  }
  for (int r = 0; r < kRows; ++r) {
    if (s_->has_last && g.cells[r] == s_->last.cells[r]) continue;
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = g.cells[r][c];
      wchar_t wc[2] = {static_cast<wchar_t>(text::to_unicode(cell.ch)), 0};
      attr_t a = A_NORMAL;
      short pair = 0;
      int fg = fg_of(cell.attr), bg = bg_of(cell.attr);
      if (s_->colour) {
        pair = static_cast<short>(pair_for(fg, bg, s_->bright));
        if (!s_->bright && (fg & 8)) a |= A_BOLD;
      } else if ((bg & 7) > (fg & 7)) {
        a |= A_REVERSE;  // dark on light reads as reverse video on a terminal without colour
      }
      cchar_t cc;
      setcchar(&cc, wc, a, pair, nullptr);
      mvadd_wch(r, c, &cc);
    }
  }
  s_->last = g;
  s_->has_last = true;
  curs_set(g.cursor_shape <= 0 ? 0 : g.cursor_shape == 1 ? 1 : 2);
  move(g.cursor_row, g.cursor_col);
  refresh();
}

// After an Escape: when "[" or "O" follows at once, the Escape opened the sequence of a key the
// terminal description does not name; the sequence is read to its end and dropped, so that
// none of its characters reaches a field, and the result is true. Any other key that follows
// at once was typed by a fast hand after the Escape: it is kept in `after` for the next read,
// and the Escape stands.
static bool rest_of_sequence(std::optional<std::pair<int, wint_t>>& after) {
  timeout(0);
  wint_t ch;
  int rc = get_wch(&ch);
  if (rc == ERR) return false;  // Escape alone
  if (rc != OK || (ch != '[' && ch != 'O')) {
    after.emplace(rc, ch);
    return false;
  }
  // Parameters and intermediates up to the final byte.
  for (int n = 0; n < 16; ++n) {
    timeout(10);
    if (get_wch(&ch) != OK) break;
    if (ch >= 0x40 && ch <= 0x7E) break;
  }
  return true;
}

std::optional<int> NcursesTerminal::read_key(std::optional<int> timeout_ms) {
  for (;;) {
    wint_t ch;
    int rc;
    if (s_->after_escape) {
      std::tie(rc, ch) = *s_->after_escape;
      s_->after_escape.reset();
    } else {
      timeout(timeout_ms ? *timeout_ms : -1);
      rc = get_wch(&ch);
    }
    if (rc == ERR) {
      // A signal interrupted the wait (the program may have been asked to end), the time ran
      // out, or the terminal is gone: a wait without time-out fails only then.
      if (timeout_ms || end_requested()) return std::nullopt;
      if (errno != EINTR) {
        request_end();
        return std::nullopt;
      }
      continue;
    }
    if (rc == KEY_CODE_YES && ch == KEY_RESIZE) {
      s_->has_last = false;
      clear();
      present(s_->wanted);
      continue;
    }
    if (s_->too_small) continue;  // nothing can be seen: keys typed now are not taken
    if (rc != KEY_CODE_YES && ch == 27 && rest_of_sequence(s_->after_escape)) continue;  // a key we do not know
    int k = map_key(rc == KEY_CODE_YES, static_cast<unsigned int>(ch));
    if (k) return k;
    // an unknown key is ignored
  }
}

}  // namespace console
