#include "output/return/internet_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "core/cp850.h"
#include "core/money.h"
#include "core/taxid.h"
#include "output/return/design.h"
#include "output/return/tax_pages.h"
#include "store/xbase/files.h"

#ifndef DORVANE_DEVELOPER_NIF
#define DORVANE_DEVELOPER_NIF "A48150627"
#endif
#ifndef DORVANE_PROGRAM_VERSION
#define DORVANE_PROGRAM_VERSION "2.00"
#endif

namespace output::ret {

using xbase::Status;

std::string_view developer_nif() { return DORVANE_DEVELOPER_NIF; }
std::string_view program_version() { return DORVANE_PROGRAM_VERSION; }

namespace {

constexpr std::string_view kFormOpen = "<T200020220A0000>";
constexpr std::string_view kFormClose = "</T200020220A0000>";

bool flag(const Company& c, int k) { return c.ws.M_REGDEDU[k - 1] == "+"; }
bool always(const Company&) { return true; }

std::vector<Page> page_table() {
  auto when = [](int k) { return [k](const Company& c) { return flag(c, k); }; };
  std::vector<Page> p = {
      {"1 ", "01000", kPage1Length, always, IMPSO1},
      {"2 ", "02000", kPage2Length, always, IMPSO2},
      {"2A", "02B00", kPage2ALength, always, IMPSO2A},
      {"3 ", "03000", kPage3Length, always, IMPSO3},
      {"4 ", "04000", kPage4Length, always, IMPSO4},
      {"5 ", "05000", kPage5Length, always, IMPSO5},
      {"6 ", "06000", kPage6Length, always, IMPSO6},
      {"7 ", "07000", kPage7Length, always, IMPSO7},
      {"8 ", "08000", kPage8Length, always, IMPSO8},
      {"10", "10000", kPage10Length, always, IMPSO10},
      {"11", "11000", kPage11Length, always, IMPSO11},
      {"12", "12000", kPage12Length, always, IMPSO12},
      {"13", "13000", kPage13Length, always, IMPSO13},
      {"14", "14000", kPage14Length, always, IMPSO14},
      {"4B", "14B00", kPage4BLength, always, IMPSO4B},
      {"15", "15000", kPage15Length, when(1), IMPSO15},
      {"5B", "15B00", kPage5BLength, when(2), IMPSO5B},
      {"16", "16000", kPage16Length, when(3), IMPSO16},
      {"6B", "16B00", kPage6BLength, when(4), IMPSO6B},
      {"17", "17000", kPage17Length, when(5), IMPSO17},
      {"18", "18000", kPage18Length, when(6), IMPSO18},
      {"8B", "18B00", kPage8BLength, when(7), IMPSO8B},
      {"8C", "18C00", kPage8CLength, when(8), IMPSO8C},
      {"19", "19000", kPage19Length, when(9), IMPSO19},
      {"20", "20000", kPage20Length, always, IMPSO20},
      {"2B", "20B00", kPage2BLength, [](const Company& c) { return c.ws.M_REGDEDUB == "+"; }, IMPSO2B},
      {"2D", "20D00", kPage2DLength, always, IMPSO2D},
      {"21", "21000", kPage21Length, [](const Company& c) { return c.ws.M_REGGRUPO == "+"; }, IMPSO21},
      {"22", "22000", kPage22Length, [](const Company& c) { return c.ws.M_REGTRIBU == "4" || c.ws.M_RESERCAN == "+"; }, IMPSO22},
      {"23", "23000", kPage23Length, [](const Company& c) { return c.ws.M_REGFUSIO == "+"; }, IMPSO23},
      {"24", "24000", kPage24Length, [](const Company& c) { return c.ws.M_REGTRIBU == "3"; }, IMPSO24},
      {"26", "26000", kPage26Length, [](const Company& c) { return c.ws.M_REGCONJU == "+"; }, IMPSO26},
      {"62", "26B00", kPage62Length, always, IMPSO62},
      {"63", "26C00", kPage63Length, always, IMPSO63},
      {"64", "26D00", kPage64Length, always, IMPSO64},
      {"65", "26E00", kPage65Length, always, IMPSO65},
      {"66", "26F00", kPage66Length, always, IMPSO66},
      {"D ", "DID00", kPageDLength, always, IMPSOD},
  };
  return p;
}

}  // namespace

const std::vector<Page>& pages() {
  static const std::vector<Page> table = page_table();
  return table;
}

const Page* find_page(std::string_view code, const std::vector<Page>& table) {
  for (const Page& p : table)
    if (p.code == code) return &p;
  return nullptr;
}

std::string file_name(int company) {
  char name[16];
  std::snprintf(name, sizeof name, "20022%03d.SOC", company);
  return name;
}

std::string page_record(const Page& page, int sheet, std::string_view body) {
  std::string r;
  r.reserve(body.size() + 230);
  r.append("<T200").append(page.tag).append(">");
  r += sheet == 1 ? ' ' : 'C';
  r += body;
  r.append(page.code == "14" ? 166 : 200, ' ');
  r.append("</T200").append(page.tag).append(">");
  return r;
}

Status for_each_record(const Company& company, std::string_view list, const std::vector<Page>& table,
                       const std::function<Status(std::string_view record)>& take) {
  // The failures are the program's own, told in its words (code page 850).
  auto fail = [](const std::string& utf8) { return Status::fail(text::cp850(utf8)); };
  for (std::size_t i = 0; i + 2 <= list.size(); i += 2) {
    const std::string_view code = list.substr(i, 2);
    const std::string name(text::trim(code));
    const Page* page = find_page(code, table);
    if (!page) return fail("la lista de páginas nombra una página desconocida \"" + std::string(code) + "\"");
    if (!page->applies(company)) continue;
    if (!page->generate || page->body_length == kNotBuilt)
      return fail("la página " + name + " todavía no se puede escribir");
    Sheets sheets;
    for (; sheets.current <= sheets.count; ++sheets.current) {
      FieldWriter w;
      w.reserve(static_cast<std::size_t>(page->body_length));
      w.start_page(code);
      page->generate(company, sheets, w);
      if (!w.refused().empty()) return Status::fail(text::cp850("un valor no cabe en su campo: ") + w.refused());
      if (static_cast<int>(w.col()) != page->body_length)
        return fail("la página " + name + " escribe " + std::to_string(w.col()) + " caracteres y su diseño tiene " +
                    std::to_string(page->body_length));
      if (Status s = take(page_record(*page, sheets.current, w.bytes())); !s) return s;
    }
  }
  return {};
}

xbase::Result<std::string> F_CREAFICH(const Company& company, std::string_view list,
                                      const std::vector<Page>& table, bool check_design) {
  auto fail = [](const std::string& utf8) { return Status::fail(text::cp850(utf8)); };
  if (!taxid::valid(developer_nif()))
    return fail("el NIF del desarrollador del programa (" + std::string(developer_nif()) + ") no es válido");
  if (return_kind(company) == ' ')
    return fail("DEVOLUCIÓN SIN CUENTA BANCARIA: FALTA LA CUENTA PARA LA DEVOLUCIÓN (OPCIÓN 7, DATOS DEL PAGO)");

  std::string file;
  file.reserve(64 * 1024);
  file += kFormOpen;
  // The auxiliary block: 70 blanks, the program's version, 4 blanks, the developer's tax
  // number, 213 blanks.
  file += "<AUX>";
  file.append(70, ' ');
  file += text::pad(program_version(), 4);
  file.append(4, ' ');
  file += text::pad(developer_nif(), 9);
  file.append(213, ' ');
  file += "</AUX>";
  const Status built = for_each_record(company, list, table, [&](std::string_view record) -> Status {
    // Every page record is checked field by field against the agency's design before
    // anything is written: a fault is the program's, and no file goes out with it.
    if (check_design)
      if (const auto fault = check_page_record(record)) return Status::fail(fault->message());
    file += record;
    return {};
  });
  if (!built) return built;
  file += kFormClose;
  return file;
}

// The engine's writer: a temporary file of this writer's own beside the target, created
// exclusively and never through a link, synced, then renamed over the target (a link planted
// there is replaced, never followed); the temporary file is removed when anything fails.
Status write_whole(const std::string& path, const std::string& bytes) {
  return xbase::write_whole_file(path, bytes, true, true);
}

}  // namespace output::ret
