/*
 * Tests the program's start-up against a fresh copy of the shipped data: building the
 * configuration from the shipped file, an older edition's file or start values; making the tables
 * on a first run; and the mending a start-up does on what cut-off workstations left behind.
 * Installation lays out a temporary drive root with a working folder, and Station is a Screen
 * fixture whose context points at it. Most tests queue a key script with type(), run app::SOC and
 * then inspect the recorded screens or the files. The free helpers open the tables directly to
 * plant or read the state a test needs.
 */
#include "app/startup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "shell/screen_fixture.h"
#include "shell/fixed_texts.h"
#include "shell/kit.h"
#include "store/xbase/journal.h"
#include "store/xbase/mem.h"
#include "store/xbase/table.h"
#include "store/xbase/locking.h"

namespace fs = std::filesystem;

namespace {

using testing_screen::Screen;
namespace key = console::key;

// A drive root with a working folder DORV22 prepared from the supplied data.
struct Installation {
  // The temporary drive root; everything under it is removed when the Installation goes.
  fs::path root;
  // The working folder DORV22 under the root, holding the copied data files.
  fs::path work;
  Installation() {
    // mkdtemp replaces the XXXXXX in place, so the template must be a writable array, not a string
    // literal.
    char dir[] = "/tmp/dorvane-start-XXXXXX";
    root = mkdtemp(dir);
    work = root / "DORV22";
    fs::create_directories(work);
    // Only these shipped files are copied; the tables, indexes and SOCMEMOR.MEM are left for the
    // program to make, which the first-run tests rely on.
    for (const char* f : {"SOCTEXTO.DBF", "SOCMEMOR.RES", "SOCEMPRE.RES", "SOCCARAC.RES", "SOCDATOS.RES"})
      fs::copy_file(fs::path(DORVANE_DATA_DIR) / f, work / f);
  }
  // Each test gets its own Installation, so removing the whole tree keeps runs independent of each
  // other.
  ~Installation() { fs::remove_all(root); }
  // Lays out a sibling DORV21 folder with a saved configuration, as an earlier edition would leave
  // it beside the working folder.
  void previous_edition(const xbase::Variables& vars) const {
    fs::create_directories(root / "DORV21");
    ASSERT_TRUE(xbase::write_mem((root / "DORV21" / "SOCMEMOR.MEM").string(), vars, "*"));
  }
};

// texts is built from ctx.db, which exists once the Screen base is constructed; ctx.texts then
// points at this member, so the context must not be used after its Station is gone.
struct Station : Screen {
  shell::TableTexts texts{ctx.db};
  explicit Station(const Installation& inst) {
    ctx.folder = inst.work.string();
    ctx.drive_root = inst.root.string();
    ctx.texts = &texts;
  }
};

// With no SOCMEMOR.MEM and no earlier edition, the configuration comes from SOCMEMOR.RES, which is
// consumed.
TEST(StartUp, FirstRunMakesTheConfigurationFromTheShippedFile) {
  Installation inst;
  Station s(inst);
  ASSERT_TRUE(app::load_configuration(s.ctx));
  EXPECT_TRUE(fs::exists(inst.work / "SOCMEMOR.MEM"));
  EXPECT_FALSE(fs::exists(inst.work / "SOCMEMOR.RES"));
  EXPECT_EQ(s.ctx.mem.text("MMEMAVISO"), "\a");
  EXPECT_EQ(s.ctx.mem.number("MMEMPAGINA"), 66);
  // Text variables keep their stored width: the 18-character path plus 21 spaces fills a
  // 39-character value.
  EXPECT_EQ(s.ctx.mem.text("MMEMDIRWIN"), "C:\\WINDOWS\\NOTEPAD" + std::string(21, ' '));
  EXPECT_EQ(s.ctx.mem.text("MMEMLIMI2"), "+");
}

// An earlier edition's variables override the shipped ones, with two exceptions checked below.
TEST(StartUp, FirstRunImportsThePreviousEditionsConfiguration) {
  Installation inst;
  inst.previous_edition({{"MMEMCOLOR", value::Value("-")}, {"MMEMPAGINA", value::Value(72.0)},
                         {"MMEMDIRANT", value::Value("DORV20  ")}, {"MMEMLIMI2", value::Value("-")},
                         {"MOTRA", value::Value("x")}});
  Station s(inst);
  ASSERT_TRUE(app::load_configuration(s.ctx));
  EXPECT_EQ(s.ctx.mem.text("MMEMCOLOR"), "-");
  EXPECT_EQ(s.ctx.mem.number("MMEMPAGINA"), 72);
  // The stored DORV20 is replaced by the name of the edition it was imported from, padded to eight
  // characters.
  EXPECT_EQ(s.ctx.mem.text("MMEMDIRANT"), "DORV21  ");
  EXPECT_EQ(s.ctx.mem.text("MMEMLIMI2"), "+") << "the credit limits always apply";
  EXPECT_TRUE(fs::exists(inst.work / "SOCMEMOR.RES")) << "the shipped file is not needed";
  xbase::Variables saved;
  ASSERT_TRUE(xbase::read_mem((inst.work / "SOCMEMOR.MEM").string(), saved));
  EXPECT_EQ(saved["MMEMDIRANT"].text(), "DORV21  ");
  // MOTRA is not a configuration variable, so it is read but not written back.
  EXPECT_EQ(saved.count("MOTRA"), 0u) << "only configuration variables are saved";
}

// Each case writes its own SOCMEMOR.MEM in the working folder; only the first three stored names
// are replaced, while DORV20, DORV18 and XDORV15 are kept as they stand.
TEST(StartUp, PreviousFolderNamesOfOldEditionsBecomeDorv21) {
  struct Case { const char* stored; const char* used; };
  const Case cases[] = {{"DORV15", "DORV21"}, {"DORV15  ", "DORV21"}, {"DORV12XY", "DORV21"},
                        {"DORV20  ", "DORV20  "}, {"XDORV15 ", "XDORV15 "}, {"DORV18  ", "DORV18  "}};
  for (const Case& c : cases) {
    Installation inst;
    ASSERT_TRUE(xbase::write_mem((inst.work / "SOCMEMOR.MEM").string(),
                                 {{"MMEMDIRANT", value::Value(c.stored)}, {"MMEMLIMI2", value::Value("-")}}, "*"));
    Station s(inst);
    ASSERT_TRUE(app::load_configuration(s.ctx));
    EXPECT_EQ(s.ctx.mem.text("MMEMDIRANT"), c.used) << c.stored;
    EXPECT_EQ(s.ctx.mem.text("MMEMLIMI2"), "+");
  }
}

// Every key the run needs is queued before app::SOC starts; the menus read them in order.
TEST(StartUp, ARunThroughTheMenus) {
  Installation inst;
  Station s(inst);
  s.term.record_screens(true);
  s.type("x");                   // the title screen's key
  s.type(" 56").type("2");       // refused answers, then the listings menu
  s.type("-").type("3").type("-");
  s.type("4").type("-");         // the work of many companies at once, left
  s.type("-").type("-");         // the exit question, answered "-": back to the menu
  s.type("-").type("+");
  // A return of 0 is the normal way out through the exit question.
  EXPECT_EQ(app::SOC(s.ctx), 0);
  // No keys left over shows every queued key was read, so no screen was skipped.
  EXPECT_EQ(s.term.pending(), 0u);
  const auto& screens = s.term.screens();
  auto shown = [&](std::size_t i, const char* text) {
    return i < screens.size() && screens[i].find(text) != std::string::npos;
  };
  // The index checks below depend on which screen each key produces; at least ten screens must
  // have been recorded.
  ASSERT_GE(screens.size(), 10u);
  EXPECT_TRUE(shown(0, "PROCESANDO . . ."));
  EXPECT_TRUE(shown(1, "Pulse cualquier tecla para continuar . . ."));
  EXPECT_TRUE(shown(1, "Impuesto de Sociedades y Cuentas Anuales PYMES"));
  EXPECT_TRUE(shown(2, "MENU DE DORVANE-22"));
  EXPECT_TRUE(shown(2, "[3] Mantenimiento de Ficheros"));
  EXPECT_TRUE(shown(6, "2.- LISTADOS INFORMATIVOS"));
  EXPECT_TRUE(shown(6, "[4] Total de Declarantes"));
  EXPECT_TRUE(shown(2, "[4] Presentación en Bloque"));
  bool batch_menu = false;
  for (const std::string& screen : screens)
    batch_menu = batch_menu || (screen.find("4.- PRESENTACIÓN EN BLOQUE") != std::string::npos &&
                                screen.find("[3] Depósitos Digitales de las Cuentas Acabadas") != std::string::npos);
  EXPECT_TRUE(batch_menu);
  EXPECT_GE(s.term.bells(), 4) << "each refused answer sounds the warning";
  // The first run made the tables and indexes from the shipped files, and SOCCARAC.RES was
  // consumed on the way.
  EXPECT_TRUE(fs::exists(inst.work / "SOCEMPRE.DBF"));
  EXPECT_TRUE(fs::exists(inst.work / "SOCDATOS.NDX"));
  EXPECT_TRUE(fs::exists(inst.work / "SOCTEXTO.NDX"));
  EXPECT_FALSE(fs::exists(inst.work / "SOCCARAC.RES"));
  // After "-" to the exit question the menu is back with its background.
  bool menu_after_no = false;
  // Looks for the exit question immediately followed by the main menu in the next recorded screen.
  for (std::size_t i = 0; i + 1 < screens.size(); ++i)
    if (screens[i].find("¿ SEGURO ?") != std::string::npos &&
        screens[i + 1].find("[1] Preparar Declaraciones") != std::string::npos)
      menu_after_no = true;
  EXPECT_TRUE(menu_after_no);
  EXPECT_NE(s.con.text().find("Salida de DORVANE-22. Gracias por su utilización"), std::string::npos);
}

// The register mark of company `number` ("R " while a workstation holds it).
std::string mark_of(const Installation& inst, int number) {
  auto t = xbase::Table::open((inst.work / "SOCEMPRE.DBF").string());
  EXPECT_TRUE(t);
  if (!t) return "?";
  for (std::uint32_t r = 1; r <= (*t)->reccount(); ++r) {
    EXPECT_TRUE((*t)->go_to(r));
    if ((*t)->get("NUMERO").number() == number) return (*t)->get("CARACTER").text();
  }
  return "?";
}

// A run cut off by an end request must still clear the reservation mark it set.
TEST(StartUp, AskedToEndWithACompanyOpenTheProgramClearsItsMark) {
  Installation inst;
  {
    Station first(inst);  // the first run makes the tables
    // x passes the title screen, - answers the first question and + confirms the exit, so a first
    // run only makes the tables.
    first.type("x-+");
    ASSERT_EQ(app::SOC(first.ctx), 0);
    xbase::Workspace db;
    ASSERT_TRUE(db.use(1, (inst.work / "SOCEMPRE.DBF").string(), "EMPRE"));
    ASSERT_TRUE(db.area(1)->attach_index((inst.work / "SOCEMPRE.NDX").string()));
    // The index is attached first, so company 1 can be found through it by the next run.
    ASSERT_TRUE(xbase::addrec(*db.area(1), 0, [](double) { return false; }));
    ASSERT_TRUE(db.area(1)->put("NUMERO", value::Value(1)));
    ASSERT_TRUE(db.area(1)->put("NOMBRE", value::Value("ALFA, S.L.")));
    // Unlocking finishes the append; the inner scope then closes this workspace before the second
    // Station opens the files.
    ASSERT_TRUE(db.area(1)->unlock());
  }
  // Company 1 chosen: the declaration menu is up, the company reserved; then the terminal
  // hangs up (or SIGTERM comes).
  Station s(inst);
  s.term.record_screens(true);
  // x passes the title screen, 1 opens declarations and 1 followed by Enter chooses company 1.
  s.type("x1").type("1\r");
  // The end request is queued after the keys, so the declaration menu is on screen when it arrives
  // and SOC returns 1.
  s.term.end_request();
  EXPECT_EQ(app::SOC(s.ctx), 1);
  // Withdrawn straight after, because the request is kept by the console module rather than by
  // this Station and would otherwise end later runs.
  console::withdraw_end_request();
  ASSERT_FALSE(s.term.screens().empty());
  EXPECT_NE(s.term.screens().back().find("[9] Cuentas Anuales"), std::string::npos) << s.term.screens().back();
  // Two spaces is the free mark, replacing the "R " the run had set.
  EXPECT_EQ(mark_of(inst, 1), "  ") << "the reservation does not outlive the program";
}

// A section record written to SOCDATOS.DBF by a workstation killed before it reached the
// index: the table holds it, the index does not.
void record_missing_from_the_index(const Installation& inst) {
  auto bare = xbase::Table::open((inst.work / "SOCDATOS.DBF").string());
  ASSERT_TRUE(bare);
  ASSERT_TRUE(xbase::addrec(**bare, 0, [](double) { return false; }));
  ASSERT_TRUE((*bare)->put("EMPRESA", value::Value(4)));
  ASSERT_TRUE((*bare)->put("APARTADO", value::Value("PE")));
  ASSERT_TRUE((*bare)->unlock());
}

// Start-up alone, with no other workstation holding the files, rebuilds the index instead of
// flagging it damaged.
TEST(StartUp, AnIndexThatDisagreesWithItsTableIsRebuiltWhenTheFolderIsFree) {
  Installation inst;
  { Station first(inst); first.type("x-+"); ASSERT_EQ(app::SOC(first.ctx), 0); }
  record_missing_from_the_index(inst);
  Station s(inst);
  s.type("x-+");
  EXPECT_EQ(app::SOC(s.ctx), 0);
  EXPECT_FALSE(s.ctx.indexes_damaged);
  xbase::Workspace db;
  ASSERT_TRUE(db.use(4, (inst.work / "SOCDATOS.DBF").string(), "DATOS"));
  ASSERT_TRUE(db.area(4)->attach_index((inst.work / "SOCDATOS.NDX").string()));
  EXPECT_TRUE(db.area(4)->check_indexes());
  // The key is the company number right-aligned in three places followed by the section: 4 and PE
  // give "  4PE".
  ASSERT_TRUE(db.area(4)->seek("  4PE"));
  EXPECT_TRUE(db.area(4)->found()) << "the section is found through the rebuilt index";
}

// A register left by workstations cut off in their work: company 5 still reserved, and a
// record an append left blank. Start-up with the register alone clears the mark and marks the
// blank record deleted; with another workstation at work it leaves both as they are.
void cut_off_work_in_the_register(const Installation& inst) {
  auto t = xbase::Table::open((inst.work / "SOCEMPRE.DBF").string());
  ASSERT_TRUE(t);
  ASSERT_TRUE((*t)->attach_index((inst.work / "SOCEMPRE.NDX").string()));
  ASSERT_TRUE(xbase::addrec(**t, 0, [](double) { return false; }));
  ASSERT_TRUE((*t)->put("NUMERO", value::Value(5)));
  ASSERT_TRUE((*t)->put("CARACTER", value::Value("R ")));
  ASSERT_TRUE((*t)->unlock());
  // The second append is unlocked with no field set, leaving a blank record.
  ASSERT_TRUE(xbase::addrec(**t, 0, [](double) { return false; }));
  ASSERT_TRUE((*t)->unlock());
}

// Mark and deleted flag of one record, as register_records reads them.
struct RegisterRecord {
  std::string mark;
  bool deleted;
};

// The register's last two records: the reserved company and the blank record.
std::vector<RegisterRecord> register_records(const Installation& inst) {
  std::vector<RegisterRecord> out;
  auto t = xbase::Table::open((inst.work / "SOCEMPRE.DBF").string());
  EXPECT_TRUE(t);
  if (!t) return out;
  (*t)->set_hide_deleted(false);
  // The loop covers exactly the last two record numbers, reccount-1 and reccount; deleted records
  // are shown so the blank one is still read.
  for (std::uint32_t r = (*t)->reccount() - 1; r <= (*t)->reccount(); ++r) {
    EXPECT_TRUE((*t)->go_to(r));
    out.push_back({(*t)->get("CARACTER").text(), (*t)->deleted()});
  }
  return out;
}

// Start-up only clears marks and blank records when no other workstation has the register open.
TEST(StartUp, WithTheRegisterAloneMarksOfCutOffWorkstationsAndBlankRecordsAreCleared) {
  Installation inst;
  { Station first(inst); first.type("x-+"); ASSERT_EQ(app::SOC(first.ctx), 0); }
  cut_off_work_in_the_register(inst);
  {
    // Another workstation at work: its mark may be one it holds.
    xbase::Workspace other;
    ASSERT_TRUE(other.use(2, (inst.work / "SOCEMPRE.DBF").string(), "EMPRE"));
    Station s(inst);
    s.type("x-+");
    EXPECT_EQ(app::SOC(s.ctx), 0);
    const auto records = register_records(inst);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].mark, "R ");
    EXPECT_FALSE(records[1].deleted);
  }
  // The other workspace is closed now, so this start-up finds the register alone.
  Station s(inst);
  s.type("x-+");
  EXPECT_EQ(app::SOC(s.ctx), 0);
  const auto records = register_records(inst);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].mark, "  ");
  EXPECT_FALSE(records[0].deleted);
  EXPECT_TRUE(records[1].deleted);
}

