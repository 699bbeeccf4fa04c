#!/usr/bin/env bash
# The transfer from the previous year in the real program. A company made with its accounts in
# the program is copied aside as the previous edition DORV21; the working folder's own tables,
# which hold it as this year's, are what the transfer replaces. A folder name that could reach another path
# is refused; the transfer rolls the company one year on, keeps the year before's files in
# TRASPASO.BAK, and after a restart the company opens with its previous year filled.
set -euo pipefail
source "$(dirname "$0")/program_lib.sh" transfer "$@"

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
type 1; wait_for "¿ EMPRESA ?"
new_company B12345678 "ANTERIOR, S.L."
type 0
accounts 12000
type -; wait_for "¿ EMPRESA ?"
leave_program
# The tables copied aside are the previous edition.
mkdir -p "$root/DORV21"
cp "$root/DORV22/SOCEMPRE.DBF" "$root/DORV22/SOCCARAC.DBF" "$root/DORV22/SOCDATOS.DBF" "$root/DORV21/"

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
type 3; wait_for "[4] Traspaso desde 2021"
# A name that is not a plain folder name reaches no path.
type 4; wait_for "¿ DIRECTORIO ?"
expect_on_screen "RECUPERAR DATOS DE 2021"
type "../ETC  "; wait_for "NOMBRE DE DIRECTORIO NO VALIDO"
key Enter; wait_for "[4] Traspaso desde 2021"
# A folder without the tables.
type 4; wait_for "¿ DIRECTORIO ?"
type "NADA    "; wait_for "NO ESTAN LOS FICHEROS EN EL DIRECTORIO \\NADA!"
key Enter; wait_for "[4] Traspaso desde 2021"
# DORV21: the files named, then the transfer.
type 4; wait_for "¿ DIRECTORIO ?"
type DORV21; key Enter; wait_for "¿ CONTINUAR ?"
expect_on_screen "\"\\DORV21\\SOCEMPRE.DBF\" y"
type +; wait_for "TRASPASO TERMINADO: 1 EMPRESAS"
key Enter; wait_for "[4] Traspaso desde 2021"
[[ -f $root/DORV22/TRASPASO.BAK/SOCDATOS.DBF && -f $root/DORV22/LIBROS.DBF ]] || { echo "backup or extract missing"; exit 1; }
[[ ! -e $root/DORV22/TRASPASO.NEW ]] || { echo "TRASPASO.NEW left behind"; exit 1; }
type -; wait_for "[1] Preparar Declaraciones"
type -; wait_for "¿ SEGURO ?"
type +
for _ in $(seq 300); do [[ -s $root/status ]] && break; sleep 0.1; done
rm -f "$root/status"

# After a restart: company 1 with its 2021 balance sheet filled and 2022 empty.
start
wait_for "Pulse cualquier tecla"
type x1; wait_for "¿ EMPRESA ?"
type 1; key Enter; wait_for "[9] Cuentas Anuales"
expect_on_screen "Empresa    :   1 ANTERIOR, S.L."
type 2; wait_for "BALANCE DE SITUACIÓN (1/7)"
expect_on_screen "A) ACTIVO NO CORRIENTE                                   0.00       12,000.00"
expect_on_screen "TOTAL ACTIVO (A + B)                                     0.00       12,000.00"
key Escape; wait_for "[9] Cuentas Anuales"
type -; wait_for "¿ EMPRESA ?"
type -; wait_for "[1] Preparar Declaraciones"

# The way back: the copy in TRASPASO.BAK put back; the company's 2022 balance sheet is there
# again as it was typed.
type 3; wait_for "[5] Reponer Copia del Traspaso"
type 5; wait_for "¿ CONTINUAR ?"
expect_on_screen "REPONER LA COPIA ANTERIOR AL TRASPASO"
type +; wait_for "COPIA REPUESTA"
key Enter; wait_for "[5] Reponer Copia del Traspaso"
type -; wait_for "[1] Preparar Declaraciones"
type 1; wait_for "¿ EMPRESA ?"
type 1; key Enter; wait_for "[9] Cuentas Anuales"
type 2; wait_for "BALANCE DE SITUACIÓN (1/7)"
expect_on_screen "TOTAL ACTIVO (A + B)                                12,000.00            0.00"
key Escape; wait_for "[9] Cuentas Anuales"
type -; wait_for "¿ EMPRESA ?"
leave_program
echo "transfer: ok"
