/*
 * Builds and writes the open company's digital deposit for the accounts menu's two deposit
 * entries. DEPOSDIG first draws an explanation screen with the company's print status and asks
 * whether to continue. On a blank answer, write_deposit requires the registry's DEPOSITO.XML to
 * exist and runs the accounts checks against its head. It then builds all three files in memory
 * through deposit_files and writes the XML, then the notes, then the certificate, showing each
 * text file once written. Whether or not anything was written, unless writing failed, the user may
 * then mark the declaration printed in the company's register record.
 */
#include "review/accounts/deposit.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "core/cp850.h"
#include "entry/entry.h"
#include "entry/identification.h"
#include "review/accounts/accounts.h"
#include "review/accounts/views.h"
#include "review/check_view.h"
#include "output/return/checks.h"
#include "output/return/internet_file.h"
#include "review/internet.h"
#include "shell/kit.h"
#include "shell/viewer.h"
#include "store/sections.h"

namespace review::accounts {

// The width is a minimum: company 7 gives "007", 1234 stays "1234"; 16 bytes hold any int with its
// sign.
std::string three_digits(int company) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", company);
  return buf;
}

// Built from drive_root rather than ctx.path, so for company 7 it is drive_root +
// "/D2_2022/007/DEPOSITO.XML", outside the working folder.
std::string deposit_xml_path(const shell::Context& ctx, int company) {
  return ctx.drive_root + "/D2_2022/" + three_digits(company) + "/DEPOSITO.XML";
}

std::string notes_path(const shell::Context& ctx, int company) {
  return ctx.path("MEMORIAS/MEM22" + three_digits(company) + ".TXT");
}

std::string certificate_path(const shell::Context& ctx, int company) {
  return ctx.path("CERTIFIC/CER22" + three_digits(company) + ".TXT");
}

