// The transfer from the previous year: the previous edition's tables written here, rolled one
// year on into the working folder; nothing half-done when it fails at any step; the folder
// names it takes.

#include "utilities/transfer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/screen_fixture.h"
#include "store/sections.h"
#include "store/tables_fixture.h"
#include "store/xbase/mem.h"
#include "store/xbase/table.h"
#include "store/xbase/workspace.h"

namespace {

namespace fs = std::filesystem;
using testing_tables::Folder;
using value::Date;
using value::Value;

TEST(TransferFolderName, OnlyAPlainNameOfUpToEightCharacters) {
  const std::pair<const char*, bool> cases[] = {
      {"DORV21", true},  {"A", true},       {"DORV_21", true}, {"D-2021", true},   {"12345678", true},
      {"", false},       {"123456789", false}, {"..", false},  {"../ETC", false},  {"A/B", false},
      {"A\\B", false},   {"dorv21", false},  {"DORV 21", false}, {"DORV.21", false}, {"~", false}};
  for (auto [name, ok] : cases) EXPECT_EQ(utilities::valid_folder_name(name), ok) << name;
}

TEST(TransferPeriod, OneYearOnWithTheLeapDayRule) {
  const struct {
    Date start, end;
    Date new_start, new_end;
    bool whole;
  } cases[] = {
      // The calendar year 2021 becomes 2022, a whole year.
      {Date::from_ymd(2021, 1, 1), Date::from_ymd(2021, 12, 31), Date::from_ymd(2022, 1, 1), Date::from_ymd(2022, 12, 31), true},
      // A broken year: 365 days at both ends.
      {Date::from_ymd(2021, 7, 1), Date::from_ymd(2022, 6, 30), Date::from_ymd(2022, 7, 1), Date::from_ymd(2023, 6, 30), false},
      // Begun on 15-02-20, before the leap day: 366 days at the start, 365 at the end.
      {Date::from_ymd(2020, 2, 15), Date::from_ymd(2021, 2, 14), Date::from_ymd(2021, 2, 15), Date::from_ymd(2022, 2, 14), false},
      // 28-02-20 is still "on or before"; 29-02-20 is not.
      {Date::from_ymd(2020, 2, 28), Date::from_ymd(2021, 2, 27), Date::from_ymd(2021, 2, 28), Date::from_ymd(2022, 2, 27), false},
      {Date::from_ymd(2020, 2, 29), Date::from_ymd(2021, 2, 28), Date::from_ymd(2021, 2, 28), Date::from_ymd(2022, 2, 28), false},
      // A period that lands on 01-01-22 ends on 31-12-22 whatever it ended on.
      {Date::from_ymd(2020, 12, 31), Date::from_ymd(2021, 6, 30), Date::from_ymd(2021, 12, 31), Date::from_ymd(2022, 6, 30), false},
      {Date::from_ymd(2021, 1, 1), Date::from_ymd(2021, 6, 30), Date::from_ymd(2022, 1, 1), Date::from_ymd(2022, 12, 31), true},
      // No dates: none.
      {Date{}, Date{}, Date{}, Date{}, false},
  };
  for (const auto& c : cases) {
    const utilities::Period p = utilities::rolled_period(c.start, c.end);
    EXPECT_EQ(p.start, c.new_start) << c.start.dmy();
    EXPECT_EQ(p.end, c.new_end) << c.start.dmy();
    EXPECT_EQ(p.whole_year, c.whole) << c.start.dmy();
  }
}

TEST(TransferCharacteristics, TheFirstRecordRebuiltPositionByPosition) {
  // Old positions 1-80 hold their own markers: "a".."z" then "A".."Z" then digits, so that
  // each new position shows where it came from.
  std::string old;
  for (int i = 0; i < 80; ++i) old += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[i % 62];
  old[3] = '2';  // position 4 "2": "+"
  const std::string n = utilities::rolled_first_characteristics(old);
  ASSERT_EQ(n.size(), 80u);
  // 1 old 1; 2 blank; 3 old 3; 4 "+"; 5 old 5; 6 blank; 7-14 old 7-14.
  EXPECT_EQ(n.substr(0, 14), "a c+e ghijklmn");
  // 15-20 old 15-20, 21-26 old 15-20 again; 27-32 old 27-32 (positions 27.. are "A".."F"),
  // 33-38 the same again.
  EXPECT_EQ(n.substr(14, 24), "opqrstopqrstABCDEFABCDEF");
  // 39-42 " 8  "; 43-46 old 43-46 ("QRST"); 47 blank; 48 old 48 ("V"); 49 blank; 50-52 old
  // 50-52 ("XYZ"); 53 old 53 ("0"); 54-57 blank; 58-69 old 58-69 ("56789abcdefg").
  EXPECT_EQ(n.substr(38, 31), " 8  QRST V XYZ0    56789abcdefg");
  // 70-77 the date, then blanks.
  EXPECT_EQ(n.substr(69), "30-03-23   ");
  old[3] = '3';
  EXPECT_EQ(utilities::rolled_first_characteristics(old)[3], ' ');
  // The second record: its old positions 31 to 60 ("EFGH..." from 31) at 1 to 30.
  EXPECT_EQ(utilities::rolled_second_characteristics(old), old.substr(30, 30) + std::string(50, ' '));
}

// ---- A previous edition and a working folder --------------------------------------------------

// Appends a record to a table opened alone.
void add(xbase::Table& t, const std::vector<std::pair<std::string, Value>>& fields, bool deleted = false) {
  ASSERT_TRUE(t.append_blank());
  for (const auto& [name, v] : fields) ASSERT_TRUE(t.put(name, v)) << name;
  if (deleted) {
    ASSERT_TRUE(t.mark_deleted());
  }
}

// A data record of `company` and `section` whose value k is base + k (0 for none).
std::vector<std::pair<std::string, Value>> data(int company, const char* section, double base) {
  std::vector<std::pair<std::string, Value>> f = {{"EMPRESA", Value(company)}, {"APARTADO", Value(section)}};
  for (int k = 1; k <= store::kDatosValues; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "V%02d", k);
    f.emplace_back(name, Value(base == 0 ? 0.0 : base + k));
  }
  return f;
}