// The data table's index rebuilt at start-up: a record an append left blank is marked deleted
// before it, not indexed as data of company 0.
TEST(StartUp, TheRebuildAtStartUpMarksBlankRecordsDeleted) {
  Installation inst;
  { Station first(inst); first.type("x-+"); ASSERT_EQ(app::SOC(first.ctx), 0); }
  record_missing_from_the_index(inst);
  {
    // Appended without the index and never filled, like the record an interrupted append leaves.
    auto bare = xbase::Table::open((inst.work / "SOCDATOS.DBF").string());
    ASSERT_TRUE(bare);
    ASSERT_TRUE(xbase::addrec(**bare, 0, [](double) { return false; }));
    ASSERT_TRUE((*bare)->unlock());
  }
  Station s(inst);
  s.type("x-+");
  EXPECT_EQ(app::SOC(s.ctx), 0);
  EXPECT_FALSE(s.ctx.indexes_damaged);
  auto t = xbase::Table::open((inst.work / "SOCDATOS.DBF").string());
  ASSERT_TRUE(t);
  (*t)->set_hide_deleted(false);
  // The last record is the blank one and the one before it is company 4's section.
  ASSERT_TRUE((*t)->go_to((*t)->reccount()));
  EXPECT_TRUE((*t)->deleted()) << "the blank record";
  ASSERT_TRUE((*t)->go_to((*t)->reccount() - 1));
  EXPECT_FALSE((*t)->deleted()) << "company 4's section";
}

