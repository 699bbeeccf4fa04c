#pragma once
// A workstation with an open company on a folder of empty tables, and screen blocks for the
// data screens: enough to run any data screen through the in-memory console.

#include <string>
#include <vector>

#include "shell/screen_fixture.h"
#include "store/tables_fixture.h"
#include "core/cp850.h"
#include "store/sections.h"

namespace testing_entry {

// Opens the tables of folder `f` in `ctx` with a finished company `company` (its status codes
// "+ ") open, and the screen blocks `texts`.
inline void open_company(shell::Context& ctx, shell::FixedTexts& texts, const testing_tables::Folder& f,
                         int company) {
  testing_tables::open_all(ctx.db, f);
  ctx.texts = &texts;
  xbase::Table& e = *ctx.db.alias("EMPRE");
  EXPECT_TRUE(xbase::addrec(e, 0, [](double) { return false; }));
  EXPECT_TRUE(e.put("NUMERO", value::Value(company)));
  for (const char* field : {"ESTADO", "CUENTA", "MEMORIA"}) EXPECT_TRUE(e.put(field, value::Value("+ ")));
  ctx.MREGISLIS = e.recno();
  EXPECT_TRUE(e.unlock());
  ctx.MNUMERO = company;
  ctx.MSOCPERINI = value::Date::from_ymd(2022, 1, 1);
  ctx.MSOCPERFIN = value::Date::from_ymd(2022, 12, 31);
  // The fixed texts have their first record: new company numbers are allocated under its lock.
  xbase::Table& t = *ctx.db.alias("TEXTO");
  if (t.reccount() == 0) {
    EXPECT_TRUE(xbase::addrec(t, 0, [](double) { return false; }));
    EXPECT_TRUE(t.put("CLAVE", value::Value("I ")));
    EXPECT_TRUE(t.unlock());
  }
}

struct Station : testing_screen::Screen {
  testing_screen::Blocks blocks{"I2", "I4", "P1", "PA", "VI", "T1", "I "};
  explicit Station(const testing_tables::Folder& f, int company = 7) { open_company(ctx, blocks, f, company); }
  std::string register_field(const char* name) {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    EXPECT_TRUE(e.go_to(static_cast<std::uint32_t>(ctx.MREGISLIS)));
    return e.get(name).text();
  }
};

// A terminal whose scripted keys all stand for keys already typed ahead: emptying the
// type-ahead drops every one of them.
class TypeAheadTerminal : public console::MemoryTerminal {
 public:
  void flush_input() override {
    while (pending() > 0) static_cast<void>(read_key(0));
  }
};

// A workstation like Station whose keys are all typed ahead.
struct TypeAheadStation {
  TypeAheadTerminal term;
  console::Console con{term};
  shell::Context ctx{con};
  testing_screen::Blocks blocks{"I2", "I4", "P1", "PA", "VI", "T1", "I "};
  explicit TypeAheadStation(const testing_tables::Folder& f, int company = 7) {
    ctx.mem["MMEMAVISO"] = std::string("\a");
    ctx.mem["MMEMCONFIR"] = std::string("-");
    ctx.mem["MMEMCOLOR"] = std::string("+");
    ctx.restore_confirm();
    con.set_colour(shell::kNormalColour);
    open_company(ctx, blocks, f, company);
  }
};

inline std::string line(const std::string& utf8) { return text::pad(text::cp850(utf8), 80); }

}  // namespace testing_entry
