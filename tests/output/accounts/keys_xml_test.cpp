// The registry's key figures of the accounts and the accounts XML: the text rule, the amounts,
// the keys of the hostile test company worked out by hand, the file compared byte for byte
// with tests/output/accounts/golden/DEPOSITO.XML, and the file read by an XML parser.
//
// DORVANE_WRITE_GOLDEN=1 writes the golden file anew instead of comparing; it must then be
// checked again as tests/output/accounts/golden/README.md says.

#include "output/accounts/keys.h"
#include "output/accounts/xml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/cp850.h"
#include "output/accounts/hostile_company.h"

namespace {

namespace fs = std::filesystem;
using namespace output::accounts;

TEST(XmlTextRule, KeepsAsciiFoldsSpanishLettersBlanksTheRestEscapesMarkup) {
  const struct {
    std::string in;  // UTF-8, converted to code page 850
    std::string out;
  } cases[] = {
      {"PEÑA & GARCIA, S.L.", "PENA &amp; GARCIA, S.L."},
      {"a<b>c", "a&lt;b&gt;c"},
      {"áéíóúñÑçÇ", "aeiounNcC"},
      // The capitals with an accent or a diaeresis lose it as the small vowels do.
      {"ÁÉÍÓÚÜÀÈÌÒÙ", "AEIOUUAEIOU"},
      {"GARCÍA PÉREZ, JOSÉ; CÁCERES", "GARCIA PEREZ, JOSE; CACERES"},
      {"üàèìòù", "uaeiou"},
      // ^ ` { | } ~ and what the rule does not fold are blanks.
      {"x^`{|}~y", "x      y"},
      {"ºª─z", "   z"},
      // Quotes, apostrophes, digits and the e-mail signs stay.
      {"\"Q\" 'A' 09 @.-_+", "\"Q\" 'A' 09 @.-_+"},
      // Trailing blanks go before the rule, leading ones stay.
      {"  LEAD   ", "  LEAD"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(F_ALFAXML(text::cp850(c.in)), c.out) << c.in;
  // Control bytes and DEL are blanks.
  EXPECT_EQ(F_ALFAXML(std::string("A\x01\x07\x1f\x7f" "B")), "A    B");
}

TEST(XmlAmounts, TwoDecimalsPointMinusNothingElse) {
  const std::pair<double, const char*> cases[] = {
      {1234.5, "1234.50"}, {-1200.5, "-1200.50"}, {0.015, "0.02"}, {-0.005, "-0.01"},
      {99999999.99, "99999999.99"}, {12000, "12000.00"}, {2.675, "2.68"}};
  for (auto [x, s] : cases) EXPECT_EQ(xml_amount(x), s) << x;
}

// The keys of one block as code -> amount.
std::map<int, double> by_code(const std::vector<KeyAmount>& keys) {
  std::map<int, double> m;
  for (const KeyAmount& k : keys) m[k.code] = k.amount;
  return m;
}

TEST(AccountKeys, BalanceSheetSumsOfTheHostileCompany) {
  const auto c = testing_accounts_output::hostile_company();
  const auto keys = balance_keys(c.ws.A_ACTI1, c.ws.A_PASI1);
  ASSERT_EQ(keys.size(), 63u);
  EXPECT_EQ(keys.front().code, 11000);
  EXPECT_EQ(keys.back().code, 30000);
  const auto b = by_code(keys);
  // Non-current: 1,000.00 + 234.56 + 5,000.00; current: 700.25 + 100.00 + 50.00 + 3,000.10.
  EXPECT_DOUBLE_EQ(b.at(11000), 6234.56);
  EXPECT_DOUBLE_EQ(b.at(11100), 1234.56);
  EXPECT_DOUBLE_EQ(b.at(12000), 3850.35);
  EXPECT_DOUBLE_EQ(b.at(12300), 150.00);
  EXPECT_DOUBLE_EQ(b.at(12380), 150.00);
  EXPECT_DOUBLE_EQ(b.at(12381), 100.00);
  EXPECT_DOUBLE_EQ(b.at(10000), 10084.91);
  // Equity: 3,000.00 - 500.00 + 100.00 + 200.00 - 1,200.50 + 50.00 (slot 33).
  EXPECT_DOUBLE_EQ(b.at(20000), 1649.50);
  EXPECT_DOUBLE_EQ(b.at(21000), 1649.50);
  EXPECT_DOUBLE_EQ(b.at(21100), 2500.00);
  EXPECT_DOUBLE_EQ(b.at(21120), -500.00);
  EXPECT_DOUBLE_EQ(b.at(21300), 350.00);
  EXPECT_DOUBLE_EQ(b.at(21350), 100.00);
  EXPECT_DOUBLE_EQ(b.at(21360), 250.00);
  EXPECT_DOUBLE_EQ(b.at(21700), -1200.50);
  EXPECT_DOUBLE_EQ(b.at(31000), 1000.00);
  EXPECT_DOUBLE_EQ(b.at(31200), 1000.00);
  // Current liabilities: 300.00 + 1,000.11; the whole side 1,649.50 + 1,000.00 + 1,300.11.
  EXPECT_DOUBLE_EQ(b.at(32000), 1300.11);
  EXPECT_DOUBLE_EQ(b.at(32300), 300.00);
  EXPECT_DOUBLE_EQ(b.at(32500), 1000.11);
  EXPECT_DOUBLE_EQ(b.at(32580), 1000.11);
  EXPECT_DOUBLE_EQ(b.at(30000), 3949.61);
}

TEST(AccountKeys, ProfitAndLossAndDistributionOfTheHostileCompany) {
  const auto c = testing_accounts_output::hostile_company();
  const auto r = by_code(result_keys(c.ws.A_RESU1));
  ASSERT_EQ(r.size(), 28u);
  EXPECT_DOUBLE_EQ(r.at(40400), -3500.25);  // -3,000.00 - 500.25
  EXPECT_DOUBLE_EQ(r.at(40600), -6000.00);
  // Operating result 12,000.00 - 3,500.25 - 6,000.00 - 800.00.
  EXPECT_DOUBLE_EQ(r.at(49100), 1699.75);
  EXPECT_DOUBLE_EQ(r.at(41400), 15.00);  // 10.00 + the grant 5.00
  EXPECT_DOUBLE_EQ(r.at(41430), 5.00);
  EXPECT_DOUBLE_EQ(r.at(41490), 10.00);
  EXPECT_DOUBLE_EQ(r.at(49200), -5.00);  // 15.00 - 20.00
  EXPECT_DOUBLE_EQ(r.at(49300), 1694.75);
  EXPECT_DOUBLE_EQ(r.at(41900), -400.00);
  EXPECT_DOUBLE_EQ(r.at(49500), 1294.75);

  const auto d = by_code(distribution_keys(c.ws.A_DIST1));
  EXPECT_DOUBLE_EQ(d.at(91003), -50.00);    // kept here, left out of the XML
  EXPECT_DOUBLE_EQ(d.at(91004), 1150.00);   // 1,000.00 + 200.00 - 50.00
  EXPECT_DOUBLE_EQ(d.at(91007), 120.00);    // 100.00 + 20.00
  EXPECT_DOUBLE_EQ(d.at(91008), 880.00);    // slots 6, 7, 9, 10
  EXPECT_DOUBLE_EQ(d.at(91012), 1000.00);   // slots 4 to 12
}

fs::path golden(const std::string& name) {
  const char* root = std::getenv("DORVANE_SOURCE");
  const fs::path dir = root ? fs::path(root) : fs::path(__FILE__).parent_path() / ".." / ".." / "..";
  return dir / "tests" / "output" / "accounts" / "golden" / name;
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string hostile_xml() {
  return CUEN_XML(testing_accounts_output::hostile_company(), testing_accounts_output::hostile_presenter());
}

TEST(AccountsXml, HostileCompanyByteForByte) {
  const std::string xml = hostile_xml();
  if (std::getenv("DORVANE_WRITE_GOLDEN")) {
    write(golden("DEPOSITO.XML"), xml);
    GTEST_SKIP() << "golden file written";
  }
  EXPECT_EQ(xml, read(golden("DEPOSITO.XML")));
}

TEST(AccountsXml, PlainAsciiAndReadByAnXmlParser) {
  const std::string xml = hostile_xml();
  for (unsigned char b : xml) ASSERT_TRUE(b == '\r' || b == '\n' || (b >= 32 && b < 127)) << int(b);
  EXPECT_EQ(xml.find("\r\n", xml.size() - 2), std::string::npos) << "no line end after the last line";
  const fs::path file = fs::path(testing::TempDir()) / "deposito_parser_test.xml";
  write(file, xml);
  EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "'").c_str()), 0);
  fs::remove(file);
}

TEST(AccountsXml, HeaderLinesAndTheCutOfTheDescription) {
  auto c = testing_accounts_output::hostile_company();
  const auto p = testing_accounts_output::hostile_presenter();
  // "&" as the 20th character: cut after it, then written as an entity whole.
  c.fields["NOMBRE"] = "ABCDEFGHIJKLMNOPQRS&TUVWXYZ";
  std::string xml = CUEN_XML(c, p);
  EXPECT_NE(xml.find("\r\n<Descripcion>ABCDEFGHIJKLMNOPQRS&amp;</Descripcion>\r\n"), std::string::npos);
  EXPECT_NE(xml.find("\r\n<RazonSocial>ABCDEFGHIJKLMNOPQRS&amp;TUVWXYZ</RazonSocial>\r\n"), std::string::npos);
  // "&" as the 21st: cut before it.
  c.fields["NOMBRE"] = "ABCDEFGHIJKLMNOPQRST&UVWXYZ";
  xml = CUEN_XML(c, p);
  EXPECT_NE(xml.find("\r\n<Descripcion>ABCDEFGHIJKLMNOPQRST</Descripcion>\r\n"), std::string::npos);
}

TEST(AccountsXml, KeysLeftOutWithoutTheirData) {
  auto c = testing_accounts_output::hostile_company();
  // No activity, characteristics or administrators; a period from 1 July 2022 to 30 June 2023.
  c.texts.erase("I2");
  c.texts.erase("I3");
  c.texts.erase("I4");
  c.perini = value::Date::from_ymd(2022, 7, 1);
  c.perfin = value::Date::from_ymd(2023, 6, 30);
  const std::string xml = CUEN_XML(c, output::accounts::Presenter{});
  for (const char* code : {">2010<", ">4001<", ">4010<", ">1903<", ">4211<", ">8091001<", ">110219<", ">110139<",
                           ">8081201<"})
    EXPECT_EQ(xml.find(code), std::string::npos) << code;
  EXPECT_NE(xml.find(F_XMLCOD(1102, "01.07.2022")), std::string::npos);
  EXPECT_NE(xml.find(F_XMLCOD(11013, "30")), std::string::npos);
  EXPECT_NE(xml.find(F_XMLCOD(8081997, "B28300623")), std::string::npos);
  // The e-mail is there, empty, 50 blanks.
  EXPECT_NE(xml.find(F_XMLCOD(8081209, std::string(50, ' '))), std::string::npos);
}

}  // namespace
