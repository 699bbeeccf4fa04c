#pragma once
// The texts of the annual accounts kept in CARAC: the management report ("IG", eight lines of
// 60 characters) and the certificate of the meeting that approved the accounts ("CJ", with the
// meeting date at positions 18-25 of "CE"). What the certificate's screen proposes and stores is
// worked out here, apart from the screen.
//
// "CJ" record 1: model (1), place (2-16), date signed (17-24), first and last sheet of the
// auditors' report (25-27, 28-30), newspaper (31-45), its date (46-53), the registry gazette's
// date (54-61), call (62), shareholders present and their percentage (63-65, 66-68),
// shareholders represented and their percentage (69-71, 72-74), percentage that approved
// (75-77). Numbers right-aligned, dates dd-mm-yy. Records 2 and 3: the application of the
// result; record 4 the call text (models 5 and 6), or records 4 and 5 the minutes' approval
// (models 3 and 4).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"

namespace entry {

// Width of every text line of the report and of the certificate.
inline constexpr int kAccountsLine = 60;

// The certificate's data as the screen edits it.
struct Certificate {
  std::string model = " ";  // "1" to "8", blank before one is chosen
  std::string place;        // 15 characters
  value::Date meeting;      // kept in "CE"
  value::Date signed_on;
  double first_sheet = 0, last_sheet = 0;
  std::string newspaper;  // 15 characters
  value::Date newspaper_date, gazette_date;
  std::string call = "1";
  double present = 0, present_pct = 0, represented = 0, represented_pct = 0, approved_pct = 0;
  std::array<std::string, 2> application;
  // Records 4 and 5 as stored: the call text (models 5 and 6) is the first, the minutes' lines
  // (models 3 and 4) are both.
  std::array<std::string, 2> extra;
};

// The date both the meeting and the certificate take when nothing is stored: six months after
// the end of the tax period, the law's deadline for the meeting that approves the accounts
// (the last day of that month when the period ends on a month's last day; 30-06-23 when no
// period is known).
value::Date default_meeting_date(value::Date period_end = {});

// The certificate from the stored records: `cj` the first five records of "CJ" (blank when
// missing), `ce` record 1 of "CE"; `municipality` the company's, whose first 15 characters
// are the default place.
Certificate read_certificate(const std::vector<std::string>& cj, bool cj_exists, const std::string& ce,
                             bool ce_exists, std::string_view municipality, value::Date period_end = {});

// Record 1 of "CJ", 77 positions.
std::string certificate_record(const Certificate& c);
// The records of "CJ" to store for the certificate's model: record 1, the two application
// lines, then the call text (models 5 and 6) or the two minutes' lines (models 3 and 4).
std::vector<std::string> certificate_records(const Certificate& c);
// Record 1 of "CE": the meeting date at positions 18-25, the rest of `stored` kept (blank when
// the section is new).
std::string meeting_record(const std::string& stored, value::Date meeting);

// The program's own application texts.
inline constexpr std::string_view kLossText = "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE ";
inline constexpr std::string_view kLossSecond = "SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.";
inline constexpr std::string_view kZeroText = "NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR.";
inline constexpr std::string_view kProfitText = "LOS BENEFICIOS DEL EJERCICIO POR IMPORTE DE ";
inline constexpr std::string_view kProfitSecond = "SE APLICAN SEGUN LOS TERMINOS DEL MODELO IDP2.";
inline constexpr std::string_view kMemoriaText = "EL RESULTADO SE APLICA SEGUN LOS TERMINOS DE LA MEMORIA.";

// The two application lines proposed for the year's `result` (rounded to cents), each 60
// characters, given the two stored ones:
// - a loss: the loss text with the loss without sign, and the compensation line;
// - zero: the zero text and a blank line;
// - a profit: when the stored first line is blank or one of the program's loss, zero or profit
//   texts, the profit text with the current amount and the profit's second line (a second line
//   the user wrote is kept); any other first line (the memoria text, the user's own) stays,
//   with its second line.
std::array<std::string, 2> application_lines(double result, std::string_view first, std::string_view second);

// The form line naming a model "1" to "8" (UTF-8), and its line in the table of models.
const char* model_form_line(int model);
const char* model_table_line(int model);

}  // namespace entry
