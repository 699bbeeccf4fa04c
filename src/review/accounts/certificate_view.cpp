// The certificate of the meeting that approved the accounts, over block "CJ": which text lines
// a certificate writes depends on its model (the kind of meeting, and whether the accounts
// were audited) and, for its last lines, on how it is presented; the table below says it line
// by line, in the block's order.

#include <functional>
#include <string>
#include <vector>

#include "core/cp850.h"
#include "core/money.h"
#include "entry/accounts_texts.h"
#include "review/accounts/views.h"
#include "output/return/record_text.h"
#include "review/internet.h"
#include "store/codes.h"

namespace review::accounts {

using output::ret::Company;
using output::ret::positions;
using review::Cell;

namespace {

// What a certificate's lines are made of.
struct Facts {
  const Company& c;
  entry::Certificate cert;
  int model = 0;  // 1 to 8; 0 before one is chosen
  std::vector<std::string> names, roles;
};

// The models that write a line: bit m for model m.
using Models = unsigned;
constexpr Models models(std::initializer_list<int> ms) {
  Models out = 0;
  for (int m : ms) out |= 1u << m;
  return out;
}
constexpr Models kEvery = models({1, 2, 3, 4, 5, 6, 7, 8});
constexpr Models kUniversal = models({1, 2});         // a universal meeting
constexpr Models kAnonima = models({3, 4});           // a public company's convened meeting
constexpr Models kLimitada = models({5, 6});          // a private company's convened meeting
constexpr Models kConvened = kAnonima | kLimitada;
constexpr Models kMeeting = kUniversal | kConvened;   // a meeting, not a sole shareholder
constexpr Models kSole = models({7, 8});              // the decisions of a sole shareholder
constexpr Models kAudited = models({2, 4, 6, 8});

using Cells = std::vector<Cell>;

Cell text_cell(int col, std::string_view t) { return Cell{col, value::Value(std::string(text::rtrim(t)))}; }
std::string date_text(const value::Date& d) { return d.empty() ? std::string() : d.dmy(); }
std::string three(double x) { return money::str(x, 3); }

// Where the signatories' names go: after "Don" on one line, then the whole next line.
constexpr int kNamesCol = 5;
constexpr std::size_t kFirstNames = 79 - kNamesCol + 1, kMoreNames = 79;
constexpr std::string_view kAndDon = " y don ";

// The names joined by "y don ", cut into the two lines they take: the first ends with the
// last "y don" that fits, the second goes on with the name after it.
std::pair<std::string, std::string> name_lines(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& n : names) all += (all.empty() ? "" : std::string(kAndDon)) + n;
  if (all.size() <= kFirstNames) return {all, ""};
  const std::size_t joint = all.rfind(kAndDon, kFirstNames - (kAndDon.size() - 1));
  if (joint == std::string::npos) return {all.substr(0, kFirstNames), all.substr(kFirstNames, kMoreNames)};
  const std::size_t cut = joint + kAndDon.size() - 1;  // after "y don"
  return {all.substr(0, cut), all.substr(cut + 1, kMoreNames)};
}

// Joined by " y ".
std::string and_joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " y ") + p;
  return out;
}

// A line of block "CJ": the models that write it, the presentation it belongs to (0: every
// presentation) and its values.
struct CertificateLine {
  Models models;
  char presentation;
  std::function<Cells(const Facts&)> cells;
};

Cells none(const Facts&) { return {}; }

