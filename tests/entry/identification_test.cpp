/*
 * Exercises the company identification entry: the register screen of a new or existing company
 * (F_DATOS1) with its number allocation (choose_number), the characteristics screen (F_DATOS3),
 * reduced_rate_class and the declaration menu (F_SOCENTRA). Each test builds a Station over a
 * temporary Folder, queues the keys a user would press, then calls the entry function, which
 * consumes them from the terminal. Results are read back from the EMPRE and CARAC tables, the
 * recorded screens, the bell count and the number of keys left pending. The numbering tests put
 * two stations, or forked processes, on one folder to check allocation across workstations.
 */
#include "entry/identification.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>

#include "entry_fixture.h"

namespace {

using testing_entry::line;
using testing_entry::Station;
using testing_tables::Folder;
namespace key = console::key;

// Row `r` of a recorded screen.
std::string screen_row(const std::string& screen, int r) {
  std::size_t p = 0;
  // Rows count from 0, and each pass moves p just past the next newline; for r = 2, row 2 starts
  // after the second newline.
  for (int i = 0; i < r; ++i) p = screen.find('\n', p) + 1;
  // On the last row find gives npos, so substr takes everything to the end of the screen.
  return screen.substr(p, screen.find('\n', p) - p);
}

bool ends_with(const std::string& s, const std::string& tail) {
  // The size test comes first so that s.size() - tail.size() cannot wrap around as an unsigned
  // value when tail is longer.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Fills the register screen of a new company and accepts it: the groups are left with Page
// Down, the tax number and the name typed.
void fill_new_company(Station& s) {
  s.keys({key::kPageDown, key::kPageDown}).type("B12345678").keys({key::kEnter}).type("ACME").keys({key::kEnter});
  // After this the cursor is at the number prompt: every caller types "-", "+" or a number next,
  // then calls F_DATOS1.
  s.keys({key::kPageDown, key::kPageDown, key::kPageDown, key::kEnter});
}

// Appends a company with the given number and puts the same two-character code in ESTADO, CUENTA
// and MEMORIA, two blanks by default, then unlocks the new record.
void add_company(Station& s, int number, const char* codes = "  ") {
  xbase::Table& e = *s.ctx.db.alias("EMPRE");
  ASSERT_TRUE(xbase::addrec(e, 0, [](double) { return false; }));
  ASSERT_TRUE(e.put("NUMERO", value::Value(number)));
  for (const char* f : {"ESTADO", "CUENTA", "MEMORIA"}) ASSERT_TRUE(e.put(f, value::Value(codes)));
  ASSERT_TRUE(e.unlock());
}

TEST(NewCompany, MinusAtTheNumberPromptCreatesNothing) {
  Folder f;
  Station s(f, 0);
  const auto before = s.ctx.db.alias("EMPRE")->reccount();
  fill_new_company(s);
  s.type("-");
  // "-" at the number prompt makes F_DATOS1 return false, and neither a record nor the company row
  // on screen is left behind.
  EXPECT_FALSE(entry::F_DATOS1(s.ctx, true));
  EXPECT_EQ(s.ctx.db.alias("EMPRE")->reccount(), before);
  EXPECT_EQ(s.row(1), "");
}

TEST(NewCompany, NumbersAreAllocatedUnderTheLockOneAfterAnother) {
  Folder f;
  Station a(f, 1), b(f, 2);
  add_company(a, 7);
  // Two workstations asking for the next number: the second sees the first's new record.
  fill_new_company(a);
  // "+" asks for the next number: after company 7 it is 8.
  a.type("+");
  ASSERT_TRUE(entry::F_DATOS1(a.ctx, true));
  EXPECT_EQ(a.ctx.MNUMERO, 8);
  fill_new_company(b);
  // b first asks for 8, already taken by a, is told so at the prompt, and then "+" gives it 9.
  b.type("8").keys({key::kEnter}).type("+");
  // Recording starts only here, so the message searched below comes from b's run.
  b.term.record_screens(true);
  ASSERT_TRUE(entry::F_DATOS1(b.ctx, true));
  EXPECT_EQ(b.ctx.MNUMERO, 9);
  bool told = false;
  for (const auto& screen : b.term.screens())
    told = told || screen.find("(-) Salir / (+) Correlativo  ¡ YA EXISTE ESTE NUMERO !") != std::string::npos;
  EXPECT_TRUE(told);
  xbase::Table& e = *b.ctx.db.alias("EMPRE");
  // Fields not typed on the screen come back with F_DATOS1's values: character "R ", "+", a period
  // ending 31-12-22 and a blank status.
  ASSERT_TRUE(e.seek(9.0));
  EXPECT_EQ(e.get("NOMBRE").text(), text::pad("ACME", 35));
  EXPECT_EQ(e.get("CARACTER").text(), "R ");
  EXPECT_EQ(e.get("JURIDICA").text(), "+");
  EXPECT_EQ(e.get("PERFIN").date().dmy(), "31-12-22");
  EXPECT_EQ(e.get("ESTADO").text(), "  ");
  EXPECT_NE(b.row(1).find("9 ACME"), std::string::npos);
}

TEST(NewCompany, TheNextNumberAndItsLimit) {
  Folder f;
  Station s(f, 0);
  for (int n : {1, 2, 7}) add_company(s, n);
  xbase::Table& e = *s.ctx.db.alias("EMPRE");
  // The next number follows the highest one, 7, and does not fill the gap from 3 to 6.
  EXPECT_EQ(entry::choose_number(e, 999).number, 8);
  // A requested number that is free is taken as it is.
  EXPECT_EQ(entry::choose_number(e, 5).number, 5);
  EXPECT_EQ(entry::choose_number(e, 7).error, text::cp850("  ¡ YA EXISTE ESTE NUMERO !"));
  // Once 998 exists, the same request gives number 0 and the too-high message instead of a number.
  add_company(s, 998);
  auto c = entry::choose_number(e, 999);
  EXPECT_EQ(c.number, 0);
  EXPECT_EQ(c.error, text::cp850("  ¡ NUMERO DEMASIADO ALTO !"));
}

TEST(NewCompany, ANumberTheIndexMissedIsNeverHandedOutAgain) {
  // A workstation killed between writing company 8's register record and its index entry:
  // the table holds the company, the index does not.
  Folder f;
  Station s(f, 0);
  add_company(s, 7);
  {
    // The table file is opened apart from the station's alias, so the record is added without an
    // index entry; the braces close it before the alias is read.
    auto bare = xbase::Table::open(f.path("SOCEMPRE.DBF"));
    ASSERT_TRUE(bare);
    ASSERT_TRUE(xbase::addrec(**bare, 0, [](double) { return false; }));
    ASSERT_TRUE((*bare)->put("NUMERO", value::Value(8)));
    ASSERT_TRUE((*bare)->unlock());
  }
  xbase::Table& e = *s.ctx.db.alias("EMPRE");
  ASSERT_TRUE(e.seek(8.0));
  ASSERT_FALSE(e.found()) << "the index does not know company 8";
  // choose_number still gives 9 and refuses 8, so it sees record 8 even though a seek on the index
  // cannot.
  EXPECT_EQ(entry::choose_number(e, 999).number, 9);
  EXPECT_EQ(entry::choose_number(e, 8).error, text::cp850("  ¡ YA EXISTE ESTE NUMERO !"));
}

TEST(NewCompany, WorkstationsRacingForNewNumbersGetDistinctOnesOneAfterAnother) {
  // Four processes, each a workstation taking three new numbers with "+" at once: the lock on
  // the first fixed-text record serialises them, so the twelve numbers are 1 to 12, each once.
  Folder f;
  { Station first(f, 0); }  // makes the fixed texts' first record before the race
  constexpr int kStations = 4, kEach = 3;
  // The children write their numbers here; the parent reads them only after every child has
  // exited, and twelve ints fit in a pipe's buffer, so no child blocks while the parent waits.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < kStations; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each child closes its copy of the read end, since it only writes.
      close(fds[0]);
      int status = 0;
      try {
        Station s(f, 0);
        for (int i = 0; i < kEach; ++i) {
          fill_new_company(s);
          s.type("+");
          // A refused entry or a short write makes the exit status 1, an exception 2; the parent
          // expects 0 from every child.
          if (!entry::F_DATOS1(s.ctx, true)) status = 1;
          const int number = static_cast<int>(s.ctx.MNUMERO);
          // One int is below PIPE_BUF, so writes from different children never interleave their
          // bytes.
          if (write(fds[1], &number, sizeof number) != sizeof number) status = 1;
        }
      } catch (...) {
        status = 2;
      }
      // _exit ends the child without running atexit handlers or flushing stdio buffers copied from
      // the parent, so their output is not repeated.
      _exit(status);
    }
    children.push_back(pid);
  }
  // With the parent's write end closed too, read below returns 0 at the end of the data instead of
  // waiting.
  close(fds[1]);
  for (pid_t pid : children) {
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::vector<int> numbers;
  int n;
  while (read(fds[0], &n, sizeof n) == sizeof n) numbers.push_back(n);
  close(fds[0]);
  // Sorting removes arrival order; matching 1 to 12 requires each number exactly once, with no gap
  // and no repeat.
  std::sort(numbers.begin(), numbers.end());
  std::vector<int> expected(kStations * kEach);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(numbers, expected);
}

TEST(RegisterScreen, PeriodChecks) {
  Folder f;
  Station s(f, 0);
  s.keys({key::kPageDown});
  s.type("010121");                        // a start in 2021: refused
  s.type("010122");                        // 01-01-22
  s.type("020123");                        // 366 days later: refused
  s.type("010122");                        // the same day: taken
  s.keys({key::kPageDown}).type("B12345678").keys({key::kEnter}).type("ACME").keys({key::kEnter});
  // The new company takes number 5 at the number prompt.
  s.keys({key::kPageDown, key::kPageDown, key::kPageDown, key::kEnter}).type("5").keys({key::kEnter});
  ASSERT_TRUE(entry::F_DATOS1(s.ctx, true));
  EXPECT_EQ(s.term.bells(), 2 + 2) << "two refusals, and the warnings of the two prompts";
  EXPECT_EQ(s.ctx.MPERINI.dmy(), "01-01-22");
  // The end may equal the start: a one-day period is accepted.
  EXPECT_EQ(s.ctx.MPERFIN.dmy(), "01-01-22");
}

TEST(RegisterScreen, ViewedAndAcceptedWritesNothing) {
  Folder f;
  Station s(f, 7);
  // Enter accepts the screen as shown; ESTADO keeping "+ " shows that no status was reset.
  s.keys({key::kEnter});
  EXPECT_TRUE(entry::F_DATOS1(s.ctx, false));
  EXPECT_EQ(s.register_field("ESTADO"), "+ ");
}

TEST(RegisterScreen, TheEditPassShowsEveryGroupBeforeReadingTheFirst) {
  Folder f;
  Station s(f, 7);
  xbase::Table& e = *s.ctx.db.alias("EMPRE");
  // The station's company record is found through MREGISLIS and filled under a record lock before
  // the screen runs.
  ASSERT_TRUE(e.go_to(static_cast<std::uint32_t>(s.ctx.MREGISLIS)));
  ASSERT_TRUE(xbase::reclock(e, 0));
  ASSERT_TRUE(e.put("PERINI", value::Value(value::Date::from_ymd(2022, 1, 1))));
  ASSERT_TRUE(e.put("PERFIN", value::Value(value::Date::from_ymd(2022, 12, 31))));
  ASSERT_TRUE(e.put("NIF", value::Value("B12345678")));
  ASSERT_TRUE(e.put("NOMBRE", value::Value("ACME")));
  ASSERT_TRUE(e.put("NOMBRVIA", value::Value("MAYOR")));
  ASSERT_TRUE(e.put("TOMO", value::Value("T123")));
  ASSERT_TRUE(e.unlock());
  s.term.record_screens(true);
  // "+" at the confirmation, the six groups left with Page Down, accepted.
  s.type("+").keys({key::kPageDown, key::kPageDown, key::kPageDown, key::kPageDown, key::kPageDown,
                    key::kPageDown, key::kEnter});
  ASSERT_TRUE(entry::F_DATOS1(s.ctx, false));
  // The edit pass in its first field: the later groups' values are on the screen.
  const std::string& editing = s.term.screens()[1];
  const auto row = [&editing](int r) { return screen_row(editing, r); };
  // Row 12 from column 30 holds the tax number, row 15 from column 23 the street and row 20 from
  // column 12 the TOMO value, each padded to its field width.
  EXPECT_EQ(row(12).substr(30, 10), "B12345678 ") << editing;
  EXPECT_EQ(row(15).substr(23, 5), "MAYOR");
  EXPECT_EQ(row(20).substr(12, 6), "T123  ");
  // No key is left pending: the "+", six Page Downs and Enter were all consumed by this one call.
  EXPECT_EQ(s.term.pending(), 0u);
}

TEST(ReducedRateClass, TheFirstRuleThatMatches) {
  struct Case { char f4, f7, f16, f22; const char* expected; };
  // Each case gives the four arguments, then the class: f4 "+" gives "5" with f22 "2", "4" with
  // "1" and "1" with a blank; f16 or f7 set with f4 blank gives "0", as do all blanks.
  const Case cases[] = {{'+', ' ', ' ', '2', "5"}, {' ', ' ', '+', '1', "0"}, {' ', '+', ' ', '2', "0"},
                        {'+', ' ', ' ', '1', "4"}, {'+', ' ', ' ', ' ', "1"}, {' ', ' ', ' ', ' ', "0"}};
  for (const Case& c : cases) EXPECT_EQ(entry::reduced_rate_class(c.f4, c.f7, c.f16, c.f22), c.expected);
}

TEST(Characteristics, EscapeInTheTransparencyDialogKeepsTheCursorInTheRegime) {
  Folder f;
  Station s(f, 7);
  // No section: edit pass. Regime 3, Escape in its dialog; then regime 1 is taken.
  s.type("3").keys({key::kEscape}).type("1");
  s.keys({key::kPageDown, key::kPageDown, key::kPageDown, key::kPageDown, key::kEnter});
  ASSERT_TRUE(entry::F_DATOS3(s.ctx));
  auto records = s.ctx.sections().read_list(7, "I3");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0][0], '1');
  EXPECT_EQ(records[0].substr(38, 4), "8   ") << "a new section gets the sheets count";
  EXPECT_EQ(records[0].substr(69, 8), "30-03-23") << "and the default drawing-up date";
  EXPECT_EQ(s.ctx.ws.M_REGTRIBU, "1");
  // Editing the characteristics clears ESTADO and CUENTA on the register, from "+ " to blanks.
  EXPECT_EQ(s.register_field("ESTADO") + s.register_field("CUENTA"), "    ");
}

