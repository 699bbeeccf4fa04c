#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <unistd.h>

#include "core/cp850.h"
#include "shell/company_prompt.h"
#include "shell/kit.h"
#include "app/menu.h"
#include "store/tables.h"
#include "store/xbase/files.h"
#include "store/xbase/journal.h"
#include "store/xbase/mem.h"
#include "utilities/maintenance.h"
#include "utilities/transfer.h"

namespace app {

using namespace shell;

namespace {

// The configuration variables with their start values; the file supplies the others.
void create_configuration(Memvars& mem) {
  mem["MMEMAVISO"] = std::string();
  mem["MMEMCONFIR"] = std::string("-");
  mem["MMEMCOLOR"] = std::string("+");
  mem["MMEMCURSOR"] = 1.0;
  mem["MMEMPAGINA"] = 66.0;
  mem["MMEMDIRWIN"] = text::pad("C:\\WINDOWS\\NOTEPAD", 39);
  mem["MMEMIMPWIN"] = std::string("+");
  mem["MMEMIMPRE"] = std::string("+");
  mem["MMEMDOS"] = std::string("+");
  mem["MMEMLASER"] = std::string("-");
  mem["MMEMREFER"] = std::string("+");
  mem["MMEMSOLO1"] = std::string("-");
  mem["MMEMLIMI2"] = std::string("+");
  mem["MMEMPRENOM"] = std::string(40, ' ');
  mem["MMEMPREDIR"] = std::string(30, ' ');
  mem["MMEMPRENUM"] = std::string(4, ' ');
  mem["MMEMPREMUN"] = std::string(30, ' ');
  mem["MMEMPREPRO"] = std::string(20, ' ');
  mem["MMEMPRECOD"] = std::string(5, ' ');
  mem["MMEMPRETEL"] = std::string(9, ' ');
  mem["MMEMPRETIP"] = std::string("+");
  mem["MMEMPRENIF"] = std::string(9, ' ');
  mem["MMEMPRECOR"] = std::string(50, ' ');
  mem["MMEMDIRANT"] = std::string("DORV21  ");
}

// Reads a memory file into the context's variables: a damaged file changes nothing.
xbase::Status read_into(Context& ctx, const std::string& path) {
  xbase::Variables vars(ctx.mem.all().begin(), ctx.mem.all().end());
  if (auto s = xbase::read_mem(path, vars); !s) return s;
  for (auto& [name, v] : vars) ctx.mem[name] = v;
  return xbase::Status();
}

value::Date today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return value::Date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// The product name in large letters, seven rows of ten letters six columns wide.
const char* const kBigName[7] = {
    "█████▄ ▄████▄ █████▄ ██  ██ ▄████▄ ██▄ ██ ██████        ▄████▄ ▄████▄",
    "██  ██ ██  ██ ██  ██ ██  ██ ██  ██ ███▄██ ██            ▀▀  ██ ▀▀  ██",
    "██  ██ ██  ██ ██  ██ ██  ██ ██  ██ ██▀███ ██               ▄█▀    ▄█▀",
    "██  ██ ██  ██ █████▀ ██  ██ ██████ ██ ▀██ █████  ▄▄▄▄▄▄   ▄█▀    ▄█▀ ",
    "██  ██ ██  ██ ██ ▀█▄ ▀█▄▄█▀ ██  ██ ██  ██ ██             ▄█▀    ▄█▀  ",
    "██  ██ ██  ██ ██  ██  ▀██▀  ██  ██ ██  ██ ██            ▄█▀    ▄█▀   ",
    "█████▀ ▀████▀ ██  ██   ▀▀   ██  ██ ██  ██ ██████        ██████ ██████",
};

}  // namespace

std::string drive_root_for(const std::string& working_folder) {
  if (const char* env = std::getenv("DORVANE_UNIDAD"); env && *env) return env;
  std::error_code ec;
  auto absolute = std::filesystem::absolute(working_folder, ec).lexically_normal();
  auto s = absolute.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return std::filesystem::path(s).parent_path().string();
}

namespace {

// The figures and flags of the file are checked against the start values' kinds, and the
// figures against their ranges: a value of another kind, or a figure out of range (a cursor
// shape of 1e300), falls back to its start value instead of reaching the screens.
void check_configuration(Memvars& mem) {
  Memvars start;
  create_configuration(start);
  for (const auto& [name, value] : start.all())
    if (mem[name].type() != value.type()) mem[name] = value;
  auto in_range = [&mem](const char* name, double low, double high) {
    const double v = mem.number(name);
    return v >= low && v <= high && v == static_cast<double>(static_cast<int>(v));
  };
  if (!in_range("MMEMCURSOR", 0, 4)) mem["MMEMCURSOR"] = start["MMEMCURSOR"];
  if (!in_range("MMEMPAGINA", 13, 255)) mem["MMEMPAGINA"] = start["MMEMPAGINA"];
}

// A configuration file that can be opened but not read as one is damaged: it is kept aside
// under SOCMEMOR.BAD for whoever wants to look at it, and the run starts from the start values.
bool damaged(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

}  // namespace

bool load_configuration(Context& ctx) {
  create_configuration(ctx.mem);
  const std::string mem_path = ctx.path("SOCMEMOR.MEM");
  const std::string previous = ctx.drive_root + "/DORV21/SOCMEMOR.MEM";
  for (;;) {
    xbase::Status s;
    std::string operation, file = mem_path;
    if (!xbase::file_exists(mem_path)) {
      if (xbase::file_exists(previous)) {
        operation = "LEER LA CONFIGURACION DE LA EDICION ANTERIOR";
        file = previous;
        s = read_into(ctx, previous);
        if (s) {
          ctx.mem["MMEMDIRANT"] = std::string("DORV21  ");
          operation = "GRABAR LA CONFIGURACION";
          file = mem_path;
          s = save_configuration(ctx);
        }
      } else if (xbase::file_exists(ctx.path("SOCMEMOR.RES"))) {
        operation = "CREAR LA CONFIGURACION DESDE";
        file = ctx.path("SOCMEMOR.RES");
        s = xbase::rename_file(file, mem_path);
      } else {
        // Nothing to start from: the start values are the configuration.
        operation = "GRABAR LA CONFIGURACION";
        s = save_configuration(ctx);
      }
    }
    if (s) {
      operation = "LEER LA CONFIGURACION";
      file = mem_path;
      s = read_into(ctx, mem_path);
      if (!s && damaged(mem_path)) {
        create_configuration(ctx.mem);
        const std::string bad = ctx.path("SOCMEMOR.BAD");
        if (std::rename(mem_path.c_str(), bad.c_str()) == 0) {
          tell(ctx, text::cp850("¡ SOCMEMOR.MEM DAÑADO: SE GUARDA COMO SOCMEMOR.BAD ! ... "));
          operation = "GRABAR LA CONFIGURACION";
          s = save_configuration(ctx);
        }
      }
    }
    if (s) break;
    retry_or_quit(ctx, "NO SE PUEDE " + operation, file, s);
    create_configuration(ctx.mem);
  }
  check_configuration(ctx.mem);
  ctx.mem["MMEMLIMI2"] = std::string("+");
  const std::string& dirant = ctx.mem.text("MMEMDIRANT");
  for (const char* old : {"DORV17", "DORV16", "DORV15", "DORV14", "DORV13", "DORV12"})
    if (dirant.rfind(old, 0) == 0) {
      ctx.mem["MMEMDIRANT"] = std::string("DORV21");
      break;
    }
  return true;
}

namespace {

// Opens one table in its area, made from its .RES file when missing, with its index attached
// or, when missing, created. An index that cannot be read or disagrees with its table (a
// workstation killed in the middle of a write leaves one) is built anew from the table when
// this workstation can have the table alone; while another has it open, the table is opened
// as it is and `damaged` is set. On failure `operation` and `file` say what could not be done.
xbase::Status open_table(Context& ctx, const store::TableDef& def, std::string& operation,
                         std::string& file, bool& damaged) {
  const std::string base = ctx.path(def.file);
  if (def.area != 1 && !xbase::file_exists(base + ".DBF") && xbase::file_exists(base + ".RES")) {
    operation = "CREAR LA TABLA DESDE";
    file = base + ".RES";
    if (auto s = xbase::rename_file(base + ".RES", base + ".DBF"); !s) return s;
  }
  operation = "ABRIR LA TABLA";
  const std::string table = base + ".DBF";
  file = table;
  // The register for this workstation alone: no running workstation holds a reservation
  // mark, so the marks of workstations cut off in their work are cleared, and so are the
  // records their appends left blank. In use elsewhere, it is left as it is.
  if (def.alias == std::string_view("EMPRE") && ctx.db.use(def.area, table, def.alias, xbase::Share::Exclusive)) {
    operation = "LIMPIAR LA TABLA";
    if (auto s = utilities::clean_table(*ctx.db.area(def.area), def.alias); !s) return s;
    if (auto s = ctx.db.area(def.area)->commit(); !s) return s;
    operation = "ABRIR LA TABLA";
  }
  if (auto s = ctx.db.use(def.area, table, def.alias); !s) return s;
  file = base + ".NDX";
  if (!xbase::file_exists(file)) {
    operation = "CREAR EL INDICE";
    return ctx.db.area(def.area)->create_index(file, def.index_key);
  }
  operation = "ABRIR EL INDICE";
  xbase::Status s = ctx.db.area(def.area)->attach_index(file);
  if (s && ctx.db.area(def.area)->check_indexes()) return s;
  operation = "RESTAURAR EL INDICE";
  if (ctx.db.use(def.area, table, def.alias, xbase::Share::Exclusive)) {
    // Alone with the table, as the index restoration is: blank records are not indexed as
    // data, they are marked deleted first.
    if (def.alias != std::string_view("TEXTO"))
      if (s = utilities::clean_table(*ctx.db.area(def.area), def.alias); !s) return s;
    if (s = ctx.db.area(def.area)->create_index(file, def.index_key); !s) return s;
    if (s = ctx.db.use(def.area, table, def.alias); !s) return s;
    return ctx.db.area(def.area)->attach_index(file);
  }
  // Others are at work with the table: it cannot be rebuilt now.
  if (s = ctx.db.use(def.area, table, def.alias); !s) return s;
  damaged = true;
  static_cast<void>(ctx.db.area(def.area)->attach_index(file));
  return {};
}

}  // namespace

namespace {

// Records that a workstation switched off in the middle of their write left cut are put back
// whole, each one said on the screen.
void mend_cut_records(Context& ctx) {
  for (;;) {
    auto mended = xbase::mend_cut_records(ctx.folder);
    if (!mended) {
      retry_or_quit(ctx, "NO SE PUEDE REPARAR UN REGISTRO CORTADO", mended.status().file(), mended.status());
      continue;
    }
    for (const xbase::MendedRecord& m : *mended)
      tell(ctx, text::cp850("¡ REGISTRO " + std::to_string(m.recno) + " DE " + m.table +
                            " REPARADO: SE CORTÓ AL APAGAR UN PUESTO !"));
    return;
  }
}

}  // namespace

bool open_tables(Context& ctx) {
  for (;;) {
    std::string operation, file;
    xbase::Status s;
    bool damaged = false;
    for (const store::TableDef& def : store::tables())
      if (!(s = open_table(ctx, def, operation, file, damaged))) break;
    if (s) {
      ctx.indexes_damaged = damaged;
      if (damaged)
        tell(ctx, text::cp850("¡ INDICE DAÑADO Y FICHERO EN USO: MENU 3, RESTAURAR INDICES ! ... "));
      return true;
    }
    ctx.db.close_all();
    retry_or_quit(ctx, "NO SE PUEDE " + operation, file, s);
  }
}

void TITULSOC(Context& ctx) {
  console::Console& con = ctx.con;
  ctx.colour(kTitleColour);
  con.clear_screen();
  const std::string line78 = text::cp850(std::string("═")) ;
  auto repeat = [](const std::string& s, int n) { std::string out; for (int i = 0; i < n; ++i) out += s; return out; };
  con.say(2, 0, text::cp850("╔") + repeat(line78, 78));
  for (int row = 3; row <= 21; ++row) con.say(row, 0, text::cp850("║") + repeat(shade(), 78));
  for (int i = 0; i < 7; ++i) con.say(7 + i, 5, text::cp850(kBigName[i]));
  F_CENTRA(ctx, 15, 1, 78, text::cp850(" Impuesto de Sociedades y Cuentas Anuales PYMES "));
  F_CENTRA(ctx, 16, 1, 78, text::cp850(" Vs. 1.0w64 Ficheros Digitales "));
  ctx.colour(kTitleColour);
  con.say(22, 0, text::cp850("║") + repeat(line78, 78));
  con.say(23, 0, text::cp850("║") + std::string(78, ' '));
  con.say(24, 0, text::cp850("╚") + repeat(line78, 78));
  con.box(22, 0, 24, 79, MMARCO());
  con.box(2, 0, 24, 79, MMARCO());
  ctx.colour(kRedColour);
}

namespace {

// The program ends outside the menus: after the user gave up on a failure, or when it was asked
// to end (terminal closed, termination signal). The open company's reservation mark is cleared
// with one attempt, so that it does not outlive the program, and the tables are closed.
int leave_abnormally(Context& ctx) {
  if (ctx.db.alias("EMPRE")) static_cast<void>(clear_reservation(ctx, true));
  ctx.db.close_all();
  return 1;
}

int run(Context& ctx) {
  // Run-time settings: nothing open, no variables, no pending form, a clear screen.
  ctx.db.close_all();
  ctx.db.set_hide_deleted(true);
  ctx.mem.clear();
  ctx.form.clear();
  ctx.con.set_colour("");
  ctx.con.clear_screen();
  ctx.con.move(0, 0);
  if (ctx.drive_root.empty()) ctx.drive_root = drive_root_for(ctx.folder);
  ctx.mem["MMEMCOLOR"] = std::string("-");  // until the configuration is read: no colour changes

  // A transfer cut off in the middle of replacing the files (the configuration among them)
  // is finished or undone before anything is read.
  utilities::resume_transfer(ctx);
  mend_cut_records(ctx);
  if (!load_configuration(ctx)) return 1;
  ctx.restore_confirm();
  if (!ctx.con.has_colour()) ctx.mem["MMEMCOLOR"] = std::string("-");
  ctx.con.set_colour(ctx.in_colour() ? kNormalColour : "");

  ctx.A_VENTANA.clear();
  ctx.A_MARCO.clear();
  TITULSOC(ctx);
  clear_message(ctx);
  ctx.con.say(23, 4, "PROCESANDO . . .");
  ctx.con.present();

  if (!open_tables(ctx)) {
    ctx.db.close_all();
    return 1;
  }
  static_cast<void>(ctx.db.select("EMPRE"));  // opened just above
  ctx.MFECHA = today();
  ctx.MLONG = ctx.mem.number("MMEMPAGINA");
  ctx.MCURSOR = ctx.mem.number("MMEMCURSOR");
  ctx.MSOCPERINI = value::Date::from_ymd(2022, 1, 1);
  ctx.MSOCPERFIN = value::Date::from_ymd(2022, 12, 31);
  ctx.MPERINI = ctx.MSOCPERINI;
  ctx.MPERFIN = ctx.MSOCPERFIN;
  ctx.MNUMERO = 0;
  ctx.MREGISLIS = 0;
  ctx.MMENSAJE.clear();
  ctx.MOPCION = " ";
  ctx.ws.reset();

  ctx.warn();
  clear_message(ctx);
  ctx.con.say(23, 4, "Pulse cualquier tecla para continuar . . .");
  ctx.con.set_cursor_shape(static_cast<int>(ctx.MCURSOR));
  ctx.con.wait_key();

  build_menu_background(ctx);

  main_menu(ctx);
  ctx.db.close_all();
  return 0;
}

}  // namespace

int SOC(Context& ctx) {
  try {
    return run(ctx);
  } catch (const QuitProgram&) {
    return leave_abnormally(ctx);
  } catch (const console::EndRequested&) {
    return leave_abnormally(ctx);
  } catch (const store::ReadFailed&) {
    return leave_abnormally(ctx);
  }
}

}  // namespace app