std::vector<std::pair<std::string, Value>> text(int company, const char* section, const std::string& t) {
  return {{"EMPRESA", Value(company)}, {"APARTADO", Value(section)}, {"TEXTO", Value(t)}};
}

// Every file of a folder, by its path under it, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    out[fs::relative(e.path(), dir).string()] = s.str();
  }
  return out;
}

// The working folder (with company 9 of the current year, to be replaced) and, under the drive
// root, the previous edition DORV21:
// - company 1, the year 2021, everything printed and reserved; company 2 from 01-07-21; company
//   3 from 15-02-20; company 4 deleted;
// - characteristics of company 1 (three "I3" records, with company 2's one between them) and
//   the sections that are not carried;
// - data: "B ", "EC", "M1" to "M6", "PE" of company 1 (value k of record r is 100 r + k, or
//   1000 r + k for "EC"), company 2's balance sheet between them, and tax sections.
struct Office : testing_screen::Screen {
  Folder folder;
  fs::path root = folder.dir / "root";
  fs::path previous = root / "DORV21";

  Office() {
    ctx.folder = folder.dir.string();
    ctx.drive_root = root.string();
    ctx.MPANTAMENU = con.save(0, 0, 24, 79);
    ctx.mem["MMEMDIRANT"] = Value("VIEJO");
    ctx.mem["MMEMCOLOR"] = Value("+");
    EXPECT_TRUE(xbase::write_mem(ctx.path("SOCMEMOR.MEM"), {{"MMEMDIRANT", Value("VIEJO")}}, "MMEM*"));
    fs::create_directories(previous);
    for (const auto& def : store::tables())
      EXPECT_TRUE(xbase::Table::create((previous / (std::string(def.file) + ".DBF")).string(), def.fields));
    {
      xbase::Workspace prev;
      auto use = [&prev, this](const char* alias) -> xbase::Table& {
        const store::TableDef& def = store::table(alias);
        EXPECT_TRUE(prev.use(def.area, (previous / (std::string(def.file) + ".DBF")).string(), def.alias,
                             xbase::Share::Exclusive));
        return *prev.alias(alias);
      };
      xbase::Table& e = use("EMPRE");
      add(e, {{"NUMERO", Value(1)}, {"NOMBRE", Value("ALFA, S.L.")}, {"NIF", Value("B11111111")},
              {"PERINI", Value(Date::from_ymd(2021, 1, 1))}, {"PERFIN", Value(Date::from_ymd(2021, 12, 31))},
              {"PERIODO", Value("1")}, {"ESTADO", Value("+ ")}, {"CUENTA", Value("+ ")}, {"MEMORIA", Value("+ ")},
              {"CARACTER", Value("R ")}, {"HOJA", Value("M-1")}});
      add(e, {{"NUMERO", Value(2)}, {"NOMBRE", Value("BETA, S.A.")}, {"PERINI", Value(Date::from_ymd(2021, 7, 1))},
              {"PERFIN", Value(Date::from_ymd(2022, 6, 30))}, {"PERIODO", Value("0")}, {"ESTADO", Value("- ")}});
      add(e, {{"NUMERO", Value(3)}, {"NOMBRE", Value("GAMMA")}, {"PERINI", Value(Date::from_ymd(2020, 2, 15))},
              {"PERFIN", Value(Date::from_ymd(2021, 2, 14))}});
      add(e, {{"NUMERO", Value(4)}, {"NOMBRE", Value("BORRADA")}}, true);

      xbase::Table& c = use("CARAC");
      add(c, text(1, "I2", "COMERCIO"));
      add(c, text(1, "I3", std::string(14, '1') + "  4.50  9.99  1.25"));
      add(c, text(2, "I3", "0"));
      add(c, text(1, "I3", std::string(30, 'x') + "SEGUNDO REGISTRO DESDE LA 31.."));
      add(c, text(1, "I3", "TERCERO"));
      add(c, text(1, "I4", "12345678Z PEREZ"));
      add(c, text(1, "P1", "SOCIO"));
      add(c, text(1, "T1", "PARTICIPE"));
      for (const char* gone : {"IG", "VI", "ME", "GR", "FU", "BA", "CE", "CJ"}) add(c, text(1, gone, gone));
      add(c, text(1, "I2", "BORRADO"), true);

      xbase::Table& d = use("DATOS");
      for (int r = 1; r <= 4; ++r) add(d, data(1, "B ", 100 * r));
      add(d, data(2, "B ", 50));
      for (int r = 1; r <= 4; ++r) add(d, data(1, "EC", 1000 * r));
      for (const char* m : {"M1", "M2", "M3", "M4", "M5", "M6"})
        for (int r = 1; r <= 2; ++r) add(d, data(1, m, 100 * r));
      for (int r = 1; r <= 2; ++r) add(d, data(1, "PE", 100 * r));
      for (const char* gone : {"L1", "A1", "CO"}) add(d, data(1, gone, 7));
    }
    EXPECT_TRUE(xbase::write_mem((previous / "SOCMEMOR.MEM").string(),
                                 {{"MMEMCOLOR", Value("-")}, {"MMEMDIRANT", Value("OTRO")}}, "MMEM*"));

    // The working folder: company 9 of 2022 with a section of each table.
    testing_tables::open_all(ctx.db, folder);
    xbase::Table& e = *ctx.db.alias("EMPRE");
    EXPECT_TRUE(e.append_blank());
    EXPECT_TRUE(e.put("NUMERO", Value(9)));
    EXPECT_TRUE(e.unlock());
    store::Sections s = ctx.sections();
    EXPECT_TRUE(s.write_list(9, "I2", {"NUEVA"}, true));
    EXPECT_TRUE(s.write_data(9, "B ", {store::Values(store::kDatosValues, 1.0)}));
    EXPECT_TRUE(ctx.db.commit_all());
  }