TEST(Characteristics, ASectionWhoseRecordsAreAllDeletedIsANewOne) {
  Folder f;
  Station s(f, 7);
  s.ctx.db.alias("CARAC")->set_hide_deleted(false);  // as the identification sequence runs
  // The sheets count 2 and the date 15-06-23 differ from the defaults, so the checks below show
  // that the deleted values were not brought back.
  std::string r1 = line("1");
  r1.replace(38, 4, "2   ");
  r1.replace(69, 8, "15-06-23");
  ASSERT_TRUE(s.ctx.sections().write_list(7, "I3", {r1, line("")}, true));
  ASSERT_TRUE(s.ctx.sections().write_list(7, "I3", {}, true));  // both records marked deleted
  // An edit pass from the start: the regime first, then the four parts left, accepted.
  s.type("0").keys({key::kPageDown, key::kPageDown, key::kPageDown, key::kPageDown, key::kEnter});
  ASSERT_TRUE(entry::F_DATOS3(s.ctx));
  auto records = s.ctx.sections().read_list(7, "I3");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].substr(38, 4), "8   ");
  EXPECT_EQ(records[0].substr(69, 8), "30-03-23");
  EXPECT_EQ(s.ctx.db.alias("CARAC")->reccount(), 2u) << "the deleted records were reused";
  EXPECT_EQ(s.term.pending(), 0u);
}

