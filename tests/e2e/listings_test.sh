#!/usr/bin/env bash
# The informative listings in the real program: a company finished without printing and one
# left unfinished; each listing written into LISSOCIE.TXT and shown in the pager (left with
# "q"); a range whose ends cross refused; the printed ones, none, told.
set -euo pipefail
source "$(dirname "$0")/program_lib.sh" listings "$@"

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
type 1; wait_for "¿ EMPRESA ?"

# Company 1: its accounts, the liquidation as it stands, finished without printing.
new_company B12345678 "ALFA, S.L."
type 0
accounts 12000
liquidate
finish
type -; wait_for "¿ EMPRESA ?"

# Company 2: its accounts entered, nothing finished.
new_company B87654321 "BETA, S.L."
type 0
accounts 5000
type -; wait_for "¿ EMPRESA ?"
type -; wait_for "[1] Preparar Declaraciones"

type 2; wait_for "2.- LISTADOS INFORMATIVOS"
# A listing of option $1 over the whole range, shown in the pager.
whole_range() {
  type "$1"; wait_for "Desde la Empresa :"
  key Enter; wait_for 'Hasta "     "    :'
  key Enter; wait_for "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir  ¡ PREPARE LA IMPRESORA !"
  expect_on_screen "DESDE LA EMPRESA INICIAL"
  expect_on_screen "HASTA LA EMPRESA FINAL"
  type " "
}

# The pager draws its lines one by one: each is waited for.
# [1] the unfinished: company 2, every column unfinished; one listed.
whole_range 1; wait_for "2.1.- LISTADO DE DECLARACIONES INACABADAS"
wait_for "NUMERO  NOMBRE                               I.SOCIED. BAL./PER. MEM./I.G."
wait_for "  2  BETA, S.L.                           INACABADA INACABADA INACABADA"
wait_for "  1  DECLARACIONES LISTADAS                       1         1         1"
key q; wait_for "2.- LISTADOS INFORMATIVOS"
grep -qF $'\r\n' "$root/DORV22/LISSOCIE.TXT" || { echo "LISSOCIE.TXT without CR LF"; exit 1; }

# [2] the pending: company 1, its return pending printing.
whole_range 2; wait_for "2.2.- LISTADO DE DECLARACIONES PENDIENTES DE IMPRIMIR"
wait_for "  1  ALFA, S.L.                           PTE.IMPR."
wait_for "  1  DECLARACIONES LISTADAS                       1"
key q; wait_for "2.- LISTADOS INFORMATIVOS"

# [3] the printed: none.
whole_range 3; wait_for "¡ NO HAY DECLARACIONES IMPRESAS !"
type x; wait_for "2.- LISTADOS INFORMATIVOS"

# [4] every company; first a range from 5 to 3, refused, then from 1 to 2.
type 4; wait_for "Desde la Empresa :"
type 5; key Enter; type 3; key Enter; wait_for "¡ LIMITES NO VALIDOS !"
type 1; key Enter; wait_for "ALFA, S.L."
type 2; key Enter; wait_for "¿ CORRECTO ?"
expect_on_screen "BETA, S.L."
type " "; wait_for "2.4.- LISTADO TOTAL DE DECLARANTES"
wait_for "  1  ALFA, S.L."
wait_for "  2  BETA, S.L.                           INACABADA INACABADA INACABADA"
wait_for "  2  DECLARACIONES LISTADAS                       0         0         0"
key q; wait_for "2.- LISTADOS INFORMATIVOS"

leave_program
echo "listings: ok"
