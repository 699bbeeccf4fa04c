#!/usr/bin/env bash
# File maintenance in the real program: the configuration screen's changes take effect at once
# and outlive the program; a declaration deleted leaves its number to a new company that starts
# empty.
set -euo pipefail
source "$(dirname "$0")/program_lib.sh" maintenance "$@"

# Whether the screen shows a colour: the monochrome screen is drawn in black, white and the
# terminal's default only (30, 37, 40, 47, 39, 49).
coloured() { tmux -L "$sock" capture-pane -e -p -t p | grep -qE $'\e\\[([0-9;]*;)?(3[1-6]|4[1-6])[;m]'; }
cursor_row() { tmux -L "$sock" display -p -t p '#{cursor_y}'; }

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
# Company 1 with an activity, stored up to the declaration menu.
type 1; wait_for "¿ EMPRESA ?"
type +; wait_for "Nueva Alta"
key NPage NPage; type B12345678; key Enter; type "ALFA, S.L."; key Enter
key NPage NPage NPage; wait_for "¿ CORRECTO ?"
key Enter; wait_for "Alta Número"
type +; wait_for "ACTIVIDADES DE LA ENTIDAD"
type "COMERCIO DE MATERIALES"; key Enter; type 466300; wait_row 9
type -; wait_for "¿ CORRECTO ?"
key Enter; wait_for "CARACTERES DE LA DECLARACI"
key NPage NPage NPage NPage; wait_for "¿ CORRECTO ?"
key Enter; wait_for "ADMINISTRADORES Y REPRESENTANTES"
type -; wait_for "¿ CORRECTO ?"
key Enter; wait_for "[9] Cuentas Anuales"
expect_on_screen "Empresa    :   1 ALFA, S.L."
type -; wait_for "¿ EMPRESA ?"
type -; wait_for "[1] Preparar Declaraciones"

# Deleted through file maintenance.
type 3; wait_for "[2] Eliminar una Declaraci"
type 2; wait_for "ELIJA LA EMPRESA DE TRABAJO"
type 1; key Enter; wait_for "¿ CONTINUAR ?"
expect_on_screen "con esta opción se elimina"
expect_on_screen "Empresa    :   1 ALFA, S.L."
type +; wait_for "[2] Eliminar una Declaraci"
type -; wait_for "[1] Preparar Declaraciones"
type 1; wait_for "¿ EMPRESA ?"
type 1; key Enter; wait_for "NO EXISTE"

# A new company takes number 1 and starts empty.
type +; wait_for "Nueva Alta"
screen | grep -qF "B12345678" && { echo "the old register data shows"; screen; exit 1; }
key NPage NPage; type B87654321; key Enter; type "BETA, S.A."; key Enter
key NPage NPage NPage; wait_for "¿ CORRECTO ?"
key Enter; wait_for "Alta Número"
type 1; key Enter; wait_for "ACTIVIDADES DE LA ENTIDAD"
screen | grep -qF "COMERCIO DE MATERIALES" && { echo "the old activity shows"; screen; exit 1; }
screen | grep -qF "466300" && { echo "the old activity code shows"; screen; exit 1; }
type -; wait_for "¿ CORRECTO ?"
key Enter; wait_for "CARACTERES DE LA DECLARACI"
key NPage NPage NPage NPage; wait_for "¿ CORRECTO ?"
key Enter; wait_for "ADMINISTRADORES Y REPRESENTANTES"
type -; wait_for "¿ CORRECTO ?"
key Enter; wait_for "[9] Cuentas Anuales"
expect_on_screen "Empresa    :   1 BETA, S.A."
type -; wait_for "¿ EMPRESA ?"
leave_program
echo "deletion: company 1 deleted, and a new company 1 starts empty"

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
type 3; wait_for "[3] Configuraciones"
type 3; wait_for "¿ CORRECTO ?  [ ]  [+] Revisar"
expect_on_screen "Confirmar Entradas : -"
expect_on_screen "Monitor en Color   : +"
coloured || { echo "the shipped configuration is in colour"; exit 1; }
# Review: warnings on, confirm mode on, cursor 2, no colour; confirm mode is still off while
# the form is read, so each one-character text field moves on when typed; the cursor, a
# number, is left with Enter; Enter leaves the viewer.
type +; wait_row 7
type "++2"; wait_row 9
key Enter; wait_row 10
type "-"; wait_row 14
key Enter; wait_for "¿ CORRECTO ?"
expect_on_screen "Confirmar Entradas : +"
expect_on_screen "Monitor en Color   : -"
! coloured || { echo "still in colour after the change"; screen; exit 1; }
# Confirm mode at once: a typed "-" stays in the warnings' field until Enter.
type +; wait_row 7
type -; wait_for "Avisos Sonoros     : -"
[[ $(cursor_row) == 7 ]] || { echo "confirm mode: the cursor left the field"; exit 1; }
type +; key Enter; wait_row 8
key Enter Enter Enter Enter; wait_for "¿ CORRECTO ?"
type " "; wait_for "[3] Configuraciones"
! coloured || { echo "the maintenance menu is in colour"; screen; exit 1; }
type -; wait_for "[1] Preparar Declaraciones"
type -; wait_for "¿ SEGURO ?"
type +
for _ in $(seq 300); do [[ -s $root/status ]] && break; sleep 0.1; done
grep -q "status 0" "$root/status" || { cat "$root/status"; exit 1; }
rm -f "$root/status"

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
! coloured || { echo "after a restart the menu is in colour"; screen; exit 1; }
type 3; wait_for "[3] Configuraciones"
type 3; wait_for "¿ CORRECTO ?"
expect_on_screen "Confirmar Entradas : +"
expect_on_screen "Tipo de Cursor     : 2"
expect_on_screen "Monitor en Color   : -"
type " "; wait_for "[3] Configuraciones"
type -; wait_for "[1] Preparar Declaraciones"
type -; wait_for "¿ SEGURO ?"
type +
for _ in $(seq 300); do [[ -s $root/status ]] && break; sleep 0.1; done
grep -q "status 0" "$root/status" || { cat "$root/status"; exit 1; }
echo "configuration: changed at once, saved and kept after a restart"