TEST(Characteristics, TransparencyTypeConfirmed) {
  Folder f;
  Station s(f, 7);
  s.type("3").type("2").type("4").keys({key::kEnter});  // type 2 refused, 4 taken, "¿VALE?" blank
  s.keys({key::kPageDown, key::kPageDown, key::kPageDown, key::kPageDown, key::kEnter});
  ASSERT_TRUE(entry::F_DATOS3(s.ctx));
  auto records = s.ctx.sections().read_list(7, "I3");
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0][0], '3');
  // Position 44 of the first record holds the confirmed transparency type.
  EXPECT_EQ(records[0][44], '4');
  EXPECT_EQ(s.ctx.ws.M_TIPOTRAN, "4");
}

TEST(Characteristics, TheTypesTableTheHelpLineAndTheRegimeRow) {
  Folder f;
  Station s(f, 7);
  s.term.record_screens(true);
  // Regime 3: its types' table; Escape; regime 3 again, type 4 confirmed; the rest left.
  s.type("3").keys({key::kEscape}).type("3").type("4").keys({key::kEnter});
  s.keys({key::kPageDown, key::kPageDown, key::kPageDown, key::kPageDown, key::kEnter});
  ASSERT_TRUE(entry::F_DATOS3(s.ctx));
  const auto& screens = s.term.screens();
  ASSERT_GE(screens.size(), 3u);
  // The table of types (columns 54 to 79): the six types inside it, its message band below.
  const char* types[] = {"SOC.VALORES EXTRA.", "DESACTIVADA", "AGRUP.INT.ECO./UTE",
                         "AGRUP.EUROPEA I.E.", "ENTIDAD ZEC NO CON", "ENTIDAD ZEC CONSOL"};
  for (int k = 1; k <= 6; ++k) {
    // The panel runs from column 54 to 79: 26 columns, less two borders, leaves 24 for each type's
    // text, padded and converted to UTF-8 as the recorded screens are.
    const std::string inside = text::utf8(text::pad(std::to_string(k) + " : " + types[k - 1], 24));
    EXPECT_TRUE(ends_with(screen_row(screens[1], 12 + k), "║" + inside + "║")) << screens[1];
  }
  std::string band = "║";
  for (int i = 0; i < 24; ++i) band += "═";
  // Row 19 is the panel's message band: 24 double lines between the two borders.
  EXPECT_TRUE(ends_with(screen_row(screens[1], 19), band + "║")) << screens[1];
  // Back in the regime code after Escape: its own help line.
  EXPECT_EQ(screen_row(screens[2], 23).find("Régimen s/ Tabla"), 4u) << screens[2];
  // The regime's text, a blank, the type's text.
  EXPECT_EQ(s.row(6).substr(24), "3 AGRUP.I.E./UTE/TRANS. AGRUP.EUROPEA I.E.");
}