// A workstation switched off while the system copied a data record that crosses a page
// boundary of the file: its first page new, the rest old. The next start-up puts the record
// back whole, as its write meant it, and says so.
TEST(StartUp, ARecordCutByAWorkstationSwitchedOffIsMendedAndSaid) {
  Installation inst;
  { Station first(inst); first.type("x-+"); ASSERT_EQ(app::SOC(first.ctx), 0); }
  const std::string path = (inst.work / "SOCDATOS.DBF").string();
  std::uint32_t crossing = 0;
  {
    auto t = xbase::Table::open(path);
    ASSERT_TRUE(t);
    ASSERT_TRUE((*t)->attach_index((inst.work / "SOCDATOS.NDX").string()));
    // Sections are appended until one record's bytes cross a page boundary; the ASSERT_LT stops
    // the search after 19 companies.
    for (int company = 1; crossing == 0; ++company) {
      ASSERT_LT(company, 20);
      ASSERT_TRUE(xbase::addrec(**t, 0, [](double) { return false; }));
      ASSERT_TRUE((*t)->put("EMPRESA", value::Value(company)));
      ASSERT_TRUE((*t)->put("APARTADO", value::Value("PE")));
      ASSERT_TRUE((*t)->unlock());
      if (xbase::crosses_page((*t)->record_offset((*t)->recno()), (*t)->image().size())) crossing = (*t)->recno();
    }
  }
  // Lists the journal files in the working folder by name.
  auto journals = [&] {
    std::set<std::string> names;  // this process's own one, for the appends above
    for (const auto& e : fs::directory_iterator(inst.work))
      if (e.path().extension() == ".JNL") names.insert(e.path().filename().string());
    return names;
  };
  // Taken before the fork, so any journal the child leaves behind shows up as a difference.
  const std::set<std::string> ours = journals();
  // The child process plays the workstation that is switched off partway through writing the
  // crossing record.
  pid_t pid = ::fork();
  if (pid == 0) {
    auto t = xbase::Table::open(path);
    if (!t) ::_exit(1);
    // lock_at's result is checked twice: once that the call worked and once that the lock was
    // granted.
    auto locked = (*t)->lock_at(crossing);
    if (!locked || !*locked || !(*t)->put("V70", value::Value(1234.56))) ::_exit(2);
    // The whole record image after the change, which is what the write meant to put on disk.
    const std::string meant((*t)->image());
    // The hook catches only this file's record-sized write and writes just the bytes up to the
    // next 4096 boundary: at offset 8000 that is 192 bytes. It then exits without writing the
    // rest.
    xbase::set_write_hook([&](const std::string& file, std::size_t size, off_t offset) {
      if (file != path || size != meant.size()) return 0;
      int fd = ::open(path.c_str(), O_WRONLY);
      const std::size_t first = static_cast<std::size_t>(4096 - offset % 4096);
      if (::pwrite(fd, meant.data(), first, offset) != static_cast<ssize_t>(first)) ::_exit(3);
      ::_exit(0);  // switched off between the two pages
    });
    // Unlocking writes the record and triggers the hook; reaching the _exit(4) means the hook
    // never cut the write.
    static_cast<void>((*t)->unlock());
    ::_exit(4);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Only exit code 0 shows the write was cut as planned; the other codes mark which step failed.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  {
    auto t = xbase::Table::open(path);
    ASSERT_TRUE(t && (*t)->go_to(crossing));
    // V70 lies past the boundary, so the record on disk still holds the old zero.
    EXPECT_EQ((*t)->get("V70").number(), 0) << "the amount lies on the second page, not yet written";
  }

  Station s(inst);
  s.term.record_screens(true);
  // The leading space closes the repair message before x, - and + go through the usual run.
  s.type(" x-+");
  EXPECT_EQ(app::SOC(s.ctx), 0);
  // The message names the record number found by the search above.
  const std::string said = "¡ REGISTRO " + std::to_string(crossing) + " DE SOCDATOS.DBF REPARADO: SE CORTÓ AL APAGAR UN PUESTO !";
  bool seen = false;
  for (const std::string& screen : s.term.screens()) seen = seen || screen.find(said) != std::string::npos;
  EXPECT_TRUE(seen) << said;
  auto t = xbase::Table::open(path);
  ASSERT_TRUE(t && (*t)->go_to(crossing));
  EXPECT_EQ((*t)->get("V70").number(), 1234.56);
  // Once the record is mended the child's journal is removed, leaving only this process's own
  // journals.
  EXPECT_EQ(journals(), ours) << "the switched-off workstation's journal is gone";
}

// An index whose contents cannot be read is built anew at start-up instead of stopping the run.
TEST(StartUp, AnIndexThatCannotBeReadIsRebuiltNotRefused) {
  Installation inst;
  { Station first(inst); first.type("x-+"); ASSERT_EQ(app::SOC(first.ctx), 0); }
  { std::ofstream(inst.work / "SOCTEXTO.NDX", std::ios::trunc) << "roto"; }
  Station s(inst);
  s.type("x-+");
  EXPECT_EQ(app::SOC(s.ctx), 0) << "no failure window: the index is built anew";
  // The rebuilt index holds the whole fixed-texts table, so it is well over the four bytes
  // written.
  EXPECT_GT(fs::file_size(inst.work / "SOCTEXTO.NDX"), 1024u);
}

// With the damaged table held open by another workstation the index cannot be rebuilt, so the
// declarations stay closed until the index is restored through menu 3.
TEST(StartUp, ADamagedIndexInUseElsewhereKeepsTheDeclarationsClosedUntilRestored) {
  Installation inst;
  { Station first(inst); first.type("x-+"); ASSERT_EQ(app::SOC(first.ctx), 0); }
  record_missing_from_the_index(inst);
  auto other = std::make_unique<xbase::Workspace>();  // another workstation at work
  ASSERT_TRUE(other->use(4, (inst.work / "SOCDATOS.DBF").string(), "DATOS"));
  Station s(inst);
  s.term.record_screens(true);
  s.type(" x");         // the message about the index, then the title screen's key
  s.type("1 ");         // option 1 refused while the index is damaged
  s.type("31+ ");       // restoration refused while the other workstation works
  s.type("-");
  s.type("-+");
  EXPECT_EQ(app::SOC(s.ctx), 0);
  auto seen = [&](const char* text) {
    for (const auto& screen : s.term.screens())
      if (screen.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(seen("¡ INDICE DAÑADO Y FICHERO EN USO: MENU 3, RESTAURAR INDICES !"));
  EXPECT_TRUE(seen("¡ HAY QUE RESTAURAR LOS INDICES: MENU 3, OPCION 1 !"));
  EXPECT_TRUE(seen("¡ OTRO PUESTO ESTÁ TRABAJANDO CON LOS FICHEROS !"));
  EXPECT_FALSE(seen("1.- PREPARAR DECLARACIONES"));
  EXPECT_TRUE(s.ctx.indexes_damaged);

  // The other workstation leaves: the restoration goes through and the declarations open.
  other.reset();
  Station t(inst);
  t.term.record_screens(true);
  // Space closes the index message, x passes the title, 31+ restores the indexes, and then 1
  // reaches the declarations.
  t.type(" x").type("31+").type("-").type("1").type("-").type("-+");
  EXPECT_EQ(app::SOC(t.ctx), 0);
  bool opened = false;
  for (const auto& screen : t.term.screens()) opened = opened || screen.find("1.- PREPARAR DECLARACIONES") != std::string::npos;
  EXPECT_TRUE(opened);
}

// A terminal without colour makes the run store "-" for MMEMCOLOR and draw every cell in attribute
// (7,0).
TEST(StartUp, WithoutColourTheProgramRunsInMonochrome) {
  Installation inst;
  Station s(inst);
  s.term.set_colour(false);
  s.type("x").type("-").type("+");
  EXPECT_EQ(app::SOC(s.ctx), 0);
  EXPECT_EQ(s.ctx.mem.text("MMEMCOLOR"), "-");
  for (int r = 0; r < console::kRows; ++r)
    for (int c = 0; c < console::kCols; ++c)
      ASSERT_EQ(s.con.cell(r, c).attr, console::attr(7, 0)) << r << "," << c;
}

// Without SOCTEXTO.DBF the run stops before any table is made; + retries, - gives up and SOC
// returns 1.
TEST(StartUp, AMissingFixedTextsTableStopsWithTheFileNamed) {
  Installation inst;
  fs::remove(inst.work / "SOCTEXTO.DBF");
  Station s(inst);
  s.term.record_screens(true);
  s.type("+").type("-");  // try again, then give up
  EXPECT_EQ(app::SOC(s.ctx), 1);
  ASSERT_FALSE(s.term.screens().empty());
  EXPECT_NE(s.term.screens().back().find("SOCTEXTO.DBF"), std::string::npos) << s.term.screens().back();
  // SOCEMPRE.RES is still there and no SOCEMPRE.DBF exists, showing start-up stopped before making
  // the tables.
  EXPECT_TRUE(fs::exists(inst.work / "SOCEMPRE.RES")) << "no table is changed";
  EXPECT_FALSE(fs::exists(inst.work / "SOCEMPRE.DBF"));
}

// An unreadable SOCMEMOR.MEM is renamed, not overwritten, and the run goes on with the start
// values.
TEST(StartUp, ADamagedConfigurationFileIsKeptAsideAndTheRunStartsFromTheStartValues) {
  Installation inst;
  { std::ofstream(inst.work / "SOCMEMOR.MEM") << "no es un fichero de memoria"; }
  Station s(inst);
  s.term.record_screens(true);
  s.type(" ").type("x-+");  // the key that closes the message, then the title and the way out
  EXPECT_EQ(app::SOC(s.ctx), 0);
  const auto& screens = s.term.screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_NE(screens.front().find("¡ SOCMEMOR.MEM DAÑADO: SE GUARDA COMO SOCMEMOR.BAD !"), std::string::npos)
      << screens.front();
  // 27 is the length of the sentence written into the file above, so the kept file is unchanged.
  EXPECT_EQ(fs::file_size(inst.work / "SOCMEMOR.BAD"), 27u) << "kept as it was";
  xbase::Variables saved;
  ASSERT_TRUE(xbase::read_mem((inst.work / "SOCMEMOR.MEM").string(), saved)) << "a sound file in its place";
  EXPECT_EQ(saved["MMEMPAGINA"].number(), 66);
}

// With neither SOCMEMOR.RES nor an earlier edition, the start values are written to a new
// SOCMEMOR.MEM.
TEST(StartUp, WithNoConfigurationAnywhereTheStartValuesAreWritten) {
  Installation inst;
  fs::remove(inst.work / "SOCMEMOR.RES");
  Station s(inst);
  ASSERT_TRUE(app::load_configuration(s.ctx));
  xbase::Variables saved;
  ASSERT_TRUE(xbase::read_mem((inst.work / "SOCMEMOR.MEM").string(), saved));
  EXPECT_EQ(saved["MMEMCOLOR"].text(), "+");
  EXPECT_EQ(saved["MMEMCURSOR"].number(), 1);
  EXPECT_EQ(s.ctx.mem.text("MMEMCONFIR"), "-");
}

// Each case stores one variable; a value outside its range, not whole, or of the wrong kind is
// replaced by the start value, while a valid one is kept.
TEST(StartUp, ConfigurationValuesOutOfTheirRangeOrKindFallBackToTheStartValues) {
  struct Case { const char* name; value::Value stored; value::Value used; };
  const Case cases[] = {
      {"MMEMCURSOR", value::Value(1e300), value::Value(1.0)},
      {"MMEMCURSOR", value::Value(-3.0), value::Value(1.0)},
      {"MMEMCURSOR", value::Value(2.5), value::Value(1.0)},
      {"MMEMCURSOR", value::Value(3.0), value::Value(3.0)},
      {"MMEMPAGINA", value::Value(1e12), value::Value(66.0)},
      {"MMEMPAGINA", value::Value(72.0), value::Value(72.0)},
      {"MMEMPAGINA", value::Value("66"), value::Value(66.0)},
      {"MMEMCOLOR", value::Value(1.0), value::Value("+")},
  };
  for (const Case& c : cases) {
    Installation inst;
    ASSERT_TRUE(xbase::write_mem((inst.work / "SOCMEMOR.MEM").string(), {{c.name, c.stored}}, "*"));
    Station s(inst);
    ASSERT_TRUE(app::load_configuration(s.ctx));
    // On failure the stored value is printed as a number, which for a text value is whatever
    // number() yields for it.
    EXPECT_TRUE(s.ctx.mem[c.name] == c.used) << c.name << " " << c.stored.number();
  }
}

}  // namespace

namespace {

// A second call with the same key brings the next block in the file, so blocks follow file order
// from where the last one ended.
TEST(FixedTexts, ABlockIsFollowedInTheFileNotInKeyOrder) {
  Installation inst;
  Station s(inst);
  ASSERT_TRUE(app::load_configuration(s.ctx));
  // open_tables needs the configuration loaded first.
  ASSERT_TRUE(app::open_tables(s.ctx));
  shell::F_TITULO(s.ctx, "PA");
  EXPECT_NE(s.row(3).find("SOCIOS O PARTÍCIPES DE LA ENTIDAD"), std::string::npos) << s.row(3);
  EXPECT_NE(s.row(6).find("Nombre / Razón Social"), std::string::npos);
  shell::F_TITULO(s.ctx, "NO");
  EXPECT_NE(s.row(3).find("PARTICIPACIONES EN OTRAS ENTIDADES"), std::string::npos) << s.row(3);
  shell::F_TITULO(s.ctx, "NO");
  EXPECT_NE(s.row(3).find("PAGOS FRACCIONADOS"), std::string::npos) << s.row(3);
}

}  // namespace
