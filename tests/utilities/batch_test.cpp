// The work of many companies at once on a folder of five: the check of all of them with its
// report, the internet files of the finished returns that pass the check (the same bytes as
// "P " writes), the deposits, the companies left out with their reason, the marks, Escape
// between two companies, and the menu entry on the screen with its text file.

#include "utilities/batch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "entry/accounts_fixture.h"
#include "output/return/companies.h"
#include "output/return/internet_file.h"
#include "review/internet.h"
#include "store/sections.h"
#include "store/working_set.h"

namespace {

namespace fs = std::filesystem;
using output::ret::Company;
using testing_return::line;
using testing_return::values;
using utilities::BatchRequest;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> utf8(const std::vector<std::string>& cp850) {
  std::vector<std::string> out;
  for (const std::string& l : cp850) out.push_back(text::utf8(l));
  return out;
}

// The clean company of the check's tests (tax number B12345674, finished, balanced, its year
// before, 1,234.56 to pay by direct debit), numbered and named.
Company clean(int number, const char* name) {
  Company c = testing_return::small_company();
  c.number = number;
  c.fields["NOMBRE"] = name;
  c.fields["NIF"] = "B12345674";
  c.fields["NOMBRVIA"] = "MAYOR";
  c.fields["MUNIC"] = "MADRID";
  c.ws.A_ACTI2[0] = 40000.00;
  c.ws.A_PASI2[0] = 3000.00;
  c.ws.A_PASI2[2] = 37000.00;
  c.ws.A_RESU2[0] = 30000.00;
  // The accounts' own texts for the deposit: a notes table, the report, the certificate of a
  // meeting called with 5 members and 60 % present, the administrator signing the accounts.
  c.data["M6"] = {values({{1, 250.00}}), values({})};
  c.texts["IG"] = {line({{1, "LAS VENTAS CRECIERON"}})};
  c.texts["CJ"] = {line({{1, "5"}, {2, "MADRID"}, {62, "1"}, {63, "  5"}, {66, " 60"}, {75, "100"}})};
  c.texts["I4"][0].replace(50, 1, "+");
  return c;
}

// A folder whose register holds five companies stored whole (register, balance sheet and
// profit and loss, every section), with a drive root holding \AEAT\200:
//   1 clean and finished; 2 finished with its assets 10.00 above its equity and liabilities;
//   3 clean but its data saved after the liquidation; 4 finished without an activity code
//   (a warning); 5 clean and finished, held by another workstation.
struct Office : testing_accounts::Desk {
  fs::path root = folder.dir / "root";
  fs::path aeat = root / "AEAT" / "200";
  Office() {
    ctx.folder = folder.dir.string();
    ctx.drive_root = root.string();
    ctx.MPANTAMENU = con.save(0, 0, 24, 79);
    ctx.MFECHA = value::Date::from_ymd(2023, 7, 10);
    ctx.MNUMERO = 0;
    ctx.MREGISLIS = 0;
    fs::create_directories(aeat);
    // The desk's own company 7 goes: the office is the five below.
    xbase::Table& e = *ctx.db.alias("EMPRE");
    EXPECT_TRUE(e.go_to(1));
    EXPECT_TRUE(e.lock_record());
    EXPECT_TRUE(e.put("NUMERO", value::Value(0)));
    EXPECT_TRUE(e.unlock());
    Company two = clean(2, "DOS, S.L.");
    two.ws.A_ACTI1[0] = 50010.00;
    Company four = clean(4, "CUATRO, S.L.");
    four.fields["CNAE"] = "    ";
    store(clean(1, "UNO, S.L."), "- ");
    store(two, "- ");
    store(clean(3, "TRES, S.L."), "  ");
    store(four, "- ");
    store(clean(5, "CINCO, S.L."), "- ", true);
    ::setenv("DORVANE_VISOR", "true", 1);
  }
  ~Office() { ::unsetenv("DORVANE_VISOR"); }