// A missing path and a directory with that name both give false.
bool deposit_present(const std::string& xml_path) {
  struct stat st{};
  return ::stat(xml_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads at most the first 4096 bytes; the string is cut to the count actually read, and an
// unopenable file gives an empty string that the check then receives.
std::string deposit_xml_head(const std::string& xml_path) {
  std::string head(4096, '\0');
  std::FILE* f = std::fopen(xml_path.c_str(), "rb");
  if (!f) return {};
  head.resize(std::fread(head.data(), 1, head.size(), f));
  std::fclose(f);
  return head;
}

// Each field is copied as the memory variable holds it, with no check for blanks.
Presenter presenter(const shell::Context& ctx) {
  Presenter p;
  p.name = ctx.mem.text("MMEMPRENOM");
  p.nif = ctx.mem.text("MMEMPRENIF");
  p.street = ctx.mem.text("MMEMPREDIR");
  p.number = ctx.mem.text("MMEMPRENUM");
  p.postcode = ctx.mem.text("MMEMPRECOD");
  p.municipality = ctx.mem.text("MMEMPREMUN");
  p.phone = ctx.mem.text("MMEMPRETEL");
  p.email = ctx.mem.text("MMEMPRECOR");
  return p;
}

namespace {

// A view written into a text file held in memory, as the review's text file is written.
template <typename View>
std::string view_text(shell::Context& ctx, review::Lines& lines, View view) {
  // One Lines is reused for several views, so its counters, pending line and end flag are reset
  // here; otherwise the certificate would continue from where the notes stopped.
  lines.output = review::Output::TextFile;
  lines.MLIN = 0;
  lines.line_row = -1;
  lines.line.clear();
  lines.ended = false;
  // Output is captured in memory before the view runs, and the last unfinished line is flushed
  // before take() returns the text.
  ctx.printer.set_memory();
  view(ctx, lines);
  review::flush_line(ctx, lines);
  return ctx.printer.take();
}

}  // namespace

DepositFiles deposit_files(shell::Context& ctx, char presentation) {
  review::Lines lines;
  DepositFiles f;
  // The XML is built first, from the company read through the same Lines that the two views then
  // reuse.
  f.xml = CUEN_XML(review::read_company(ctx, lines), presenter(ctx));
  f.notes = view_text(ctx, lines, F_VISCUM1);
  // The lambda captures the presentation kind so that VISCUC fits the two-argument view signature.
  f.certificate = view_text(ctx, lines, [presentation](shell::Context& c, review::Lines& l) { VISCUC(c, l, presentation); });
  return f;
}

namespace {

void explanation(shell::Context& ctx, char kind) {
  const int company = entry::company(ctx);
  const std::string nnn = three_digits(company);
  // Repaints the saved menu screen so that nothing of the previous screen stays behind the
  // explanation.
  ctx.con.restore(ctx.MPANTAMENU);
  entry::company_line(ctx);
  shell::F_CENTRA(ctx, 3, 1, 78,
                  kind == '2' ? " 1.9.T.- DEPOSITO DIGITAL: TELEMATICO " : " 1.9.S.- DEPOSITO DIGITAL: SOPORTE ");
  const std::string pad(13, ' ');
  const std::pair<int, std::string> lines[] = {
      {7, "¡ ATENCION ! Se pasará a la carpeta \\D2_2022\\" + nnn},
      {8, pad + "el fichero conteniendo los datos DEPOSITO.XML"},
      {9, pad + "Con anterioridad, deberá haber creado con el programa"},
      {10, pad + "del Registro Mercantil, Depósito Digital D2_2022, un"},
      {11, pad + "nuevo Depósito en el Directorio de trabajo \\D2_2022,"},
      {12, pad + "del disco duro donde esté instalado Dorvane-22, al"},
      {13, pad + "que habrá denominado con el número de la empresa " + nnn},
      {15, pad + "La Memoria, se guardará en \\DORV22\\MEMORIAS con el"},
      {16, pad + "MEM22" + nnn + ".TXT" + " y podrá ser adjuntada como Documento"},
      {17, pad + "desde citado programa, pudiendo modificar o completar"},
      {18, pad + "aquellos datos o texto que estime conveniente."},
      {19, pad + "Al finalizar la grabación podrá imprimir la "},
      {20, pad + "Certificación de la Junta de Aprobación Cuentas."},
      {21, "¡IMPORTANTE! asegúrese de tener creado el Depósito \\D2_2022\\" + nnn},
  };
  ctx.colour(shell::kTitleColour);
  for (const auto& [row, line] : lines) ctx.con.say(row, 3, text::cp850(line));
  ctx.colour(shell::kNormalColour);

  entry::go_to_register(ctx);
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  // "IMPRESA" only when both CUENTA and MEMORIA read exactly "+ "; any other content, blanks
  // included, shows "PENDIENTE".
  const bool printed = empre.get("CUENTA").text() == "+ " && empre.get("MEMORIA").text() == "+ ";
  ctx.con.say(5, 43, "ESTADO DE IMPRESION : ");
  ctx.con.say(5, 65, printed ? "IMPRESA  " : "PENDIENTE");
}

// Writes one file whole, offering the failure again; false when the user gives up.
bool write_file(shell::Context& ctx, const std::string& path, const std::string& bytes) {
  // Retries for as long as the user answers "+"; each failure shows the path and the write's
  // reason.
  for (;;) {
    const xbase::Status written = output::ret::write_whole(path, bytes);
    if (written) return true;
    if (shell::failure_window(ctx, "NO SE PUEDE GRABAR EL FICHERO", shell::shown_path(ctx, path), written.reason(),
                              text::cp850("¿ REINTENTAR ?  [ ]  [+] Sí / [-] No"), "+-") != "+") {
      shell::clear_message(ctx);
      return false;
    }
  }
}

// The working folder's sub-folder of a text file, made when missing.
void make_folder_of(const std::string& path) {
  // Errors are ignored here; if the folder cannot be made, the write that follows fails and is
  // reported.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
}

// Writes the three files; false when one could not be written (the user was told).
bool write_deposit(shell::Context& ctx, char kind) {
  const int company = entry::company(ctx);
  const std::string xml_path = deposit_xml_path(ctx, company);
  // Without the registry's file nothing is checked or written.
  if (!deposit_present(xml_path)) {
    shell::tell(ctx, text::cp850("¡ NO ESTA CREADO EL DEPOSITO EN LA CARPETA \\D2_2022 !"));
    return false;
  }
  // The accounts are checked first: an error writes nothing, a warning is the user's to accept.
  const auto findings = output::ret::check_deposit(review::read_company(ctx), deposit_xml_head(xml_path));
  if (!review::findings_allow(ctx, findings, text::cp850("EL DEPÓSITO"))) {
    shell::clear_message(ctx);
    return false;
  }
  shell::clear_message(ctx);
  ctx.con.say(23, 4, "GRABANDO -> \\D2_2022\\" + three_digits(company) + "\\DEPOSITO.XML");
  const DepositFiles files = deposit_files(ctx, kind);
  // The XML goes first; if the user gives up on it, the notes and certificate are not written, but
  // a later failure leaves the XML already written.
  if (!write_file(ctx, xml_path, files.xml)) return false;
  // The pairs hold pointers to the built strings, so the initializer list does not copy the file
  // contents.
  for (const auto& [path, bytes] : {std::pair{notes_path(ctx, company), &files.notes},
                                    std::pair{certificate_path(ctx, company), &files.certificate}}) {
    make_folder_of(path);
    if (!write_file(ctx, path, *bytes)) return false;
    shell::view_file(ctx.con, ctx.mem.text("MMEMDIRWIN"), path);
  }
  return true;
}

}  // namespace

void DEPOSDIG(shell::Context& ctx, char kind) {
  explanation(ctx, kind);
  ctx.MOPCION = "3";
  ctx.mem["MMEMLASER"] = std::string("+");
  const std::string go = shell::ask(ctx, text::cp850("¿ CONTINUAR ?  [ ]  [-] No"), 20, " ", " -");
  // Only a blank answer writes; "-" skips writing but still reaches the marking question below.
  if (go == " " && !write_deposit(ctx, kind)) {
    // Nothing is marked when the deposit is missing or a file could not be written.
    shell::clear_message(ctx);
    return;
  }
  shell::ask(ctx, text::cp850("¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ? [ ] [+] Sí / [-] No"), 54, " ", "+-");
  // The mark is taken from ctx.MOPCION, not from the value ask returns; anything other than "+"
  // records "- ".
  const char* mark = ctx.MOPCION == "+" ? "+ " : "- ";
  // The company stays reserved (and its locks held) until the user leaves the declaration
  // menu, which frees it: another workstation cannot open it meanwhile.
  shell::retry_until_done(ctx, "NO SE PUEDE GRABAR LA EMPRESA EN", "SOCEMPRE.DBF", [&] {
    // Each attempt opens fresh sections and commits only when setting the status succeeded;
    // otherwise the failing status goes back to retry_until_done.
    store::Sections sections = ctx.sections();
    xbase::Status s = sections.set_status(entry::register_record(ctx), {nullptr, mark, mark});
    return s ? sections.commit() : s;
  });
  // Clears the company line and the print-status line that explanation drew.
  ctx.con.clear(1, 1, 1, 78);
  ctx.con.clear(5, 1, 5, 78);
  shell::clear_message(ctx);
}

}  // namespace review::accounts