  // The records of a table, not deleted, in file order.
  std::vector<std::map<std::string, Value>> records(const char* alias) {
    std::vector<std::map<std::string, Value>> out;
    auto t = xbase::Table::open(ctx.path(std::string(store::table(alias).file) + ".DBF"));
    EXPECT_TRUE(t);
    if (!t) return out;
    for (std::uint32_t r = 1; r <= (*t)->reccount(); ++r) {
      EXPECT_TRUE((*t)->go_to(r));
      if ((*t)->deleted()) continue;
      std::map<std::string, Value> m;
      for (const xbase::FieldDef& f : (*t)->fields()) m[f.name] = (*t)->get(f.name);
      out.push_back(m);
    }
    return out;
  }
  // The records of a section of company `n`.
  std::vector<std::map<std::string, Value>> section(const char* alias, int n, const char* code) {
    std::vector<std::map<std::string, Value>> out;
    for (auto& r : records(alias))
      if (static_cast<int>(r["EMPRESA"].number()) == n && r["APARTADO"].text() == code) out.push_back(r);
    return out;
  }
};

// Value k of a data record.
double v(std::map<std::string, Value>& r, int k) {
  char name[8];
  std::snprintf(name, sizeof name, "V%02d", k);
  return r[name].number();
}

TEST(Transfer, EveryCompanyRolledOneYearOn) {
  Office o;
  const utilities::TransferResult r = utilities::transfer(o.ctx, "DORV21");
  ASSERT_TRUE(r.status) << r.status.error();
  EXPECT_EQ(r.companies, 3);

  // The register: three companies, their periods moved, every status and mark blank.
  auto e = o.records("EMPRE");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0]["NUMERO"].number(), 1);
  EXPECT_EQ(e[0]["PERINI"].date(), Date::from_ymd(2022, 1, 1));
  EXPECT_EQ(e[0]["PERFIN"].date(), Date::from_ymd(2022, 12, 31));
  EXPECT_EQ(e[0]["PERIODO"].text(), "1");
  for (const char* f : {"ESTADO", "CUENTA", "MEMORIA", "CARACTER"}) EXPECT_EQ(e[0][f].text(), "  ") << f;
  EXPECT_EQ(e[1]["PERINI"].date(), Date::from_ymd(2022, 7, 1));
  EXPECT_EQ(e[1]["PERFIN"].date(), Date::from_ymd(2023, 6, 30));
  EXPECT_EQ(e[1]["PERIODO"].text(), "0");
  EXPECT_EQ(e[1]["ESTADO"].text(), "  ");
  EXPECT_EQ(e[2]["PERINI"].date(), Date::from_ymd(2021, 2, 15));
  EXPECT_EQ(e[2]["PERFIN"].date(), Date::from_ymd(2022, 2, 14));

  // The extract: one record a company with the new closing date.
  auto libros = xbase::Table::open(o.ctx.path("LIBROS.DBF"));
  ASSERT_TRUE(libros);
  EXPECT_EQ((*libros)->reccount(), 3u);
  ASSERT_TRUE((*libros)->go_to(1));
  EXPECT_EQ((*libros)->get("PERFIN").date(), Date::from_ymd(2022, 12, 31));
  EXPECT_EQ((*libros)->get("HOJA").text(), "M-1     ");

  // Characteristics: the "I", "P" and "T" sections but "IG" carried; "I3" rewritten company by
  // company; nothing of company 9.
  EXPECT_EQ(o.section("CARAC", 1, "I2").size(), 1u);
  for (const char* carried : {"I4", "P1", "T1"}) EXPECT_EQ(o.section("CARAC", 1, carried).size(), 1u) << carried;
  for (const char* gone : {"IG", "VI", "ME", "GR", "FU", "BA", "CE", "CJ"})
    EXPECT_TRUE(o.section("CARAC", 1, gone).empty()) << gone;
  EXPECT_TRUE(o.section("CARAC", 9, "I2").empty());
  auto i3 = o.section("CARAC", 1, "I3");
  ASSERT_EQ(i3.size(), 3u);
  // Record 1: old 1-14 "11111111111111" with position 2 and 6 blanked, the fixed staff 4.50
  // twice (15-26), the non-fixed 1.25 twice (27-38), " 8  " at 39-42, the date at 70-77.
  const std::string first = i3[0]["TEXTO"].text();
  EXPECT_EQ(first.substr(0, 14), "1 1+1 11111111");  // old position 4 "1": "+"
  EXPECT_EQ(first.substr(14, 24), "  4.50  4.50  1.25  1.25");
  EXPECT_EQ(first.substr(38, 4), " 8  ");
  EXPECT_EQ(first.substr(69, 8), "30-03-23");
  EXPECT_EQ(i3[1]["TEXTO"].text().substr(0, 30), "SEGUNDO REGISTRO DESDE LA 31..");
  EXPECT_EQ(i3[2]["TEXTO"].text(), std::string(80, ' '));
  // Company 2's only record is its first, though it stood between company 1's.
  EXPECT_EQ(o.section("CARAC", 2, "I3")[0]["TEXTO"].text().substr(38, 4), " 8  ");

  // Data: the tax sections dropped, company 9 gone.
  for (const char* gone : {"L1", "A1", "CO"}) EXPECT_TRUE(o.section("DATOS", 1, gone).empty()) << gone;
  EXPECT_TRUE(o.section("DATOS", 9, "B ").empty());
  // "B ": record 3 holds what record 1 held (101..121), record 4 what record 2 held for its 33
  // values (201..233); records 1 and 2 are 0 there; the rest of each record stays.
  auto b = o.section("DATOS", 1, "B ");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(v(b[0], 1), 0);
  EXPECT_EQ(v(b[0], 21), 0);
  EXPECT_EQ(v(b[0], 22), 122);
  EXPECT_EQ(v(b[1], 33), 0);
  EXPECT_EQ(v(b[1], 34), 234);
  EXPECT_EQ(v(b[2], 1), 101);
  EXPECT_EQ(v(b[2], 21), 121);
  EXPECT_EQ(v(b[2], 22), 322);
  EXPECT_EQ(v(b[3], 1), 201);
  EXPECT_EQ(v(b[3], 33), 233);
  EXPECT_EQ(v(b[3], 34), 434);
  // Company 2's single record, between company 1's, is its record 1: its assets go to 0.
  auto b2 = o.section("DATOS", 2, "B ");
  ASSERT_EQ(b2.size(), 1u);
  EXPECT_EQ(v(b2[0], 1), 0);
  EXPECT_EQ(v(b2[0], 22), 72);
  // "EC": record 1 takes record 3's 60 values (3001..3060), record 2 record 4's (4001..4060);
  // record 3 is 0 for 60 values, record 4 for 50 (its 51-60 stay).
  auto ec = o.section("DATOS", 1, "EC");
  ASSERT_EQ(ec.size(), 4u);
  EXPECT_EQ(v(ec[0], 1), 3001);
  EXPECT_EQ(v(ec[0], 60), 3060);
  EXPECT_EQ(v(ec[0], 61), 1061);
  EXPECT_EQ(v(ec[1], 1), 4001);
  EXPECT_EQ(v(ec[1], 60), 4060);
  EXPECT_EQ(v(ec[2], 60), 0);
  EXPECT_EQ(v(ec[2], 61), 3061);
  EXPECT_EQ(v(ec[3], 50), 0);
  EXPECT_EQ(v(ec[3], 51), 4051);
  // "M1": record 2 takes record 1's first 33 values, 0 from 34 to 60; record 1 is 0 to 60.
  auto m1 = o.section("DATOS", 1, "M1");
  EXPECT_EQ(v(m1[1], 1), 101);
  EXPECT_EQ(v(m1[1], 33), 133);
  EXPECT_EQ(v(m1[1], 34), 0);
  EXPECT_EQ(v(m1[1], 61), 261);
  EXPECT_EQ(v(m1[0], 60), 0);
  EXPECT_EQ(v(m1[0], 61), 161);
  // Record 1 opens the year with last year's closing balances, each the sum of its movements:
  // gross, depreciation and impairments of three classes, slots 1-3, 4-7, 8-11 (+11, +22).
  // 101+102+103 = 306; 104+..+107 = 422; 108+..+111 = 438; 112+113+114 = 339;
  // 115+..+118 = 466; 119+..+122 = 482; 123+124+125 = 372; 126+..+129 = 510; 130+..+133 = 526.
  const std::map<int, double> m1_opening = {{1, 306}, {4, 422}, {8, 438}, {12, 339}, {15, 466},
                                            {19, 482}, {23, 372}, {26, 510}, {30, 526}};
  for (int k = 1; k <= 40; ++k) {
    const auto it = m1_opening.find(k);
    EXPECT_EQ(v(m1[0], k), it == m1_opening.end() ? 0 : it->second) << "M1 value " << k;
  }
  // "M2": record 1: 0 to 18, 19-24 its own 24-29, 25-29 0, 30-35 its own 35-40, 36-61 0.
  // Record 2: 1-18 record 1's old, 19-24 its own 24-29, 30-35 its own 35-40.
  auto m2 = o.section("DATOS", 1, "M2");
  EXPECT_EQ(v(m2[0], 18), 0);
  EXPECT_EQ(v(m2[0], 19), 124);
  EXPECT_EQ(v(m2[0], 24), 129);
  EXPECT_EQ(v(m2[0], 25), 0);
  EXPECT_EQ(v(m2[0], 30), 135);
  EXPECT_EQ(v(m2[0], 35), 140);
  EXPECT_EQ(v(m2[0], 61), 0);
  EXPECT_EQ(v(m2[0], 62), 162);
  EXPECT_EQ(v(m2[1], 1), 101);
  EXPECT_EQ(v(m2[1], 18), 118);
  EXPECT_EQ(v(m2[1], 19), 224);
  EXPECT_EQ(v(m2[1], 35), 240);
  EXPECT_EQ(v(m2[1], 36), 0);
  // "M3": the first 12 only; "M4" to "M6": all 60.
  auto m3 = o.section("DATOS", 1, "M3");
  EXPECT_EQ(v(m3[1], 12), 112);
  EXPECT_EQ(v(m3[1], 13), 0);
  // Own shares and the two reserves open with their closing balances: 103+104 = 207,
  // 105+106 = 211, 107+108 = 215; the capital (slots 1, 2) has no movements and starts at 0.
  EXPECT_EQ(v(m3[0], 1), 0);
  EXPECT_EQ(v(m3[0], 3), 207);
  EXPECT_EQ(v(m3[0], 4), 0);
  EXPECT_EQ(v(m3[0], 5), 211);
  EXPECT_EQ(v(m3[0], 7), 215);
  EXPECT_EQ(v(m3[0], 9), 0);
  // The grants in the balance sheet: 115+116+117 = 348.
  auto m4 = o.section("DATOS", 1, "M4");
  EXPECT_EQ(v(m4[0], 15), 348);
  EXPECT_EQ(v(m4[0], 16), 0);
  EXPECT_EQ(v(m4[0], 13), 0);
  for (const char* m : {"M4", "M5", "M6"}) {
    auto t = o.section("DATOS", 1, m);
    EXPECT_EQ(v(t[1], 60), 160) << m;
    EXPECT_EQ(v(t[0], 60), 0) << m;
  }
  // "PE", read as the previous edition laid it: record 1's fields 3-56 (values 1-54) are its
  // profit and loss and its fields 53-65 (values 51-63) its distribution. Record 2 takes values
  // 1-54 from 101..154 and its distribution (values 55-67) from values 51-63, 151..163: values
  // 51-54 of the old record feed both. Record 1 is 0 from value 1 to 67.
  auto pe = o.section("DATOS", 1, "PE");
  EXPECT_EQ(v(pe[1], 1), 101);
  EXPECT_EQ(v(pe[1], 54), 154);
  EXPECT_EQ(v(pe[1], 55), 151);
  EXPECT_EQ(v(pe[1], 67), 163);
  EXPECT_EQ(v(pe[1], 68), 268);
  EXPECT_EQ(v(pe[0], 67), 0);
  EXPECT_EQ(v(pe[0], 68), 168);

  // The configuration: the previous edition's values, then the folder name.
  EXPECT_EQ(o.ctx.mem.text("MMEMCOLOR"), "-");
  EXPECT_EQ(o.ctx.mem.text("MMEMDIRANT"), "DORV21");
  xbase::Variables saved;
  ASSERT_TRUE(xbase::read_mem(o.ctx.path("SOCMEMOR.MEM"), saved));
  EXPECT_EQ(saved["MMEMDIRANT"].text(), "DORV21");

  // The tables are open shared again on indexes that pass the engine's check, and company 1
  // reads through them.
  for (const char* alias : {"TEXTO", "EMPRE", "CARAC", "DATOS"}) {
    ASSERT_NE(o.ctx.db.alias(alias), nullptr) << alias;
    EXPECT_TRUE(o.ctx.db.alias(alias)->check_indexes()) << alias;
    EXPECT_EQ(o.ctx.db.alias(alias)->share(), xbase::Share::Shared) << alias;
  }
  EXPECT_TRUE(o.ctx.sections().exists("DATOS", 1, "PE"));
  // The year before's files are kept, once.
  EXPECT_TRUE(fs::exists(o.folder.dir / "TRASPASO.BAK" / "SOCDATOS.DBF"));
  EXPECT_FALSE(fs::exists(o.folder.dir / "TRASPASO.NEW"));
  EXPECT_FALSE(fs::exists(o.folder.dir / "TRASPASO.OLD"));
}