  void store(const Company& c, const char* estado, bool reserved = false) {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    ASSERT_TRUE(xbase::addrec(e, 0, testing_accounts::no_wait));
    EXPECT_TRUE(e.put("NUMERO", value::Value(c.number)));
    for (const auto& [name, v] : c.fields) EXPECT_TRUE(e.put(name, value::Value(v))) << name;
    EXPECT_TRUE(e.put("PERINI", value::Value(c.perini)));
    EXPECT_TRUE(e.put("PERFIN", value::Value(c.perfin)));
    EXPECT_TRUE(e.put("ESTADO", value::Value(estado)));
    EXPECT_TRUE(e.put("CUENTA", value::Value("- ")));
    EXPECT_TRUE(e.put("MEMORIA", value::Value("- ")));
    EXPECT_TRUE(e.put("CARACTER", value::Value(reserved ? "R " : "  ")));
    EXPECT_TRUE(e.unlock());
    store::Sections s = ctx.sections();
    auto slots = [](const std::vector<double>& a, const std::vector<double>& more = {}, int at = 0) {
      store::Values v(store::kDatosValues, 0.0);
      for (std::size_t i = 0; i < a.size(); ++i) v[i] = a[i];
      for (std::size_t i = 0; i < more.size(); ++i) v[static_cast<std::size_t>(at - 1) + i] = more[i];
      return v;
    };
    const store::WorkingSet& ws = c.ws;
    EXPECT_TRUE(s.write_data(c.number, "B ", {slots(ws.A_ACTI1), slots(ws.A_PASI1), slots(ws.A_ACTI2), slots(ws.A_PASI2)}));
    EXPECT_TRUE(s.write_data(c.number, "PE", {slots(ws.A_RESU1, ws.A_DIST1, 55), slots(ws.A_RESU2, ws.A_DIST2, 55)}));
    for (const auto& [code, records] : c.data) EXPECT_TRUE(s.write_data(c.number, code, records)) << code;
    for (const auto& [code, records] : c.texts) EXPECT_TRUE(s.write_list(c.number, code, records, true)) << code;
  }
  // ESTADO, CUENTA, MEMORIA and CARACTER of a company, joined.
  std::string codes(int number) {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    EXPECT_TRUE(e.seek(static_cast<double>(number)));
    return e.get("ESTADO").text() + e.get("CUENTA").text() + e.get("MEMORIA").text() + e.get("CARACTER").text();
  }
  bool shown(const std::string& utf8) {
    for (const std::string& s : term.screens())
      if (s.find(utf8) != std::string::npos) return true;
    return false;
  }
};

utilities::BatchReport run(Office& o, const BatchRequest& r) {
  return utilities::run_batch(o.ctx, r, [](int, int, int) { return true; });
}

// The BAL1 finding as the report breaks it: 31 columns of kind, code, page and box, then the
// text within the 78 columns, between words.
const std::vector<std::string> kUnbalanced = {
    "    ERROR BAL1 PÁG. 6  [00252] ACTIVO 50.010,00 <> PATRIMONIO NETO Y PASIVO",
    "                               50.000,00 (DIFERENCIA 10,00) EN 2022"};

TEST(Batch, TheCheckListsEachCompanyWithFindingsAndTheCounts) {
  Office o;
  const utilities::BatchReport report = run(o, {});
  EXPECT_EQ(report.total, 5);
  ASSERT_EQ(report.entries.size(), 5u);
  std::vector<std::string> expected = {"PRESENTACIÓN EN BLOQUE: COMPROBACIÓN DE DECLARACIONES", "EMPRESAS 000 A 999", "",
                                       "002 DOS, S.L.                           1 ERROR, 0 AVISOS"};
  expected.insert(expected.end(), kUnbalanced.begin(), kUnbalanced.end());
  for (const char* l : {"", "003 TRES, S.L.                          1 ERROR, 0 AVISOS",
                        "    ERROR LIQ  DATOS GRABADOS DESPUÉS DE LA LIQUIDACIÓN: LIQUIDE DE NUEVO", "",
                        "004 CUATRO, S.L.                        0 ERRORES, 1 AVISO",
                        "    AVISO CNAE PÁG. 1  SIN CÓDIGO DE ACTIVIDAD (CNAE)", "",
                        // 5 checked: 2 and 3 with errors, 4 with a warning, 1 and 5 clean.
                        "EMPRESAS COMPROBADAS: 5  CON ERRORES: 2  SOLO CON AVISOS: 1  CORRECTAS: 2"})
    expected.push_back(l);
  EXPECT_EQ(utf8(utilities::batch_lines(report, {})), expected);
  // Checking writes nothing and leaves every company as it was.
  EXPECT_TRUE(fs::is_empty(o.aeat));
  EXPECT_EQ(o.codes(1), "- - -   ");
  EXPECT_EQ(o.codes(5), "- - - R ");
  // A range: 2 to 3 only.
  BatchRequest range;
  range.first = 2;
  range.last = 3;
  EXPECT_EQ(run(o, range).total, 2);
}

// The tables' files last written a minute ago, so that the batch reads the companies from
// its copy of the tables in memory.
void age_tables(Office& o) {
  const timespec minute_ago[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
  for (const char* f : {"SOCEMPRE.DBF", "SOCCARAC.DBF", "SOCDATOS.DBF", "SOCEMPRE.NDX", "SOCCARAC.NDX", "SOCDATOS.NDX"})
    ASSERT_EQ(::utimensat(AT_FDCWD, o.ctx.path(f).c_str(), minute_ago, 0), 0) << f;
}

TEST(Batch, ReadFromItsCopyOfTheTablesOrFromTheTablesTheSameReport) {
  Office o;
  const std::vector<std::string> live = utf8(utilities::batch_lines(run(o, {}), {}));
  age_tables(o);
  EXPECT_EQ(utf8(utilities::batch_lines(run(o, {}), {})), live);

  // A company changed while the batch runs is read as it is now: company 2 mended (its assets
  // 50,000.00 again) before the batch reaches it.
  age_tables(o);
  BatchRequest two;
  two.first = two.last = 2;
  bool mended = false;
  const utilities::BatchReport report = utilities::run_batch(o.ctx, two, [&](int, int, int number) {
    if (number == 2 && !mended) {
      const store::WorkingSet ws = clean(2, "DOS, S.L.").ws;
      auto slots = [](const std::vector<double>& a) {
        store::Values v(store::kDatosValues, 0.0);
        std::copy(a.begin(), a.end(), v.begin());
        return v;
      };
      store::Sections s = o.ctx.sections();
      EXPECT_TRUE(s.write_data(2, "B ", {slots(ws.A_ACTI1), slots(ws.A_PASI1), slots(ws.A_ACTI2), slots(ws.A_PASI2)}));
      mended = true;
    }
    return true;
  });
  ASSERT_EQ(report.entries.size(), 1u);
  EXPECT_TRUE(report.entries[0].findings.empty());
}

TEST(Batch, InternetFilesOfTheFinishedReturnsThatPassTheCheckAsPWritesThem) {
  Office o;
  BatchRequest r;
  r.work = '2';
  r.mark_printed = true;
  const utilities::BatchReport report = run(o, r);
  std::vector<std::string> expected = {"PRESENTACIÓN EN BLOQUE: FICHEROS INTERNET DE LAS DECLARACIONES",
                                       "EMPRESAS 000 A 999", "", "002 DOS, S.L.                           1 ERROR, 0 AVISOS",
                                       "    NO SE GRABA: CON ERRORES"};
  expected.insert(expected.end(), kUnbalanced.begin(), kUnbalanced.end());
  for (const char* l : {"", "003 TRES, S.L.", "    NO SE GRABA: DECLARACIÓN NO ACABADA", "",
                        "004 CUATRO, S.L.                        0 ERRORES, 1 AVISO", "    NO SE GRABA: CON AVISOS (NO SE INCLUYEN)",
                        "    AVISO CNAE PÁG. 1  SIN CÓDIGO DE ACTIVIDAD (CNAE)", "", "005 CINCO, S.L.",
                        "    NO SE GRABA: EMPRESA RESERVADA EN OTRO PUESTO", "",
                        "EMPRESAS: 5  FICHEROS GRABADOS: 1  NO GRABADOS: 4"})
    expected.push_back(l);
  EXPECT_EQ(utf8(utilities::batch_lines(report, r)), expected);
  // Only company 1's file; it is marked printed and given back; the others are as they were.
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(o.aeat)) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"20022001.SOC"});
  EXPECT_EQ(o.codes(1), "+ - -   ");
  EXPECT_EQ(o.codes(2), "- - -   ");
  EXPECT_EQ(o.codes(4), "- - -   ");
  EXPECT_EQ(o.codes(5), "- - - R ");
  const std::string batch_file = read(o.aeat / "20022001.SOC");

  // "P " of company 1, opened as the company prompt opens it: the same bytes.
  fs::remove(o.aeat / "20022001.SOC");
  xbase::Table& e = *o.ctx.db.alias("EMPRE");
  ASSERT_TRUE(e.seek(1.0));
  o.ctx.MNUMERO = 1;
  o.ctx.MREGISLIS = e.recno();
  store::Sections sections = o.ctx.sections();
  store::F_DATOSINI(sections, o.ctx.db, o.ctx.ws, 1);
  o.type(" ").type("-");
  review::INTDIREC(o.ctx, "P ");
  EXPECT_EQ(o.term.pending(), 0u);
  EXPECT_EQ(read(o.aeat / "20022001.SOC"), batch_file);
  EXPECT_FALSE(batch_file.empty());
}

