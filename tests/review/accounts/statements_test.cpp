// The balance sheet and profit and loss of the annual accounts: one caption a registry key,
// each figure on its caption's line and within the columns, the figures those of the XML, and
// the pages as the text file of the review writes them.

#include "review/accounts/statements.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/cp850.h"
#include "entry/accounts_fixture.h"
#include "output/accounts/hostile_company.h"
#include "output/accounts/keys.h"
#include "review/accounts/views.h"

namespace {

using namespace review::accounts;
using testing_accounts::Desk;

struct Statement {
  const char* key;
  const KeyLines& (*lines)();
  review::Layout (*layout)(const output::ret::Company&);
};
const Statement kStatements[] = {{"cb", balance_lines, balance_layout}, {"cp", result_lines, result_layout}};

TEST(AccountsStatements, OneLineEachKeyInTheKeysOrder) {
  const auto c = testing_accounts_output::hostile_company();
  const std::vector<KeyAmount> keys[] = {balance_keys(c.ws.A_ACTI1, c.ws.A_PASI1), result_keys(c.ws.A_RESU1)};
  for (int s = 0; s < 2; ++s) {
    std::vector<int> codes;
    for (const auto& screen : kStatements[s].lines())
      for (int code : screen)
        if (code) codes.push_back(code);
    std::vector<int> expected;
    for (const KeyAmount& k : keys[s]) expected.push_back(k.code);
    EXPECT_EQ(codes, expected) << kStatements[s].key;
  }
}

// Every figure lies on its caption's line, right of the caption, within 79 columns; the block
// has one text line a line of the view; and the captions of some keys say what the key is.
TEST(AccountsStatements, EveryCaptionLeavesTheFiguresTheirPlace) {
  Desk d;
  const auto c = testing_accounts_output::hostile_company();
  const std::map<int, std::string> says = {
      {11000, "A) ACTIVO NO CORRIENTE"}, {12370, "Accionistas"}, {10000, "TOTAL ACTIVO"},
      {21350, "capitalización"}, {21700, "Resultado del ejercicio"}, {31700, "especiales"},
      {32581, "Proveedores a largo"}, {30000, "TOTAL PATRIMONIO NETO Y PASIVO"},
      {40100, "cifra de negocios"}, {41430, "subv."}, {41490, "Otros ingresos financieros"},
      {49300, "ANTES DE IMPUESTOS"}, {41900, "Impuestos sobre beneficios"}, {49500, "D) RESULTADO DEL EJERCICIO"}};
  for (const Statement& s : kStatements) {
    const store::TextBlock& block = d.texts.block(s.key, 0);
    const review::Layout layout = s.layout(c);
    std::size_t index = 0;
    for (std::size_t b = 0; b < layout.size(); ++b)
      for (std::size_t r = 0; r < layout[b].rows.size(); ++r, ++index) {
        ASSERT_LT(index, block.lines.size()) << s.key;
        const std::string line = text::pad(block.lines[index], 80);
        EXPECT_LE(text::rtrim(line).size(), 79u) << s.key;
        const int code = s.lines()[b][r];
        if (says.count(code)) {
          EXPECT_NE(text::utf8(line).find(says.at(code)), std::string::npos) << code << ": " << text::utf8(line);
        }
        if (code) {
          EXPECT_TRUE(testing_accounts::blank(line, kCurrentColumn, 79)) << s.key << ": " << text::utf8(line);
        }
        for (const review::Cell& cell : layout[b].rows[r].cells) {
          const int width = cell.value.is_number() ? 13 : static_cast<int>(cell.value.text().size());
          EXPECT_FALSE(testing_accounts::blank(line, 1, cell.col - 1)) << s.key << " line " << index;
          EXPECT_TRUE(testing_accounts::blank(line, cell.col, cell.col + width - 1)) << s.key << " line " << index;
          EXPECT_LE(cell.col + width - 1, 79);
        }
      }
    EXPECT_EQ(index, block.lines.size()) << s.key << ": one text line a line of the view";
  }
}

// The text file's lines of a view for the company of the desk.
std::vector<std::string> text_file(Desk& d, void (*view)(shell::Context&, review::Lines&)) {
  review::Lines lines;
  lines.output = review::Output::TextFile;
  d.ctx.printer.set_memory();
  view(d.ctx, lines);
  review::flush_line(d.ctx, lines);
  std::vector<std::string> out;
  std::istringstream in(d.ctx.printer.take());
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// The line of a text file whose text begins with `caption` (the file's lines begin with a
// blank: a value at column c stands at index c of its line).
std::string line_of(const std::vector<std::string>& lines, const std::string& caption) {
  for (const std::string& l : lines)
    if (l.rfind(" " + caption, 0) == 0) return l;
  return "(no line " + caption + ")";
}

TEST(AccountsStatements, BalanceAndResultWrittenWithBothYears) {
  Desk d;
  store::WorkingSet& ws = d.ctx.ws;
  // Tangible assets 5,000.00 this year and 4,000.00 the year before; cash 1,234.56 this year.
  ws.A_ACTI1[2] = 5000.00;
  ws.A_ACTI2[2] = 4000.00;
  ws.A_ACTI1[20] = 1234.56;
  // A loss of 1,200.50 this year: the result line shows it negative.
  ws.A_PASI1[9] = -1200.50;
  ws.A_RESU1[0] = 12000.00;
  ws.A_RESU1[53] = -400.00;
  ws.A_RESU2[0] = 9000.00;

  const auto balance = text_file(d, VISCU1);
  // The heading: this year over columns 54-64, the previous one over 67-77.
  const std::string heading = line_of(balance, " ACTIVO");
  EXPECT_EQ(heading.substr(54, 11), "EJERCI.2022");
  EXPECT_EQ(heading.substr(67, 11), "EJERCI.2021");
  // Non-current assets 5,000.00 and 4,000.00 at columns 52 and 65, 13 characters each.
  const std::string assets = line_of(balance, "A) ACTIVO NO CORRIENTE");
  EXPECT_EQ(assets.substr(52, 26), "     5,000.00     4,000.00");
  // Total assets 5,000.00 + 1,234.56 = 6,234.56.
  EXPECT_EQ(line_of(balance, "TOTAL ACTIVO").substr(52, 26), "     6,234.56     4,000.00");
  EXPECT_EQ(line_of(balance, "     VII. Resultado del ejercicio").substr(52), "    -1,200.50");
  // Zero figures are not written: the intangible assets' line is its caption alone.
  EXPECT_EQ(line_of(balance, "   I. Inmovilizado intangible"), "    I. Inmovilizado intangible");

  const auto result = text_file(d, VISCU2);
  EXPECT_EQ(line_of(result, "1. Importe neto").substr(52, 26), "    12,000.00     9,000.00");
  // The result of the year: 12,000.00 - 400.00 this year, 9,000.00 the year before.
  EXPECT_EQ(line_of(result, "D) RESULTADO DEL EJERCICIO").substr(52, 26), "    11,600.00     9,000.00");
}

}  // namespace