TEST(Transfer, AFailureAtAnyStepLeavesTheFolderAsItWas) {
  for (const char* step : {"register", "characteristics", "data", "indexes", "configuration", "swap 1", "swap 4",
                           "swap 8"}) {
    SCOPED_TRACE(step);
    Office o;
    // A backup of an earlier transfer is there too, and must stay.
    fs::create_directories(o.folder.dir / "TRASPASO.BAK");
    std::ofstream(o.folder.dir / "TRASPASO.BAK" / "SOCEMPRE.DBF") << "earlier";
    const auto before = snapshot(o.folder.dir);
    utilities::TransferHooks hooks;
    hooks.fail_at = [step](std::string_view at) { return at == step; };
    const utilities::TransferResult r = utilities::transfer(o.ctx, "DORV21", hooks);
    EXPECT_FALSE(r.status);
    EXPECT_FALSE(r.in_use);
    EXPECT_EQ(snapshot(o.folder.dir), before);
    EXPECT_EQ(o.ctx.mem.text("MMEMDIRANT"), "VIEJO");
    EXPECT_TRUE(o.ctx.sections().exists("DATOS", 9, "B ")) << "the tables are open again, on the same data";
  }
}

TEST(Transfer, ABadPreviousTableChangesNothingAndIsNamed) {
  Office o;
  std::ofstream(o.previous / "SOCDATOS.DBF", std::ios::trunc) << "esto no es una tabla";
  const auto before = snapshot(o.folder.dir);
  const utilities::TransferResult r = utilities::transfer(o.ctx, "DORV21");
  EXPECT_FALSE(r.status);
  EXPECT_NE(r.status.file().find("SOCDATOS.DBF"), std::string::npos) << r.status.error();
  EXPECT_EQ(snapshot(o.folder.dir), before);
}

