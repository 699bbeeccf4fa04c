#!/usr/bin/env bash
# The balance sheet and the profit and loss brought in from a trial balance in the real
# program: a new company, the file chosen in the IMPORTAR folder under the drive root (the
# hand-worked trial balance of the unit tests, in the Windows code page), its preview with the
# checks, "¿ GRABAR ?"; then the figures on the balance sheet screen and in the internet file's
# balance sheet and profit and loss pages.
set -euo pipefail
source "$(dirname "$0")/program_lib.sh" trial-balance "$@"
soc=$root/AEAT/200/20022001.SOC
mkdir -p "$root/AEAT/200" "$root/IMPORTAR"
cp "$(dirname "$0")/data/BALANCE_2022.CSV" "$root/IMPORTAR/"
printf '# the office map: nothing of its own\n' > "$root/IMPORTAR/CUENTAS.TXT"
# A line of the screen that holds both texts.
expect_line() {
  screen | grep -F -- "$1" | grep -qF -- "$2" || { echo "no line with: $1 ... $2"; screen; exit 1; }
}

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
type 1; wait_for "¿ EMPRESA ?"
new_company B12345674 "COMERCIAL PRUEBA, S.L."
type 0; key NPage NPage NPage NPage; wait_for "¿ CORRECTO ?"
key Enter; wait_for "ADMINISTRADORES Y REPRESENTANTES"
type -; wait_for "¿ CORRECTO ?"
key Enter; wait_for "[0] Importar de la contabilidad"

# The import: the list holds the trial balance (the office map is not offered); one year.
type 0; wait_for "Balance de sumas y saldos de 2022"
expect_on_screen "> BALANCE_2022.CSV"
screen | grep -qF "CUENTAS.TXT" && { echo "the office map is offered as a trial balance"; screen; exit 1; }
key Enter; wait_for "¿ IMPORTAR EL EJERCICIO 2021 DE OTRO FICHERO ?"
type -; wait_for "BALANCE: ACTIVO"
expect_on_screen "BALANCE_2022.CSV: 66 cuentas, Windows-1252, \";\", debe, haber y saldo"
expect_line " A3  Inmovilizado material" " 143,250.25 "
key NPage; wait_for "A21 Efectivo y otros activos líquidos"
expect_line "A21 Efectivo y otros activos líquidos" " 41,234.56 "
expect_line "TOTAL ACTIVO" " 329,984.81 "
key NPage NPage NPage NPage; wait_for "COMPROBACIONES"
expect_line " Activo = patrimonio neto y pasivo" " correcto "
expect_line " Resultado del balance = pérdidas y ganancias" " correcto "
expect_line " Debe = haber del balance de sumas y saldos" " correcto "
key Enter; wait_for "¿ GRABAR ?"
type +; wait_for "BALANCE Y PÉRDIDAS Y GANANCIAS IMPORTADOS"
key Enter; wait_for "[9] Cuentas Anuales"

# The balance sheet screen shows the figures stored.
type 2; wait_for "¿ CORRECTO ?"
expect_on_screen "143,250.25"
type " "; type " "; wait_for "41,234.56"
expect_on_screen "329,984.81"
type " "; wait_for "-15,000.00"
type " "; wait_for "41,199.56"
for _ in 1 2 3; do type " "; done
wait_for "[9] Cuentas Anuales"

# The internet file: liquidated, finished, and written by "P ".
liquidate
finish
type 8; wait_for "VISUALIZAR POR PANTALLA"
type "P "; wait_for "¿ IMPRIMIR ?"
type " "; wait_for "COMPROBAR DECLARACIÓN"
expect_on_screen "0 ERRORES"
key Enter; wait_for "¿ CONTINUAR ?"
type +; wait_for "¿ MARCAR COMO IMPRESA"
type +; wait_for "[9] Cuentas Anuales"
type -; wait_for "¿ EMPRESA ?"
leave_program

[[ -s $soc ]] || { echo "no internet file"; exit 1; }
# A page of the file, and an amount as the file writes it: 17 characters, "N" first when negative.
page() { local p=$1; perl -0777 -e 'local $/; open my $f, "<", $ARGV[0] or die; my $s = <$f>; print $1 if $s =~ /<T200\Q$ARGV[1]\E>(.*?)<\/T200\Q$ARGV[1]\E>/s' "$soc" "$p"; }
on_page() {  # page, amount, what
  page "$1" | grep -qF -- "$2" || { echo "page $1 lacks $3 ($2)"; exit 1; }
}
for p in 03000 04000 05000 06000 07000 08000; do [[ -n $(page $p) ]] || { echo "no page $p"; exit 1; }; done
on_page 03000 00000000014325025 "tangible fixed assets 143,250.25"
on_page 04000 00000000004123456 "cash 41,234.56"
on_page 04000 00000000032998481 "total assets 329,984.81"
on_page 05000 N0000000001500000 "uncalled capital -15,000.00"
on_page 05000 00000000004119956 "the result of the year 41,199.56"
on_page 05000 00000000011713525 "long-term bank debts 117,135.25"
on_page 06000 00000000002170000 "suppliers 21,700.00"
on_page 06000 00000000032998481 "total equity and liabilities 329,984.81"
on_page 07000 00000000029800000 "turnover 298,000.00"
on_page 07000 N0000000001560044 "other external services -15,600.44"
on_page 08000 N0000000000500000 "tax on profits -5,000.00"
on_page 08000 00000000004119956 "the result of the year 41,199.56"
echo "trial balance: imported, shown on the balance sheet and written into the internet file"