// Block "CJ", line by line.
const std::vector<CertificateLine>& certificate_table() {
  static const std::vector<CertificateLine> table = {
      {kEvery, 0, none},  // the title
      {kEvery, 0, none},
      {kEvery, 0, [](const Facts& f) { return Cells{text_cell(kNamesCol, name_lines(f.names).first)}; }},
      {kEvery, 0, [](const Facts& f) { return Cells{text_cell(1, name_lines(f.names).second)}; }},
      {kEvery, 0, [](const Facts& f) { return Cells{text_cell(15, and_joined(f.roles).substr(0, 65))}; }},
      {kEvery, 0,
       [](const Facts& f) {
         return Cells{text_cell(16, std::string(text::trim(f.c.field("NOMBRE"))) + " N.I.F. " +
                                        std::string(text::trim(f.c.field("NIF"))))};
       }},
      {kEvery, 0, [](const Facts& f) { return Cells{text_cell(10, f.names.size() > 1 ? "N:" : ":")}; }},
      {kEvery, 0, none},
      // The meeting: when and where, and how it was held.
      {kUniversal, 0, [](const Facts& f) { return Cells{text_cell(72, date_text(f.cert.meeting))}; }},
      {kAnonima, 0, [](const Facts& f) { return Cells{text_cell(65, date_text(f.cert.meeting))}; }},
      {kLimitada, 0, [](const Facts& f) { return Cells{text_cell(60, date_text(f.cert.meeting))}; }},
      {kSole, 0, [](const Facts& f) { return Cells{text_cell(69, date_text(f.cert.meeting))}; }},
      // A place left blank is a line to be filled in by hand, never "en ,".
      {kEvery, 0,
       [](const Facts& f) {
         const std::string place(text::trim(f.cert.place));
         return Cells{text_cell(4, (place.empty() ? std::string(20, '.') : place) + ",")};
       }},
      {kUniversal, 0, none},
      {kUniversal, 0, none},
      {kAnonima, 0, [](const Facts& f) { return Cells{text_cell(53, f.cert.newspaper)}; }},
      {kAnonima, 0,
       [](const Facts& f) {
         return Cells{text_cell(10, date_text(f.cert.newspaper_date)), text_cell(47, date_text(f.cert.gazette_date))};
       }},
      {kLimitada, 0, [](const Facts& f) { return Cells{text_cell(20, f.cert.extra[0])}; }},
      {kConvened, 0,
       [](const Facts& f) {
         const char* call = f.model >= 5 ? "única" : f.cert.call == "2" ? "segunda" : "primera";
         return Cells{text_cell(4, text::cp850(call) + " convocatoria,")};
       }},
      {kConvened, 0,
       [](const Facts& f) { return Cells{text_cell(22, three(f.cert.present)), text_cell(58, three(f.cert.present_pct))}; }},
      {kConvened, 0,
       [](const Facts& f) {
         return Cells{text_cell(6, three(f.cert.represented)), text_cell(46, three(f.cert.represented_pct))};
       }},
      {kConvened, 0, [](const Facts& f) { return Cells{text_cell(13, three(f.cert.approved_pct))}; }},
      {kMeeting, 0, none},  // "siguientes acuerdos:"
      {kSole, 0, none},     // "adoptó las siguientes decisiones:"
      {kEvery, 0, none},
      // The agreements: the accounts of the year, the auditors' report, the result, the minutes.
      {kEvery, 0, [](const Facts& f) { return Cells{text_cell(70, date_text(f.c.perfin))}; }},
      {kEvery, 0, none},
      {kEvery, 0,
       [](const Facts& f) {
         return Cells{text_cell(43, f.c.has_text("IG") ? text::cp850(", así como el informe de gestión.") : ".")};
       }},
      {kAudited, 0,
       [](const Facts& f) { return Cells{text_cell(68, three(f.cert.first_sheet)), text_cell(77, three(f.cert.last_sheet))}; }},
      {kEvery, 0, none},
      {kEvery, 0, [](const Facts& f) { return Cells{text_cell(11, f.cert.application[0])}; }},
      {kEvery, 0, [](const Facts& f) { return Cells{text_cell(11, f.cert.application[1])}; }},
      {kAnonima, 0, none},
      {kAnonima, 0, [](const Facts& f) { return Cells{text_cell(11, f.cert.extra[0])}; }},
      {kAnonima, 0, [](const Facts& f) { return Cells{text_cell(11, f.cert.extra[1])}; }},
      {kEvery, 0, none},
      // Signed: the date, the company's municipality and the date of the certificate.
      {kEvery, 0, [](const Facts& f) { return Cells{text_cell(71, date_text(f.cert.signed_on))}; }},
      {kEvery, 0,
       [](const Facts& f) {
         const std::string place(text::trim(f.c.field("MUNIC")));
         return Cells{text_cell(4, (place.empty() ? std::string(20, '.') : place) + ",")};
       }},
      {kEvery, 0, [](const Facts& f) { return Cells{text_cell(3, date_text(f.cert.signed_on))}; }},
      {kEvery, 0, none},
      // How it is presented: on paper, signed by hand; in the digital deposit on a medium; sent
      // to the registry over the internet.
      {kEvery, '0', none}, {kEvery, '0', none}, {kEvery, '0', none},
      {kEvery, '1', none}, {kEvery, '1', none}, {kEvery, '1', none},
      {kEvery, '2', none}, {kEvery, '2', none}, {kEvery, '2', none},
  };
  return table;
}

Facts facts(const Company& c) {
  const std::vector<std::string>& ce = c.records("CE");
  Facts f{c, entry::read_certificate(c.records("CJ"), c.has_text("CJ"), ce.empty() ? std::string() : ce[0],
                                     c.has_text("CE"), c.field("MUNIC"), c.perfin),
          0, {}, {}};
  if (f.cert.model[0] >= '1' && f.cert.model[0] <= '8') f.model = f.cert.model[0] - '0';
  // The signatories: the administrators who sign the certificate (position 49 of the data line).
  const std::vector<std::string>& r = c.records("I4");
  for (std::size_t i = 0; i < r.size(); i += 2) {
    if (positions(r[i], 49, 49) != "+") continue;
    f.names.emplace_back(text::trim(positions(r[i], 11, 45)));
    f.roles.emplace_back(text::rtrim(store::role_text(positions(r[i], 47, 47)[0])));
  }
  return f;
}

}  // namespace

std::vector<ViewLine> certificate_lines(const Company& c, char presentation) {
  if (presentation != '1' && presentation != '2') presentation = '0';
  const Facts f = facts(c);
  std::vector<ViewLine> out;
  for (const CertificateLine& line : certificate_table()) {
    const bool written = (line.models & (1u << f.model)) != 0 || (f.model == 0 && line.models == kEvery);
    if (!written || (line.presentation != 0 && line.presentation != presentation)) {
      out.push_back({{}, true});
      continue;
    }
    out.push_back({line.cells(f), false});
  }
  return out;
}

void VISCUC(shell::Context& ctx, review::Lines& lines, char presentation) {
  write_lines(ctx, lines, "CJ", certificate_lines(review::read_company(ctx, lines), presentation));
}

}  // namespace review::accounts