TEST(Batch, WarningsAcceptedWriteTheirFilesAndSayItMarkedPending) {
  Office o;
  BatchRequest r;
  r.work = '2';
  r.with_warnings = true;
  const utilities::BatchReport report = run(o, r);
  const std::vector<std::string> lines = utf8(utilities::batch_lines(report, r));
  const auto four = std::find(lines.begin(), lines.end(), "004 CUATRO, S.L.                        0 ERRORES, 1 AVISO");
  ASSERT_NE(four, lines.end());
  EXPECT_EQ(*(four + 1), "    GRABADO");
  EXPECT_EQ(lines.back(), "EMPRESAS: 5  FICHEROS GRABADOS: 2  NO GRABADOS: 3");
  EXPECT_TRUE(fs::exists(o.aeat / "20022004.SOC"));
  EXPECT_EQ(o.codes(1), "- - -   ");
  EXPECT_EQ(o.codes(4), "- - -   ");
}

// The files are written while the batch goes on to the next companies: a file that cannot
// be put in place (a folder stands where company 1's file goes) leaves its company unmarked
// and given back, with the reason, and no temporary file behind; company 4 is written and
// marked as usual.
TEST(Batch, AFileThatCannotBeWrittenLeavesItsCompanyUnmarked) {
  Office o;
  fs::create_directories(o.aeat / "20022001.SOC");
  BatchRequest r;
  r.work = '2';
  r.with_warnings = true;
  r.mark_printed = true;
  const utilities::BatchReport report = run(o, r);
  ASSERT_EQ(report.entries.size(), 5u);
  EXPECT_FALSE(report.entries[0].written);
  EXPECT_NE(text::utf8(report.entries[0].skipped).find("no se puede escribir"), std::string::npos)
      << text::utf8(report.entries[0].skipped);
  EXPECT_TRUE(report.entries[3].written);
  EXPECT_EQ(o.codes(1), "- - -   ");
  EXPECT_EQ(o.codes(4), "+ - -   ");
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(o.aeat)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"20022001.SOC", "20022004.SOC"}));
  EXPECT_TRUE(fs::is_directory(o.aeat / "20022001.SOC"));
}

