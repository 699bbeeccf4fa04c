#include "review/internet.h"

#include <filesystem>

#include "review/check_view.h"
#include "review/lines.h"

#include "core/cp850.h"
#include "entry/entry.h"
#include "entry/identification.h"
#include "output/return/checks.h"
#include "output/return/company.h"
#include "output/return/internet_file.h"
#include "shell/kit.h"

namespace review {

output::ret::Company read_company(shell::Context& ctx) {
  for (;;) {
    try {
      return output::ret::load_company(ctx.db, entry::register_record(ctx), ctx.ws);
    } catch (const store::ReadFailed& failed) {
      shell::retry_or_quit(ctx, "NO SE PUEDE LEER LA EMPRESA EN", "", failed.status);
    }
  }
}

const output::ret::Company& read_company(shell::Context& ctx, Lines& lines) {
  if (!lines.company) {
    lines.company = read_company(ctx);
    // The page views show the register's delegation and administration too.
    xbase::Table& empre = *ctx.db.alias("EMPRE");
    for (const char* name : {"DELEG", "ADMIN", "CODIGADM"}) lines.company->fields[name] = empre.get(name).text();
  }
  return *lines.company;
}

std::string internet_folder(const shell::Context& ctx) { return ctx.drive_root + "/AEAT/200"; }

std::string logical_path(int company) { return "\\AEAT\\200\\" + output::ret::file_name(company); }

namespace {

void explanation(shell::Context& ctx, bool equity) {
  ctx.con.restore(ctx.MPANTAMENU);
  entry::company_line(ctx);
  shell::F_CENTRA(ctx, 3, 1, 78,
                  equity ? " 1.7.E.- PREPARAR FICHERO INTERNET : I. SOCIEDADES+EC "
                         : " 1.7.P.- PREPARAR FICHERO INTERNET : I. SOCIEDADES ");
  const std::string name = output::ret::file_name(entry::company(ctx));
  const char* lines[] = {
      "Con esta opción se prepara el fichero para Internet",
      "del Impuesto de Sociedades que se guardará en la",
      "carpeta \\Aeat\\200 del disco origen del programa",
      nullptr,
      "",
      "Para todas las entidades sujetas al Impuesto sobre",
      "Sociedades, es obligatoria la presentación por",
      "Internet mediante el fichero generado con la opción",
      "del programa \"P \" o la opción \"E \" si desea incluir",
      "el Estado de Cambios en el Patrimonio Neto.",
  };
  int row = 6;
  for (const char* l : lines) {
    const std::string shown = l ? std::string(l) : "con el nombre : " + name.substr(0, 8) + ".SOC.";
    ctx.con.say(row++, 10, text::cp850(shown));
  }
}

// Builds the file and writes it; false when it was not written (the user was told why).
bool prepare(shell::Context& ctx, std::string_view list, const std::vector<output::ret::Page>& table) {
  const std::string logical = logical_path(entry::company(ctx));
  shell::clear_message(ctx);
  ctx.con.say(23, 4, "PREPARANDO -> " + logical);
  output::ret::Company company = read_company(ctx);
  company.today = ctx.MFECHA;
  company.page_list = std::string(list);
  company.reference = ctx.mem.text("MMEMREFER") == "+";
  company.logical_path = logical;
  // The field check against the agency's design is of the program's own pages; a table of
  // other pages (a test's) is built as it stands.
  const bool design = &table == &output::ret::pages();
  // The return is checked first: an error writes nothing, a warning is the user's to accept.
  if (design && !findings_allow(ctx, output::ret::check_company(company), "EL FICHERO")) {
    shell::clear_message(ctx);
    return false;
  }
  const xbase::Result<std::string> file = output::ret::F_CREAFICH(company, list, table, design);
  if (!file) {
    // A page the program cannot write as the agency's design says, or a return that cannot be
    // filed as it stands: nothing is written, and the message says which page, box and value.
    shell::failure_window(ctx, text::cp850("NO SE PUEDE PREPARAR EL FICHERO"), "", file.error(),
                          text::cp850("[ ] Pulse [Intro] para seguir"), " ");
    shell::clear_message(ctx);
    return false;
  }
  const std::string folder = internet_folder(ctx);
  const std::string path = folder + "/" + output::ret::file_name(entry::company(ctx));
  for (;;) {
    std::error_code missing;
    if (!std::filesystem::is_directory(folder, missing)) {
      // The filing program reads the file from \AEAT\200 of the drive: the user is told
      // which folder to create, and where.
      if (shell::failure_window(ctx, text::cp850("NO EXISTE LA CARPETA \\AEAT\\200 EN LA RAÍZ DE LA UNIDAD:"), folder,
                                text::cp850("Cree la carpeta AEAT y dentro de ella la carpeta 200, y reintente."),
                                text::cp850("¿ REINTENTAR ?  [ ]  [+] Sí / [-] No"), "+-") != "+") {
        shell::clear_message(ctx);
        return false;
      }
      continue;
    }
    const xbase::Status written = output::ret::write_whole(path, file.value());
    if (written) return true;
    if (shell::failure_window(ctx, "NO SE PUEDE GRABAR EL FICHERO", path, written.reason(),
                              text::cp850("¿ REINTENTAR ?  [ ]  [+] Sí / [-] No"), "+-") != "+") {
      shell::clear_message(ctx);
      return false;
    }
  }
}

}  // namespace

void INTDIREC(shell::Context& ctx, std::string_view option, const std::vector<output::ret::Page>& table) {
  const bool equity = option == "E ";
  explanation(ctx, equity);
  ctx.MOPCION = "7";
  if (shell::ask(ctx, text::cp850("¿ IMPRIMIR ?  [ ]  [-] Salir "), 19, " ", " -") == " " &&
      !prepare(ctx, equity ? output::ret::kPageListWithEquity : output::ret::kPageList, table))
    return;  // not written: the return's state stays as it is
  // The question, then its answer's brackets at column 53.
  shell::ask(ctx, text::cp850("¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ? [ ] [+] Sí / [-] No"), 54, " ", "+-");
  const char* estado = ctx.MOPCION == "+" ? "+ " : "- ";
  shell::retry_until_done(ctx, "NO SE PUEDE GRABAR LA EMPRESA EN", "SOCEMPRE.DBF", [&] {
    store::Sections sections = ctx.sections();
    xbase::Status s = sections.set_status(entry::register_record(ctx), {estado, nullptr, nullptr});
    return s ? sections.commit() : s;
  });
  shell::clear_message(ctx);
}

}  // namespace review
