// The identification pages of the return: "1 " the company and its regime.

#include "core/cp850.h"
#include "core/money.h"
#include "output/return/pages.h"
#include "output/return/record_text.h"
#include "tax/adjustments.h"

namespace output::ret {

namespace {

// The register's telephone as nine digits; empty when it holds none.
std::string phone(const Company& c) {
  const double n = numeric(c.field("TELEFONO"));
  if (n <= 0 || n > 999999999) return {};
  std::string s = std::to_string(static_cast<long long>(n));
  return std::string(9 - s.size(), '0') + s;
}

// Position `p` of the characteristics record "I3" is `mark`; false without the record.
bool i3(const Company& c, int p, char mark = '+') { return c.text("I3", p, p)[0] == mark; }

// The first entry of "I4" (two records each: data line and free line) whose data line has
// "+" at position `p`; nullptr when none.
const std::string* first_signing(const Company& c, int p) {
  const std::vector<std::string>& r = c.records("I4");
  for (std::size_t i = 0; i < r.size(); i += 2)
    if (r[i].size() >= static_cast<std::size_t>(p) && r[i][p - 1] == '+') return &r[i];
  return nullptr;
}

}  // namespace

bool has_account(const Company& c) { return c.has_text("BA") && !text::trim(c.text("BA", 3, 22)).empty(); }

char return_kind(const Company& c) {
  const double result = money::cents(c.value("L5", 19));
  if (result < 0) return c.text("BA", 37, 37)[0] == '+' ? 'R' : has_account(c) ? 'D' : ' ';
  if (result > 0) return c.text("BA", 36, 36)[0] != '+' && has_account(c) ? 'U' : 'I';
  return 'N';
}

void IMPSO1(const Company& c, Sheets&, FieldWriter& w) {
  const store::WorkingSet& ws = c.ws;
  w.raw(std::string(1, return_kind(c)));
  w.text(c.field("NIF"), 9);
  w.text(c.field("NOMBRE"), 80);
  w.raw("2022");
  w.raw("0A");
  w.date(c.perini);
  w.date(c.perfin);
  w.text(c.field("PERIODO"), 1);
  w.number(numeric(c.field("CNAE")), 4);
  w.raw("0");
  // The company's telephones are text in the design: blanks when unknown.
  w.text(phone(c), 9);
  w.blanks(9);
  // 13, 14: a complementary return and the number of the return it replaces.
  const bool complementary = i3(c, 8);
  w.flag(complementary);
  w.raw(complementary && c.has_text("BA") ? zero_padded(c.text("BA", 23, 35), 13) : std::string(13, '0'));
  // 15 to 28: the regime.
  const std::string& r = ws.M_REGTRIBU;
  auto sub = [&ws](const char* regime, const char* kind) { return ws.M_REGTRIBU == regime && ws.M_TIPOTRAN == kind; };
  w.flag(r == "1");
  w.flag(r == "2");
  w.raw("0");
  w.flag(r == "5");
  w.raw("0");
  w.flag(r == "6");
  w.flag(r == "7");
  w.flag(sub("3", "1"));
  w.flag(sub("3", "3"));
  w.flag(sub("3", "4"));
  w.flag(sub("4", "1"));
  w.flag(sub("4", "2"));
  w.flag(sub("4", "3"));
  w.flag(r == "9");
  // 29 to 69: the characteristics.
  w.raw("000");
  w.flag(i3(c, 11));
  w.flag(i3(c, 12));
  w.raw("0000");
  w.flag(i3(c, 47));
  w.raw("000");
  w.flag(i3(c, 4));
  w.flag(sub("3", "5"));
  w.flag(sub("3", "6"));
  w.raw("0");
  w.flag(i3(c, 3));
  // [00047] and [00049], the foral regimes: not kept; [00035] the merger regime (flag 15).
  w.raw("0");
  w.raw("0");
  w.flag(i3(c, 46));
  w.flag(i3(c, 9));
  w.raw("0");
  w.flag(i3(c, 13));
  w.flag(i3(c, 14));
  // [00038], an entity devoted to renting homes: no flag of the characteristics holds it
  // (position 15 is the first digit of the average fixed staff).
  w.raw("0");
  w.raw("00000");
  w.flag(r == "8");
  w.raw("00000");
  w.flag(i3(c, 5));
  w.flag(i3(c, 7));
  w.flag(c.has_data("L1") && money::cents(c.value("L1", 1)) <= 0);
  w.flag(i3(c, 10));
  w.flag(ws.M_REGGRUPO == "+");
  w.flag(i3(c, 48));
  w.flag(i3(c, 52));
  w.flag(i3(c, 53, '2'));
  w.flag(i3(c, 53, '1'));
  w.raw("0");
  w.raw("000");
  w.flag(i3(c, 6));
  w.flag(i3(c, 54));
  w.raw("000");
  w.raw("3");
  w.raw(c.page_list.find("1011") != std::string::npos ? "3" : "0");
  w.raw("3");
  w.raw("0000");
  {
    const tax::TurnoverBand band = tax::company_band(ws);  // the turnover of the year before
    w.flag(band == tax::TurnoverBand::Below20M);
    w.flag(band == tax::TurnoverBand::From20To60M);
    w.flag(band == tax::TurnoverBand::From60M);
  }
  w.blanks(7);
  w.blanks(9);
  w.blanks(15);
  w.blanks(59);
  // 74, 75: the average staff of the year, fixed and not fixed, with two decimals.
  w.number(numeric(c.text("I3", 15, 20)) * 100, 9);
  w.number(numeric(c.text("I3", 27, 32)) * 100, 9);
  w.blanks(21);
  // 77: the file's own reference, the logical path with its backslashes blanked.
  w.text(c.reference ? c.logical_path : std::string(), 20);
  const std::string* signer = first_signing(c, 48);
  w.text(signer ? signer->substr(10, 35) : std::string(), 50);
  w.number(numeric(c.field("TELEFONO")), 9);
  w.raw("000000000");
  w.blanks(50);
  w.blanks(13);
}

}  // namespace output::ret
