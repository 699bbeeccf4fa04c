#include "utilities/maintenance.h"
#include "utilities/transfer.h"

#include "core/cp850.h"
#include "shell/kit.h"
#include "store/tables.h"

namespace utilities {

using shell::Context;
using xbase::Share;
using xbase::Status;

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

Status clean_tables(Context& ctx) {
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  Status s = empre.eval([](xbase::Table& t) {
    if (without_company(t, "NUMERO") && !t.deleted()) {
      if (Status d = t.mark_deleted(); !d) return d;
    }
    return t.put("CARACTER", value::Value("  "));
  });
  for (const char* alias : {"CARAC", "DATOS"}) {
    if (!s) break;
    s = ctx.db.alias(alias)->eval([](xbase::Table& t) {
      return without_company(t, "EMPRESA") && !t.deleted() ? t.mark_deleted() : Status();
    });
  }
  return s;
}

}  // namespace

Restoration restore_indexes(Context& ctx) {
  Restoration r;
  const bool hidden = ctx.db.hide_deleted();
  ctx.db.set_hide_deleted(false);  // every record is cleaned, deleted or not
  r.status = open_tables(ctx, Share::Exclusive);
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

void ENTRAMAN(Context& ctx) {
  if (ctx.MOPCION == "1") restore_screen(ctx);
  else if (ctx.MOPCION == "4") transfer_screen(ctx);
  else shell::not_available(ctx);
  ctx.MMENSAJE.clear();
}

}  // namespace utilities
