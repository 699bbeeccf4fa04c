#!/usr/bin/env bash
# A negative amount typed into a pending credit line, whose boxes of the return have no sign,
# is refused on the screen with its message and the cursor stays in the line; a negative base
# pending, whose box takes a sign, is taken.
set -euo pipefail
source "$(dirname "$0")/program_lib.sh" credit_sign "$@"

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
type 1; wait_for "¿ EMPRESA ?"
new_company B12345674 "SIGNOS, S.L."
key NPage NPage NPage NPage; wait_for "¿ CORRECTO ?"
key Enter; wait_for "ADMINISTRADORES Y REPRESENTANTES"
type -; wait_for "¿ CORRECTO ?"
key Enter; wait_for "[9] Cuentas Anuales"

type 5; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
type 3; wait_for "COMPENSACIONES Y DEDUCCIONES (1/11)"
# The negative bases pending: -500.00 in the first line's second column is taken.
type +; key Enter; type -500; key Enter; wait_for "-500.00"
key NPage; wait_for "¿ CORRECTO ?"
type " "; wait_for "COMPENSACIONES Y DEDUCCIONES (2/11)"
# The first group of credits: -300 in its second line is refused, and stays refused.
type +; key Enter; type -300; key Enter
wait_for "¡ ESTA CASILLA NO ADMITE IMPORTES NEGATIVOS !"
expect_on_screen "COMPENSACIONES Y DEDUCCIONES (2/11)"
key Enter; wait_for "¡ ESTA CASILLA NO ADMITE IMPORTES NEGATIVOS !"
# Escape leaves the page; the menu of the other tax data again.
key Escape; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
type -; wait_for "[9] Cuentas Anuales"
type -; wait_for "¿ EMPRESA ?"
leave_program