TEST(Batch, WithoutTheAgencysFolderNothingIsDone) {
  Office o;
  fs::remove_all(o.root / "AEAT");
  BatchRequest r;
  r.work = '2';
  const utilities::BatchReport report = run(o, r);
  EXPECT_TRUE(report.entries.empty());
  EXPECT_EQ(utf8(utilities::batch_lines(report, r)),
            (std::vector<std::string>{"PRESENTACIÓN EN BLOQUE: FICHEROS INTERNET DE LAS DECLARACIONES", "EMPRESAS 000 A 999",
                                      "", "NO EXISTE LA CARPETA \\AEAT\\200 EN LA RAÍZ DE LA UNIDAD"}));
}

TEST(Batch, DepositsOfTheFinishedAccountsIntoTheirFolders) {
  Office o;
  o.ctx.texts = &o.texts;
  // The registry's program made the deposits of companies 1 and 2 only.
  for (const char* n : {"001", "002"}) {
    fs::create_directories(o.root / "D2_2022" / n);
    std::ofstream(o.root / "D2_2022" / n / "DEPOSITO.XML") << "<Esquema/>";
  }
  BatchRequest r;
  r.work = '3';
  r.first = 1;
  r.last = 3;
  r.mark_printed = true;
  const utilities::BatchReport report = run(o, r);
  ASSERT_EQ(report.entries.size(), 3u);
  EXPECT_TRUE(report.entries[0].written);
  EXPECT_EQ(text::utf8(report.entries[1].skipped), "CON ERRORES");
  EXPECT_EQ(text::utf8(report.entries[2].skipped), "SIN \\D2_2022\\003\\DEPOSITO.XML");
  EXPECT_NE(read(o.root / "D2_2022" / "001" / "DEPOSITO.XML"), "<Esquema/>");
  EXPECT_EQ(read(o.root / "D2_2022" / "002" / "DEPOSITO.XML"), "<Esquema/>");
  EXPECT_TRUE(fs::exists(o.folder.dir / "MEMORIAS" / "MEM22001.TXT"));
  EXPECT_TRUE(fs::exists(o.folder.dir / "CERTIFIC" / "CER22001.TXT"));
  EXPECT_FALSE(fs::exists(o.folder.dir / "MEMORIAS" / "MEM22002.TXT"));
  EXPECT_EQ(o.codes(1), "- + +   ");
  EXPECT_EQ(o.codes(2), "- - -   ");
}