TEST(Transfer, APreviousTableCutShortOrClaimingMoreRecordsChangesNothing) {
  // The previous data table holds some records; its header states how many (bytes 4 to 7).
  auto header_count = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char b[8];
    in.read(reinterpret_cast<char*>(b), 8);
    return b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24;
  };
  auto header_length = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char b[12];
    in.read(reinterpret_cast<char*>(b), 12);
    return std::make_pair(b[8] | b[9] << 8, b[10] | b[11] << 8);
  };
  for (const bool cut : {true, false}) {
    SCOPED_TRACE(cut ? "cut in the middle of its last record" : "a header claiming 5,400 records");
    Office o;
    const fs::path data = o.previous / "SOCDATOS.DBF";
    const int stated = header_count(data);
    ASSERT_GE(stated, 2);
    const auto [head, record] = header_length(data);
    std::string expected;
    if (cut) {
      // The file ends half way through its last record: it holds stated - 1 whole ones.
      fs::resize_file(data, static_cast<std::uintmax_t>(head + (stated - 1) * record + record / 2));
      expected = "(" + std::to_string(stated - 1) + " DE " + std::to_string(stated) + " REGISTROS)";
    } else {
      std::fstream f(data, std::ios::in | std::ios::out | std::ios::binary);
      const unsigned char n[4] = {0x18, 0x15, 0, 0};  // 5,400 = 0x1518
      f.seekp(4);
      f.write(reinterpret_cast<const char*>(n), 4);
      expected = "(" + std::to_string(stated) + " DE 5.400 REGISTROS)";
    }
    const auto before = snapshot(o.folder.dir);
    const utilities::TransferResult r = utilities::transfer(o.ctx, "DORV21");
    EXPECT_FALSE(r.status);
    EXPECT_NE(r.status.file().find("SOCDATOS.DBF"), std::string::npos) << r.status.error();
    EXPECT_EQ(text::utf8(r.status.reason()), "ESTÁ DAÑADO " + expected);
    EXPECT_EQ(snapshot(o.folder.dir), before);
    EXPECT_TRUE(o.ctx.sections().exists("DATOS", 9, "B ")) << "the tables are open again, on the same data";
  }
}

