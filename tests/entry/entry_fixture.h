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

struct Station : testing_screen::Screen {
  testing_screen::Blocks blocks{"I2", "I4", "P1", "PA", "VI", "T1", "I "};
  explicit Station(const testing_tables::Folder& f, int company = 7) {
    testing_tables::open_all(ctx.db, f);
    ctx.texts = &blocks;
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
  std::string register_field(const char* name) {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    EXPECT_TRUE(e.go_to(static_cast<std::uint32_t>(ctx.MREGISLIS)));
    return e.get(name).text();
  }
};

inline std::string line(const std::string& utf8) { return text::pad(text::cp850(utf8), 80); }

}  // namespace testing_entry
