#pragma once
// Company 7 with its register data for the tests of the report, list and certificate views: a
// runner that shows a view on the screen answering every pause, and the check that every value
// of a view lies on its caption's line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/keys.h"
#include "core/cp850.h"
#include "entry/accounts_fixture.h"
#include "review/accounts/views.h"
#include "review/internet.h"

namespace testing_accounts_views {

using review::accounts::ViewLine;
using testing_accounts::Rows;

// `t` written from position `pos` (1-based) of a text record, blanks before it.
inline std::string rec(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string r;
  for (const auto& [pos, t] : parts) {
    if (r.size() < static_cast<std::size_t>(pos - 1) + t.size()) r.resize(static_cast<std::size_t>(pos - 1) + t.size(), ' ');
    r.replace(static_cast<std::size_t>(pos - 1), t.size(), t);
  }
  return r;
}

// Company 7 with its register data.
struct Company : testing_accounts::Desk {
  Company() {
    xbase::Table& e = *ctx.db.alias("EMPRE");
    EXPECT_TRUE(e.go_to(static_cast<std::uint32_t>(ctx.MREGISLIS)));
    EXPECT_TRUE(e.lock_record());
    const std::pair<const char*, const char*> fields[] = {
        {"NIF", "B28000001"}, {"CODIGVIA", "CL"},  {"NOMBRVIA", "MAYOR"}, {"NUMERVIA", "12"},
        {"MUNIC", "GETAFE"},  {"PROVI", "MADRID"}, {"CODIGPOS", "28901"}, {"TOMO", "1234"},
        {"FOLIO", "56"},      {"HOJA", "M-98765"}};
    for (auto [name, v] : fields) EXPECT_TRUE(e.put(name, value::Value(std::string(v))));
    EXPECT_TRUE(e.put("PERFIN", value::Value(value::Date::from_ymd(2022, 12, 31))));
    EXPECT_TRUE(e.unlock());
  }

  // Runs a view on the screen from row 3, answering every pause with Enter: the screen at
  // each pause.
  template <typename View>
  std::vector<Rows> run(View view) {
    term.record_screens(true);
    for (int i = 0; i < 10; ++i) keys({console::key::kEnter});
    review::Lines lines;
    lines.MLIN = 2;
    view(ctx, lines);
    std::vector<Rows> out;
    for (const std::string& s : term.screens()) out.emplace_back(s);
    return out;
  }
};

// One text line of the block for each line of the view; each value written lies on blanks of
// its line, inside columns 1 to 79, after the line's caption (or alone on a line kept for it).
inline void expect_captions(const store::TextBlock& block, const std::vector<ViewLine>& page, const std::string& what) {
  ASSERT_EQ(block.lines.size(), page.size()) << what;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const std::string line = text::pad(block.lines[i], 80);
    EXPECT_LE(text::rtrim(block.lines[i]).size(), 79u) << what << " line " << i;
    if (page[i].passed) continue;
    for (const review::Cell& cell : page[i].cells) {
      const int width = cell.value.is_number() ? 13 : static_cast<int>(cell.value.text().size());
      if (width == 0) continue;
      EXPECT_LE(cell.col + width - 1, 79) << what << " line " << i << " col " << cell.col;
      EXPECT_TRUE(testing_accounts::blank(line, cell.col, std::min(79, cell.col + width - 1)))
          << what << " line " << i << " col " << cell.col << ": over the caption: " << text::utf8(line);
      if (!testing_accounts::blank(line, 1, 79)) {
        EXPECT_FALSE(cell.col > 1 && testing_accounts::blank(line, 1, cell.col - 1))
            << what << " line " << i << " col " << cell.col << ": before its caption: " << text::utf8(line);
      }
    }
  }
}

}  // namespace testing_accounts_views