TEST(Transfer, UnreadableValuesAreCarriedEmptyAndListed) {
  Office o;
  // Bytes laid over a field of record `n` of a previous table, through its header's layout.
  auto overwrite = [&o](const char* file, std::uint32_t n, const char* name, const std::string& bytes) {
    const fs::path p = o.previous / file;
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    std::string head(xbase::kMaxHeader, '\0');
    f.read(head.data(), static_cast<std::streamsize>(head.size()));
    f.clear();
    auto l = xbase::parse_header(head, static_cast<long long>(fs::file_size(p)), p.string());
    ASSERT_TRUE(l);
    for (std::size_t i = 0; i < l->fields.size(); ++i)
      if (l->fields[i].name == name) {
        f.seekp(l->header_length + (n - 1) * l->record_length + l->offsets[i]);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
      }
    FAIL() << name;
  };
  overwrite("SOCEMPRE.DBF", 3, "PERINI", "20211332");  // company 3: a thirteenth month
  overwrite("SOCDATOS.DBF", 1, "V05", "  12,3A     ");   // company 1, "B " record 1, value 5
  const utilities::TransferResult r = utilities::transfer(o.ctx, "DORV21");
  ASSERT_TRUE(r.status) << r.status.error();
  ASSERT_EQ(r.unreadable.size(), 2u);
  EXPECT_EQ(r.unreadable[0].line(), text::pad("EMPRESA 003  EMPRESAS PERINI: \"20211332\"", 76));
  EXPECT_EQ(r.unreadable[1].line(), text::pad("EMPRESA 001  DATOS APARTADO B  VALOR 5: \"12,3A\"", 76));
  // The date is carried empty (and not moved a year on); the amount as zero, in the previous
  // year's record where record 1's values go; the neighbours as they were.
  auto e = o.records("EMPRE");
  EXPECT_TRUE(e[2]["PERINI"].date().empty());
  EXPECT_EQ(e[2]["PERFIN"].date(), Date::from_ymd(2022, 2, 14));
  auto b = o.section("DATOS", 1, "B ");
  EXPECT_EQ(v(b[2], 4), 104);
  EXPECT_EQ(v(b[2], 5), 0);
  EXPECT_EQ(v(b[2], 6), 106);
}

TEST(Transfer, TheScreenListsTheUnreadableValuesAfterItsEnd) {
  Office o;
  // Value 5 of company 1's first "B " record (record 1 of the previous data table): its
  // offset from the layout (the flag byte, EMPRESA, APARTADO and values 1 to 4 before it).
  {
    const fs::path p = o.previous / "SOCDATOS.DBF";
    std::string head(xbase::kMaxHeader, '\0');
    std::ifstream(p, std::ios::binary).read(head.data(), static_cast<std::streamsize>(head.size()));
    auto l = xbase::parse_header(head, static_cast<long long>(fs::file_size(p)), p.string());
    ASSERT_TRUE(l);
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(l->header_length + l->offsets[6]);
    f.write("   1.2.3.4  ", 12);
  }
  o.term.record_screens(true);
  o.type("DORV21").keys({console::key::kEnter}).type("+").keys({console::key::kEnter, console::key::kEnter});
  utilities::transfer_screen(o.ctx);
  bool listed = false;
  for (const std::string& screen : o.term.screens())
    listed |= screen.find("VALORES DE 2021 ILEGIBLES: 1 (LAS FECHAS QUEDAN VACÍAS, LOS IMPORTES A CERO)") != std::string::npos &&
              screen.find("EMPRESA 001  DATOS APARTADO B  VALOR 5: \"1.2.3.4\"") != std::string::npos;
  EXPECT_TRUE(listed);
  EXPECT_EQ(o.term.pending(), 0u);
}

TEST(Transfer, AnotherWorkstationAtWorkRefusesItAtOnce) {
  Office o;
  // The other workstation has the data table open.
  xbase::Workspace other;
  ASSERT_TRUE(other.use(4, o.ctx.path("SOCDATOS.DBF"), "DATOS"));
  const auto before = snapshot(o.folder.dir);
  const utilities::TransferResult r = utilities::transfer(o.ctx, "DORV21");
  EXPECT_FALSE(r.status);
  EXPECT_TRUE(r.in_use);
  EXPECT_NE(r.status.file().find("SOCDATOS.DBF"), std::string::npos) << r.status.error();
  EXPECT_EQ(snapshot(o.folder.dir), before);
  EXPECT_TRUE(o.ctx.sections().exists("DATOS", 9, "B "));
}