// The menu entry: the whole range confirmed, warnings not included, not marked; a key taken
// (none) between two companies; the report on the screen, ended with End, and in the text
// file in the Windows code page.
TEST(BatchScreen, ProgressReportOnTheScreenAndTheTextFile) {
  Office o;
  o.term.record_screens(true);
  o.ctx.MOPCION = "2";
  o.type("\r\r ").type("-").type("-");
  o.keys({console::key::kNone, console::key::kNone, console::key::kNone, console::key::kNone, console::key::kEnd});
  utilities::ENTRABLO(o.ctx);
  EXPECT_EQ(o.term.pending(), 0u);
  EXPECT_TRUE(o.shown("4.2.- FICHEROS INTERNET EN BLOQUE"));
  EXPECT_TRUE(o.shown("EMPRESA 5 DE 5"));
  EXPECT_TRUE(o.shown("NO SE GRABA: EMPRESA RESERVADA EN OTRO PUESTO"));
  EXPECT_TRUE(o.shown("EMPRESAS: 5  FICHEROS GRABADOS: 1  NO GRABADOS: 4"));
  EXPECT_EQ(o.codes(1), "- - -   ");
  const std::string file = read(o.folder.dir / utilities::kBatchFile);
  // "PRESENTACIÓN" with Ó as the Windows code page writes it (0xD3), lines ended by CR LF.
  EXPECT_NE(file.find("PRESENTACI\xD3N EN BLOQUE: FICHEROS INTERNET DE LAS DECLARACIONES\r\n"), std::string::npos);
  EXPECT_NE(file.find("EMPRESAS: 5  FICHEROS GRABADOS: 1  NO GRABADOS: 4"), std::string::npos);
}

TEST(BatchScreen, EscapeStopsBetweenTwoCompanies) {
  Office o;
  o.term.record_screens(true);
  o.ctx.MOPCION = "2";
  // After company 1, Escape: nothing more is done.
  o.type("\r\r ").type("-").type("+");
  o.keys({console::key::kEscape, console::key::kEnd});
  utilities::ENTRABLO(o.ctx);
  EXPECT_EQ(o.term.pending(), 0u);
  EXPECT_TRUE(o.shown("INTERRUMPIDO POR EL USUARIO: 1 DE 5 EMPRESAS HECHAS"));
  EXPECT_TRUE(fs::exists(o.aeat / "20022001.SOC"));
  EXPECT_EQ(o.codes(1), "+ - -   ");
  EXPECT_EQ(o.codes(4), "- - -   ");
  EXPECT_FALSE(o.shown("EMPRESA 2 DE 5"));
}

}  // namespace