TEST(Characteristics, ViewedAndAcceptedWritesNothing) {
  Folder f;
  Station s(f, 7);
  std::string r1 = line("0");
  // Two amounts at positions 57 to 68 that the later edit must write back unchanged.
  r1.replace(57, 12, " 12.50  7.00");
  ASSERT_TRUE(s.ctx.sections().write_list(7, "I3", {r1, line("")}, true));
  s.keys({key::kEnter});
  EXPECT_TRUE(entry::F_DATOS3(s.ctx));
  EXPECT_EQ(s.register_field("ESTADO"), "+ ");
  // Edited and accepted: the preserved values go back as they were.
  s.type("+").keys({key::kPageDown, key::kPageDown, key::kPageDown, key::kPageDown, key::kEnter});
  EXPECT_TRUE(entry::F_DATOS3(s.ctx));
  EXPECT_EQ(s.ctx.sections().read_list(7, "I3")[0].substr(57, 12), " 12.50  7.00");
  EXPECT_EQ(s.register_field("ESTADO"), "  ");
}

TEST(Characteristics, TheSecondCauseLineDeletedAndRecalled) {
  Folder f;
  Station s(f, 7);
  s.ctx.db.alias("CARAC")->set_hide_deleted(false);  // as the identification sequence runs
  // Four records: the regime line, a blank line and two causes.
  ASSERT_TRUE(s.ctx.sections().write_list(7, "I3", {line("0"), line(""), line("CAUSA UNO"), line("CAUSA DOS")}, true));
  // Edit: the first three parts left as they are, the second cause emptied.
  s.type("+").keys({key::kPageDown, key::kPageDown, key::kPageDown, key::kDown, key::kClearToEnd, key::kEnter});
  s.keys({key::kEnter});
  ASSERT_TRUE(entry::F_DATOS3(s.ctx));
  auto visible = [&] {
    int n = 0;
    for (const auto& r : s.ctx.sections().read_list_records(7, "I3")) n += r.deleted ? 0 : 1;
    return n;
  };
  // The emptied cause is marked deleted, not removed: three records are visible while the table
  // still holds four.
  EXPECT_EQ(visible(), 3);
  EXPECT_EQ(s.ctx.db.alias("CARAC")->reccount(), 4u);
  s.type("+").keys({key::kPageDown, key::kPageDown, key::kPageDown, key::kDown}).type("OTRA CAUSA");
  s.keys({key::kEnter, key::kEnter});
  ASSERT_TRUE(entry::F_DATOS3(s.ctx));
  EXPECT_EQ(visible(), 4);
  EXPECT_EQ(s.ctx.db.alias("CARAC")->reccount(), 4u) << "the deleted record was reused";
  // The new cause is stored fourth, in the reused record.
  EXPECT_EQ(text::rtrim(s.ctx.sections().read_list(7, "I3")[3]), "OTRA CAUSA");
}