TEST(Transfer, ANameOutsideTheRuleReachesNoPath) {
  Office o;
  const utilities::TransferResult r = utilities::transfer(o.ctx, "../DORV21");
  EXPECT_FALSE(r.status);
  EXPECT_TRUE(o.ctx.sections().exists("DATOS", 9, "B "));
}

// The files the transfer replaces.
const char* const kSwapped[] = {"SOCEMPRE.DBF", "SOCEMPRE.NDX", "SOCCARAC.DBF", "SOCCARAC.NDX",
                                "SOCDATOS.DBF", "SOCDATOS.NDX", "SOCMEMOR.MEM", "LIBROS.DBF"};

// Runs the transfer in a child process that ends at once (as if switched off) when it reaches
// `step`; the office's own tables are closed first, as another workstation's would be.
int transfer_cut_at(Office& o, const std::string& step) {
  o.ctx.db.close_all();
  const pid_t pid = ::fork();
  if (pid == 0) {
    utilities::TransferHooks hooks;
    hooks.fail_at = [&step](std::string_view at) {
      if (at == step) ::_exit(7);
      return false;
    };
    utilities::transfer(o.ctx, "DORV21", hooks);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Cut off before each move of the swap (a current file into the backup, a new file into its
// place), the next start-up finishes the transfer: every file is the new one, every file there
// was before is in TRASPASO.BAK, and the screen says so.
TEST(Transfer, CutOffBeforeAnyMoveStartUpFinishesItAndSaysSo) {
  for (int k = 1; k <= 8; ++k) {
    for (const char* part : {"", " new"}) {
      const std::string step = "swap " + std::to_string(k) + part;
      SCOPED_TRACE(step);
      Office o;
      const auto before = snapshot(o.folder.dir);
      ASSERT_EQ(transfer_cut_at(o, step), 7);
      ASSERT_TRUE(fs::exists(o.folder.dir / "TRASPASO.JRN"));
      o.keys({console::key::kEnter});
      utilities::resume_transfer(o.ctx);
      EXPECT_NE(o.row(23).find("TRASPASO INTERRUMPIDO: SE HA TERMINADO CON LOS FICHEROS NUEVOS"), std::string::npos)
          << o.row(23);
      const auto after = snapshot(o.folder.dir);
      for (const char* name : kSwapped) {
        ASSERT_EQ(after.count(name), 1u) << name;
        if (before.count(name)) {
          EXPECT_NE(after.at(name), before.at(name)) << name << " is the new one";
          EXPECT_EQ(after.at(std::string("TRASPASO.BAK/") + name), before.at(name)) << name;
        }
      }
      for (const auto& [name, bytes] : after)
        EXPECT_EQ(name.rfind("TRASPASO.NEW", 0), std::string::npos) << name;
      EXPECT_FALSE(fs::exists(o.folder.dir / "TRASPASO.JRN"));
      // The tables read as the transferred year's: company 1 is there, company 9 is not.
      testing_tables::open_all(o.ctx.db, o.folder);
      EXPECT_TRUE(o.ctx.sections().exists("DATOS", 1, "PE"));
      EXPECT_FALSE(o.ctx.sections().exists("DATOS", 9, "B "));
    }
  }
}

// With a new file lost after the cut, start-up puts every file back as it was, and says so; a
// transfer asked for before that refuses to start and changes nothing.
TEST(Transfer, CutOffWithANewFileLostStartUpPutsEverythingBack) {
  Office o;
  // A backup of an earlier transfer is there too, and must come back.
  fs::create_directories(o.folder.dir / "TRASPASO.BAK");
  std::ofstream(o.folder.dir / "TRASPASO.BAK" / "SOCEMPRE.DBF") << "earlier";
  const auto before = snapshot(o.folder.dir);
  ASSERT_EQ(transfer_cut_at(o, "swap 4 new"), 7);
  fs::remove(o.folder.dir / "TRASPASO.NEW" / "SOCDATOS.NDX");
  const auto cut = snapshot(o.folder.dir);
  const utilities::TransferResult refused = utilities::transfer(o.ctx, "DORV21");
  EXPECT_FALSE(refused.status);
  EXPECT_TRUE(refused.unfinished);
  EXPECT_EQ(snapshot(o.folder.dir), cut);
  o.keys({console::key::kEnter});
  utilities::resume_transfer(o.ctx);
  EXPECT_NE(o.row(23).find("TRASPASO INTERRUMPIDO: SE HAN REPUESTO LOS FICHEROS ANTERIORES"), std::string::npos)
      << o.row(23);
  EXPECT_EQ(snapshot(o.folder.dir), before);
}

// A rerun after a transfer finished by start-up keeps one backup: the files before it.
TEST(Transfer, ARerunAfterAFinishedCutKeepsTheBackupOfTheYearBefore) {
  Office o;
  ASSERT_EQ(transfer_cut_at(o, "swap 5"), 7);
  o.keys({console::key::kEnter});
  utilities::resume_transfer(o.ctx);
  const auto finished = snapshot(o.folder.dir);
  testing_tables::open_all(o.ctx.db, o.folder);
  const utilities::TransferResult r = utilities::transfer(o.ctx, "DORV21");
  ASSERT_TRUE(r.status) << r.status.error();
  const auto after = snapshot(o.folder.dir);
  // The backup now holds the files the first transfer put in place.
  EXPECT_EQ(after.at("TRASPASO.BAK/SOCMEMOR.MEM"), finished.at("SOCMEMOR.MEM"));
  EXPECT_FALSE(fs::exists(o.folder.dir / "TRASPASO.OLD"));
}

}  // namespace

// The files of a folder outside the backup, and those of the backup.
std::map<std::string, std::string> outside_backup(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (auto& [name, bytes] : snapshot(dir))
    if (name.rfind("TRASPASO.BAK", 0) != 0) out[name] = bytes;
  return out;
}
std::map<std::string, std::string> in_backup(const fs::path& dir) {
  std::map<std::string, std::string> out;
  if (fs::exists(dir / "TRASPASO.BAK")) out = snapshot(dir / "TRASPASO.BAK");
  return out;
}

TEST(RestoreBackup, PutsTheYearBeforeBackAndAgainUndoesIt) {
  Office o;
  auto before = outside_backup(o.folder.dir);
  ASSERT_TRUE(utilities::transfer(o.ctx, "DORV21").status);
  auto transferred = outside_backup(o.folder.dir);
  ASSERT_TRUE(utilities::backup_present(o.ctx.folder));

  const utilities::TransferResult r = utilities::restore_backup(o.ctx);
  ASSERT_TRUE(r.status) << r.status.error();
  EXPECT_TRUE(r.replaced);
  // The folder is as before the transfer, but for the extract the transfer made (the backup
  // had none to put back); the transferred files are the backup now.
  auto now = outside_backup(o.folder.dir);
  EXPECT_EQ(now.erase("LIBROS.DBF"), 1u);
  EXPECT_EQ(now, before);
  auto kept = in_backup(o.folder.dir);
  for (const auto& [name, bytes] : kept) EXPECT_EQ(bytes, transferred[name]) << name;
  // It holds what was put back: the files the folder had of the eight a transfer replaces.
  std::vector<std::string> expected, names;
  for (const char* name : {"SOCEMPRE.DBF", "SOCEMPRE.NDX", "SOCCARAC.DBF", "SOCCARAC.NDX", "SOCDATOS.DBF",
                           "SOCDATOS.NDX", "SOCMEMOR.MEM", "LIBROS.DBF"})
    if (before.count(name)) expected.emplace_back(name);
  for (const auto& [name, bytes] : kept) names.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  // The tables are open shared on the year put back, and its configuration is read.
  EXPECT_TRUE(o.ctx.sections().exists("DATOS", 9, "B "));
  EXPECT_FALSE(o.ctx.sections().exists("DATOS", 1, "PE"));
  EXPECT_EQ(o.ctx.mem.text("MMEMDIRANT"), "VIEJO");
  EXPECT_FALSE(fs::exists(o.folder.dir / "TRASPASO.NEW"));
  EXPECT_FALSE(fs::exists(o.folder.dir / "TRASPASO.JRN"));

  // Once more: the transferred year is back.
  ASSERT_TRUE(utilities::restore_backup(o.ctx).status);
  EXPECT_EQ(outside_backup(o.folder.dir), transferred);
  EXPECT_TRUE(o.ctx.sections().exists("DATOS", 1, "PE"));
  EXPECT_EQ(o.ctx.mem.text("MMEMDIRANT"), "DORV21");
}

TEST(RestoreBackup, RefusedOrFailedItChangesNothing) {
  {
    SCOPED_TRACE("no backup");
    Office o;
    const auto before = snapshot(o.folder.dir);
    const utilities::TransferResult r = utilities::restore_backup(o.ctx);
    EXPECT_FALSE(r.status);
    EXPECT_EQ(snapshot(o.folder.dir), before);
  }
  {
    SCOPED_TRACE("another workstation at work");
    Office o;
    ASSERT_TRUE(utilities::transfer(o.ctx, "DORV21").status);
    xbase::Workspace other;
    ASSERT_TRUE(other.use(4, o.ctx.path("SOCDATOS.DBF"), "DATOS"));
    const auto before = snapshot(o.folder.dir);
    const utilities::TransferResult r = utilities::restore_backup(o.ctx);
    EXPECT_FALSE(r.status);
    EXPECT_TRUE(r.in_use);
    EXPECT_EQ(snapshot(o.folder.dir), before);
  }
  for (const char* step : {"copy", "swap 1", "swap 3 new", "swap 6"}) {
    SCOPED_TRACE(step);
    Office o;
    ASSERT_TRUE(utilities::transfer(o.ctx, "DORV21").status);
    const auto before = snapshot(o.folder.dir);
    utilities::TransferHooks hooks;
    hooks.fail_at = [step](std::string_view at) { return at == step; };
    const utilities::TransferResult r = utilities::restore_backup(o.ctx, hooks);
    EXPECT_FALSE(r.status);
    EXPECT_TRUE(r.restored);
    EXPECT_EQ(snapshot(o.folder.dir), before);
    EXPECT_TRUE(o.ctx.sections().exists("DATOS", 1, "PE"));
  }
}

TEST(RestoreBackup, AConfigurationPutBackThatCannotBeReadIsTold) {
  Office o;
  ASSERT_TRUE(utilities::transfer(o.ctx, "DORV21").status);
  std::ofstream(o.folder.dir / "TRASPASO.BAK" / "SOCMEMOR.MEM", std::ios::binary) << "no es un fichero de variables";
  const utilities::TransferResult r = utilities::restore_backup(o.ctx);
  EXPECT_FALSE(r.status);
  EXPECT_TRUE(r.replaced) << "the files are in place; only the configuration is not read";
  EXPECT_TRUE(o.ctx.sections().exists("DATOS", 9, "B "));
}
