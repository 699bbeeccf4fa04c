/*
 * Shows the main menu and its sub-menus, each drawn on the saved menu background with a centred
 * title and a column of options, and sends the choice on. F_OPCION reads the choice into
 * ctx.MOPCION, and main_menu dispatches on its first character. Each sub-menu loops until F_OPCION
 * returns false, handing every other choice to its utilities screen. Main_menu returns only once
 * exit_question is confirmed.
 */
#include "app/menu.h"

#include "core/cp850.h"
#include "shell/kit.h"
#include "app/startup.h"
#include "entry/identification.h"
#include "shell/company_prompt.h"
#include "review/accounts/accounts.h"
#include "review/review.h"
#include "tax/screens/screens.h"
#include "utilities/batch.h"
#include "utilities/listings.h"
#include "utilities/maintenance.h"

namespace app {

using namespace shell;

namespace {

void show_options(Context& ctx, std::initializer_list<const char*> options) {
  // Options start on row 8 at column 17, two rows apart: four options land on rows 8, 10, 12 and
  // 14.
  int row = 8;
  for (const char* o : options) {
    ctx.con.say(row, 17, text::cp850(o));
    row += 2;
  }
}

void menu_title(Context& ctx, const char* title) {
  // The background is restored first, so no earlier screen's options stay under the new title.
  ctx.con.restore(ctx.MPANTAMENU);
  F_CENTRA(ctx, 3, 1, 78, text::cp850(title));
}

// Option 1: the company prompt and the declaration menu, until the prompt is left.
void prepare_declarations(Context& ctx) {
  // The company number is cleared once per visit, while the prompt's fields are reset on each
  // round.
  ctx.MNUMERO = 0;
  for (;;) {
    ctx.MOPCION = "1";
    ctx.MNOMBRE = std::string(35, ' ');
    ctx.MREGISLIS = 0;
    ctx.MMENSAJE = "(+) Alta ";
    menu_title(ctx, " 1.- PREPARAR DECLARACIONES ");
    // A "-" from the prompt goes back to the main menu; otherwise the entry runs with the review
    // screens handed in as callbacks.
    if (shell::F_RENTA(ctx) == "-") return;
    entry::F_SOCENTRA(ctx, {.other_tax_data = tax::screens::ENTRASOC, .return_review = review::VISUASOC,
                                 .accounts_review = review::accounts::VISUACUE});
  }
}

void listings(Context& ctx) {
  static_cast<void>(ctx.db.select("EMPRE"));  // open since start-up
  for (;;) {
    ctx.MMENSAJE.clear();
    menu_title(ctx, " 2.- LISTADOS INFORMATIVOS ");
    show_options(ctx, {"[1] De Declaraciones Inacabadas", "[2] De Declaraciones Pendientes de Imprimir",
                       "[3] De Declaraciones Impresas", "[4] Total de Declarantes"});
    // A false return ends the sub-menu; on any other choice the background is restored before the
    // utilities screen draws over it.
    if (!F_OPCION(ctx, "1234-")) return;
    ctx.con.restore(ctx.MPANTAMENU);
    utilities::ENTRALIS(ctx);
  }
}

void maintenance(Context& ctx) {
  for (;;) {
    menu_title(ctx, " 3.- MANTENIMIENTO DE FICHEROS ");
    show_options(ctx, {"[1] Restaurar Indices", "[2] Eliminar una Declaración", "[3] Configuraciones",
                       "[4] Traspaso desde 2021", "[5] Reponer Copia del Traspaso"});
    if (!F_OPCION(ctx, "12345-")) return;
    ctx.con.restore(ctx.MPANTAMENU);
    utilities::ENTRAMAN(ctx);
  }
}

// Option 4: the check, the internet files or the deposits of a range of companies at once.
void batch(Context& ctx) {
  for (;;) {
    ctx.MMENSAJE.clear();
    menu_title(ctx, " 4.- PRESENTACIÓN EN BLOQUE ");
    show_options(ctx, {"[1] Comprobar Declaraciones", "[2] Ficheros Internet de las Declaraciones Acabadas",
                       "[3] Depósitos Digitales de las Cuentas Acabadas"});
    if (!F_OPCION(ctx, "123-")) return;
    ctx.con.restore(ctx.MPANTAMENU);
    utilities::ENTRABLO(ctx);
  }
}

}  // namespace

bool exit_question(Context& ctx) {
  ctx.form.confirm = false;
  TITULSOC(ctx);
  ctx.con.box(2, 0, 4, 79, MMARCO() + shade());
  ctx.con.box(22, 0, 24, 79, MMARCO());
  ctx.con.box(2, 0, 24, 79, MMARCO());
  ctx.colour(kNormalColour);
  F_CENTRA(ctx, 3, 1, 78, " SALIR DEL PROGRAMA ");
  // Only "+" confirms leaving; any other answer returns false and the main menu is drawn again.
  if (ask(ctx, text::cp850("¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú"), 19, " ", "+-") != "+") return false;
  ctx.warn();
  clear_message(ctx);
  ctx.con.say(23, 4, text::cp850("Salida de DORVANE-22. Gracias por su utilización"));
  ctx.con.present();
  return true;
}

void main_menu(Context& ctx) {
  for (;;) {
    menu_title(ctx, " MENU DE DORVANE-22 ");
    show_options(ctx, {"[1] Preparar Declaraciones", "[2] Listados Informativos",
                       "[3] Mantenimiento de Ficheros", "[4] Presentación en Bloque"});
    // The return value is ignored here: any choice other than 1 to 4 falls to the default case and
    // the exit question.
    F_OPCION(ctx, "1234-");
    // Option 3 stays open, since it holds the index restoration.
    if (ctx.indexes_damaged && (ctx.MOPCION == "1" || ctx.MOPCION == "2" || ctx.MOPCION == "4")) {
      // Nothing reads or writes through a damaged index: the maintenance menu restores it.
      tell(ctx, text::cp850("¡ HAY QUE RESTAURAR LOS INDICES: MENU 3, OPCION 1 ! ... "));
      continue;
    }
    switch (ctx.MOPCION[0]) {
      case '1': prepare_declarations(ctx); break;
      case '2': listings(ctx); break;
      case '3': maintenance(ctx); break;
      case '4': batch(ctx); break;
      default:
        if (exit_question(ctx)) return;
    }
  }
}

}  // namespace app