TEST(DeclarationMenu, TheAccountsReviewNeedsFinishedAccounts) {
  Folder f;
  Station s(f, 7);
  xbase::Table& e = *s.ctx.db.alias("EMPRE");
  ASSERT_TRUE(e.go_to(static_cast<std::uint32_t>(s.ctx.MREGISLIS)));
  ASSERT_TRUE(xbase::reclock(e, 0));
  // A blank CUENTA marks the accounts unfinished, and CARACTER "R " lets the release show as its
  // return to blanks.
  ASSERT_TRUE(e.put("CUENTA", value::Value("  ")));
  ASSERT_TRUE(e.put("CARACTER", value::Value("R ")));
  ASSERT_TRUE(e.unlock());
  // MPANTAMENU gets the whole screen, rows 0 to 24 and columns 0 to 79, before F_SOCENTRA runs.
  s.ctx.MPANTAMENU = s.con.save(0, 0, 24, 79);
  s.term.record_screens(true);
  // Option 9 asks for the accounts review, which is refused here; "x" and "-" follow, and the menu
  // is left.
  s.type("9").type("x").type("-");
  entry::F_SOCENTRA(s.ctx);
  bool refused = false;
  for (const auto& screen : s.term.screens())
    refused = refused || screen.find("¡ CUENTAS ANUALES INACABADAS ! ...") != std::string::npos;
  EXPECT_TRUE(refused);
  EXPECT_EQ(s.register_field("CARACTER"), "  ") << "leaving the menu releases the company";
  EXPECT_EQ(s.ctx.mem.text("MMEMLASER"), "-");
}

}  // namespace
