/*
 * The maintenance option of the main menu, chosen by MOPCION: restoring the indexes, deleting one
 * company's declaration, the configuration screen, and two screens of transfer.h. Restoring opens
 * every table exclusively, cleans the three tables, rebuilds each index and commits, then opens
 * them all shared again. Deleting takes the locks of CARAC, DATOS and the register record before
 * it marks anything, so a declaration goes whole or stays whole. The configuration screen edits a
 * Settings copy of the memory variables, writes it back only after an accepted read, then saves
 * the configuration and brings the SOCSOLO1.POS marker in line with MMEMSOLO1.
 */
#include "utilities/maintenance.h"
#include "utilities/transfer.h"

#include <filesystem>

#include "core/cp850.h"
#include "shell/company_prompt.h"
#include "shell/kit.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/xbase/files.h"

namespace utilities {

using shell::Context;
using xbase::Share;
using xbase::Status;

// Closes every table first; any failing open or index attach closes them all again, so the caller
// never gets a half-open workspace. Indexes are attached only in shared use, because exclusive use
// is what rebuilds them.
Status open_tables(Context& ctx, Share share) {
  ctx.db.close_all();
  for (const store::TableDef& def : store::tables()) {
    const std::string base = ctx.path(def.file);
    Status s = ctx.db.use(def.area, base + ".DBF", def.alias, share);
    if (s && share == Share::Shared) s = ctx.db.area(def.area)->attach_index(base + ".NDX");
    if (!s) {
      ctx.db.close_all();
      return s;
    }
  }
  return {};
}

namespace {

// A record an append cut off before its first write: it has no company. Left visible it would
// be indexed as company 0 and show in the company search.
bool without_company(const xbase::Table& t, const char* field) { return t.get(field).number() == 0; }

// EMPRE, then CARAC, then DATOS; the first failure stops the rest and is returned.
Status clean_tables(Context& ctx) {
  Status s;
  for (const char* alias : {"EMPRE", "CARAC", "DATOS"})
    if (s) s = clean_table(*ctx.db.alias(alias), alias);
  return s;
}

}  // namespace

// The table's hide_deleted setting is put back on every path, failure included. In EMPRE a record
// is tested on NUMERO and gets its CARACTER blanked; in the other tables it is tested on EMPRESA.
// A record already deleted is not marked again.
Status clean_table(xbase::Table& t, std::string_view alias) {
  const bool hidden = t.hide_deleted();
  t.set_hide_deleted(false);  // every record is cleaned, deleted or not
  Status s;
  if (alias == "EMPRE") {
    s = t.eval([](xbase::Table& r) {
      if (without_company(r, "NUMERO") && !r.deleted())
        if (Status d = r.mark_deleted(); !d) return d;
      // Written only when not already blank, so records that need no change are not rewritten.
      return r.get("CARACTER").text() == "  " ? Status() : r.put("CARACTER", value::Value("  "));
    });
  } else {
    s = t.eval([](xbase::Table& r) {
      return without_company(r, "EMPRESA") && !r.deleted() ? r.mark_deleted() : Status();
    });
  }
  t.set_hide_deleted(hidden);
  return s;
}

// The exclusive open comes before any cleaning; a failing clean stops index building, and a
// failing build stops the commit. The workspace's hide_deleted is restored before the shared
// reopen.
Restoration restore_indexes(Context& ctx) {
  Restoration r;
  const bool hidden = ctx.db.hide_deleted();
  ctx.db.set_hide_deleted(false);  // every record is cleaned, deleted or not
  r.status = open_tables(ctx, Share::Exclusive);
  // Any failure of the exclusive open is reported as the tables being in use elsewhere; nothing
  // has been changed at that point.
  r.in_use = !r.status;
  if (r.status) r.status = clean_tables(ctx);
  for (const store::TableDef& def : store::tables()) {
    if (!r.status) break;
    r.status = ctx.db.area(def.area)->create_index(ctx.path(def.file) + ".NDX", def.index_key);
  }
  if (r.status) r.status = ctx.db.commit_all();
  ctx.db.set_hide_deleted(hidden);
  // Back to shared use as at start-up, whatever happened above.
  if (Status shared = open_tables(ctx, Share::Shared); !shared && r.status) r.status = shared;
  static_cast<void>(ctx.db.select("EMPRE"));
  return r;
}

namespace {

// Asks "+" to go on. It then repeats the restoration until it succeeds, leaves when the tables are
// in use, or lets the user choose through retry_or_quit. indexes_damaged is cleared only on
// success.
void restore_screen(Context& ctx) {
  ctx.con.restore(ctx.MPANTAMENU);
  shell::F_CENTRA(ctx, 3, 1, 78, " 3.1.- RESTAURAR INDICES ");
  const char* lines[] = {
      "¡ ATENCION ! con esta opción se restauran", "             todos los ficheros Indice que",
      "             el programa necesita para un", "             correcto funcionamiento.",
      "",
      "IMPORTANTE : esta opción es conveniente", "             realizarla siempre que se haya",
      "             salido del programa sin seguir", "             el orden de los menús.",
  };
  int row = 8;
  for (const char* line : lines) ctx.con.say(row++, 17, text::cp850(line));
  ctx.warn();
  ctx.MMENSAJE.clear();
  ctx.MOPCION = " ";
  shell::clear_message(ctx);
  ctx.con.say(23, 4, text::cp850("¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir"));
  ctx.form.confirm = false;
  shell::F_GET(ctx, 23, 19, shell::Var("MOPCION", ctx.MOPCION), "#", {},
               [&ctx] { return shell::F_MENU(ctx, ctx.MOPCION, "+-"); });
  ctx.form.read(ctx);
  ctx.restore_confirm();
  if (ctx.MOPCION != "+") return;
  shell::clear_message(ctx);
  ctx.con.say(23, 4, "PROCESANDO . . .");
  ctx.con.present();
  for (;;) {
    Restoration r = restore_indexes(ctx);
    if (r.status) {
      ctx.indexes_damaged = false;
      return;
    }
    if (r.in_use) {
      // Refused at once: the tables are as they were.
      shell::tell(ctx, text::cp850("¡ OTRO PUESTO ESTÁ TRABAJANDO CON LOS FICHEROS ! ... "));
      return;
    }
    shell::retry_or_quit(ctx, "NO SE PUEDEN RESTAURAR LOS INDICES DE", "", r.status);
  }
}

}  // namespace

// ---- Deleting a declaration -----------------------------------------------------------------

namespace {

// Marks deleted every record of the company in a table ordered on "str(EMPRESA,3)+APARTADO";
// the caller holds the table's lock.
Status mark_company(xbase::Table& t, int company) {
  // The first three characters of the section key, the company's number as str(EMPRESA,3), are
  // sought. The walk stops at the first record of another company, at the end, or at a failing
  // mark or skip.
  const std::string prefix = store::section_key(company, "").substr(0, 3);
  Status s = t.seek(prefix);
  while (s && !t.eof() && t.get("EMPRESA").number() == company) {
    if (s = t.mark_deleted(); !s) break;
    s = t.skip(1);
  }
  return s;
}

// The file name of a table, as the user knows it.
std::string file_name(const xbase::Table& t) { return std::filesystem::path(t.path()).filename().string(); }

}  // namespace

// The locks are tried in order: CARAC, DATOS, then the register record at register_recno. The
// first one refused is named in in_use. An error while locking the record goes to status instead.
// All three tables are unlocked on every path, and an unlock failure is kept only if nothing
// failed before. The commit runs only when asked and everything succeeded.
Deletion delete_company(xbase::Workspace& db, int company, std::uint32_t register_recno, bool commit) {
  Deletion d;
  xbase::Table& carac = *db.alias("CARAC");
  xbase::Table& datos = *db.alias("DATOS");
  xbase::Table& empre = *db.alias("EMPRE");
  auto release = [&] {
    for (xbase::Table* t : {&carac, &datos, &empre})
      if (Status u = t->unlock(); !u && d.status) d.status = u;
  };
  // Every lock first, each tried once: a declaration is deleted whole or not at all.
  if (!carac.lock_table()) {
    d.in_use = file_name(carac);
  } else if (!datos.lock_table()) {
    d.in_use = file_name(datos);
  } else if (auto locked = empre.lock_at(register_recno); !locked) {
    d.status = locked.status();
  } else if (!*locked) {
    d.in_use = file_name(empre);
  }
  if (!d.in_use.empty() || !d.status) {
    release();
    return d;
  }
  d.status = mark_company(carac, company);
  if (d.status) d.status = mark_company(datos, company);
  if (d.status) d.status = empre.go_to(register_recno);
  // CARACTER is blanked before the record is marked deleted.
  if (d.status) d.status = empre.put("CARACTER", value::Value("  "));
  if (d.status) d.status = empre.mark_deleted();
  release();
  if (d.status && commit) d.status = db.commit_all();
  return d;
}

namespace {

// The company line blank and no company open.
void forget_company(Context& ctx) {
  ctx.con.clear(1, 1, 1, 78);
  ctx.MNUMERO = 0;
  ctx.MREGISLIS = 0;
  ctx.ws.reset();
}

void delete_screen(Context& ctx) {
  ctx.con.restore(ctx.MPANTAMENU);
  shell::F_CENTRA(ctx, 3, 1, 78, " 3.2.- ELIMINAR UNA DECLARACION ");
  ctx.MNUMERO = 0;
  ctx.MNOMBRE = std::string(35, ' ');
  ctx.MREGISLIS = 0;
  ctx.MMENSAJE = " ELIJA LA EMPRESA DE TRABAJO";
  // "-" leaves, and "+" asks for a new company. Otherwise the chosen company is taken from MNUMERO
  // and its register record from MREGISLIS.
  const std::string chosen = shell::F_RENTA(ctx);
  if (chosen == "-") return;
  if (chosen == "+") {
    // A new company asked for here is taken as leaving: nothing reserved, nothing deleted.
    ctx.MNUMERO = 0;
    return;
  }
  const int company = static_cast<int>(ctx.MNUMERO);
  // Leaving without deleting: the reservation is cleared.
  auto leave = [&ctx] {
    shell::retry_until_done(ctx, "NO SE PUEDE LIBERAR LA EMPRESA EN", ctx.db.alias("EMPRE")->path(),
                            [&ctx] { return shell::clear_reservation(ctx); });
    forget_company(ctx);
  };

  const char* lines[] = {"¡ ATENCION ! con esta opción se elimina", "             del fichero la Declaración",
                         "             que especifique."};
  int row = 8;
  for (const char* line : lines) ctx.con.say(row++, 17, text::cp850(line));
  if (shell::ask(ctx, text::cp850("¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir "), 19, " ", "+-") != "+") {
    leave();
    return;
  }
  shell::clear_message(ctx);
  ctx.con.say(23, 4, "PROCESANDO . . .");
  ctx.con.present();
  for (;;) {
    // Commits at once only when MMEMDOS is "-".
    const Deletion d = delete_company(ctx.db, company, static_cast<std::uint32_t>(ctx.MREGISLIS),
                                      ctx.mem.text("MMEMDOS") == "-");
    if (d.status && d.in_use.empty()) {
      // The register record went with its reservation mark.
      forget_company(ctx);
      return;
    }
    if (!d.in_use.empty()) {
      // Refused at once: nothing was marked.
      shell::tell(ctx, text::cp850("¡ OTRO PUESTO ESTÁ TRABAJANDO CON " + d.in_use + " ! ... "));
      leave();
      return;
    }
    shell::retry_or_quit(ctx, "NO SE PUEDE ELIMINAR LA DECLARACION EN", "", d.status);
  }
}

}  // namespace

// ---- The configuration screen ---------------------------------------------------------------

Settings settings_of(const shell::Memvars& mem, double cursor) {
  Settings s;
  // The sound setting is stored in memory as the bell character: "+" when MMEMAVISO holds it, "-"
  // otherwise. The viewer path is padded to the 39 columns of its field.
  s.sound = mem.text("MMEMAVISO") == "\a" ? "+" : "-";
  s.confirm = mem.text("MMEMCONFIR");
  s.cursor = cursor;
  s.colour = mem.text("MMEMCOLOR");
  s.viewer = text::pad(mem.text("MMEMDIRWIN"), 39);
  return s;
}

// A screen without colour always stores MMEMCOLOR as "-", whatever was chosen. The page length is
// written to MMEMPAGINA unchanged.
void apply_settings(shell::Memvars& mem, const Settings& settings, double page_length, bool screen_has_colour) {
  mem["MMEMPAGINA"] = page_length;
  mem["MMEMAVISO"] = std::string(settings.sound == "+" ? "\a" : "");
  mem["MMEMCONFIR"] = settings.confirm;
  mem["MMEMCOLOR"] = screen_has_colour ? settings.colour : std::string("-");
  mem["MMEMDIRWIN"] = settings.viewer;
}

// Makes the presence of SOCSOLO1.POS match `wanted`. It creates the marker by copying
// SOCSOLO1.NEG, or erases it. When the marker already matches, nothing is done and the default
// status is returned. source_missing tells apart the case that retrying cannot mend.
Marker update_single_marker(const std::string& folder, bool wanted) {
  Marker m;
  const std::string marker = folder + "/SOCSOLO1.POS";
  const std::string source = folder + "/SOCSOLO1.NEG";
  const bool present = xbase::file_exists(marker);
  if (wanted && !present) {
    m.source_missing = !xbase::file_exists(source);
    m.status = m.source_missing ? Status::fail(source, "no existe") : xbase::copy_file(source, marker);
  } else if (!wanted && present) {
    m.status = xbase::erase_file(marker);
  }
  return m;
}

namespace {

void configuration_background(Context& ctx) {
  ctx.con.restore(ctx.MPANTAMENU);
  shell::F_CENTRA(ctx, 3, 1, 78, " 3.3.- CONFIGURACIONES ");
  const std::pair<int, const char*> labels[] = {
      {7, "Avisos Sonoros     :    (+/-)"},
      {8, "Confirmar Entradas :    (+/-)"},
      {9, "Tipo de Cursor     :    (1='_'/2='▄'/3='█'/4='▀')"},
      {10, "Monitor en Color   :    (+/-)"},
      {12, "Datos de visor del"},
      {13, "Programa de Windows"},
      {14, "\\Ruta\\Programa Win.:"},
  };
  for (const auto& [row, label] : labels) ctx.con.say(row, 11, text::cp850(label));
}

void configuration_form(Context& ctx, Settings& s) {
  using shell::Var;
  shell::F_GET(ctx, 7, 32, Var("MSUENA", s.sound), "#", {}, [&] { return shell::F_MENU(ctx, s.sound, "+-"); });
  shell::F_GET(ctx, 8, 32, Var("MMEMCONFIR", s.confirm), "#", {},
               [&] { return shell::F_MENU(ctx, s.confirm, "+-"); });
  shell::F_GET(ctx, 9, 32, Var("MCURSOR", s.cursor), "9", {}, [&] {
    if (s.cursor >= 1 && s.cursor <= 4) return true;
    ctx.warn();
    return false;
  });
  shell::F_GET(ctx, 10, 32, Var("MMEMCOLOR", s.colour), "#", {},
               [&] { return shell::F_MENU(ctx, s.colour, "+-"); });
  // Taken as typed: a path on this system keeps its case.
  shell::F_GET(ctx, 14, 32, Var("MMEMDIRWIN", s.viewer), "");
}

// Each pass shows the form without reading it, then asks. A blank answer accepts; "+" reads the
// form again. A read that returns false goes back to the showing without applying anything.
void configuration_screen(Context& ctx) {
  Settings s = settings_of(ctx.mem, ctx.MCURSOR);
  configuration_background(ctx);
  for (;;) {
    configuration_form(ctx, s);
    ctx.form.clear();  // shown, not read
    if (shell::ask(ctx, text::cp850("¿ CORRECTO ?  [ ]  [+] Revisar"), 19, " ", " +") == " ") break;
    shell::clear_message(ctx);
    configuration_form(ctx, s);
    if (!ctx.form.read(ctx)) continue;
    // Changes take effect at once: the menu background is drawn again in the new colours.
    apply_settings(ctx.mem, s, ctx.MLONG, ctx.con.has_colour());
    // Read back so that a colour forced to "-" by a screen without colour shows on the next pass.
    s.colour = ctx.mem.text("MMEMCOLOR");
    ctx.MCURSOR = s.cursor;
    ctx.restore_confirm();
    ctx.con.set_cursor_shape(static_cast<int>(ctx.MCURSOR));
    shell::build_menu_background(ctx);
    configuration_background(ctx);
  }
  // MMEMCURSOR is set before the save so the configuration file holds the cursor chosen here.
  ctx.mem["MMEMCURSOR"] = ctx.MCURSOR;
  shell::retry_until_done(ctx, "NO SE PUEDE GRABAR LA CONFIGURACION EN", ctx.path("SOCMEMOR.MEM"),
                          [&ctx] { return shell::save_configuration(ctx); });
  for (;;) {
    const Marker m = update_single_marker(ctx.folder, ctx.mem.text("MMEMSOLO1") == "+");
    if (m.status) return;
    if (m.source_missing) {
      shell::tell(ctx, text::cp850("¡ NO ESTÁ SOCSOLO1.NEG: NO SE PUEDE CREAR SOCSOLO1.POS ! ... "));
      return;
    }
    shell::retry_or_quit(ctx, "NO SE PUEDE ACTUALIZAR EL FICHERO", ctx.path("SOCSOLO1.POS"), m.status);
  }
}

}  // namespace

// Any other option is reported as not available. Afterwards the message is cleared and EMPRE is
// selected again for the main menu.
void ENTRAMAN(Context& ctx) {
  if (ctx.MOPCION == "1") restore_screen(ctx);
  else if (ctx.MOPCION == "2") delete_screen(ctx);
  else if (ctx.MOPCION == "3") configuration_screen(ctx);
  else if (ctx.MOPCION == "4") transfer_screen(ctx);
  else if (ctx.MOPCION == "5") restore_backup_screen(ctx);
  else shell::not_available(ctx);
  ctx.MMENSAJE.clear();
  static_cast<void>(ctx.db.select("EMPRE"));  // open since start-up
}

}  // namespace utilities
