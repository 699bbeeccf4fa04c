#!/usr/bin/env bash
# The review of the annual accounts and their digital deposit in the real program: a company
# with its management report and meeting certificate, its return liquidated and its accounts
# finished, reviewed on the screen; the deposit written into the folder the registry's
# program prepared, the notes and the certificate shown in the pager; the company stays
# reserved until the user leaves it.
set -euo pipefail
source "$(dirname "$0")/program_lib.sh" accounts-review "$@"
command -v perl >/dev/null && perl -MXBase -e1 2>/dev/null || { echo "perl with XBase is not installed"; exit 1; }
register() {
  perl -MXBase -e 'my $t = XBase->new($ARGV[0]) or die XBase->errstr; my @r = $t->get_record(0, $ARGV[1]); print "[$r[1]]"' \
    "$root/DORV22/SOCEMPRE.DBF" "$1"
}
expect_register() {
  local got; got=$(register "$1")
  [[ $got == "$2" ]] || { echo "$1 $got, expected $2 ($3)"; screen; exit 1; }
}

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
type 1; wait_for "¿ EMPRESA ?"
new_company B12345674 "ACME & CIA, S.L."
type 0
accounts 12000

# The management report (one line) and the certificate (model C5), before finishing.
type 6; wait_for "1.6.- OTROS DATOS CUENTAS ANUALES"
type 2; wait_for "¿ CORRECTO ?"
type +; type "Las ventas <crecieron> un 10 % & mas"; key Enter NPage; wait_for "¿ CORRECTO ?"
type " "; wait_for "1.6.- OTROS DATOS CUENTAS ANUALES"
type 3; wait_for "¿ MODELO ?"
type 5; wait_for "Modelo C5"
key Enter; type madrid; key Enter; type "anuncio en la web"; key Enter
type 5; key Enter; type 60; key Enter NPage; wait_for "¿ CORRECTO ?"
type " "; wait_for "1.6.- OTROS DATOS CUENTAS ANUALES"
type -; wait_for "[9] Cuentas Anuales"

# The liquidation as it stands, then finishing: the return and the accounts finished.
liquidate
finish

# [9]: the balance sheet and the profit and loss on the screen, both years' columns.
type 9; wait_for "1.9.- CUENTAS VISUALIZAR POR PANTALLA"
expect_on_screen "»[I] Informe de Gestión"
expect_on_screen "»[C] Certificación de Junta"
type 1; wait_for "BALANCE PYMES (1/5): ACTIVO"
expect_on_screen "ACTIVO                                              EJERCI.2022  EJERCI.2021"
expect_on_screen "A) ACTIVO NO CORRIENTE                                 12,000.00"
key End; wait_for "1.9.- CUENTAS VISUALIZAR POR PANTALLA"
type 2; wait_for "PERDIDAS Y GANANCIAS PYMES (1/2)"
expect_on_screen "1. Importe neto de la cifra de negocios                12,000.00"
key End; wait_for "1.9.- CUENTAS VISUALIZAR POR PANTALLA"

# The deposit, telematic: the registry's program made the deposit folder of company 1.
mkdir -p "$root/D2_2022/001"
printf '<Esquema/>' > "$root/D2_2022/001/DEPOSITO.XML"
type T; wait_for "1.9.T.- DEPOSITO DIGITAL: TELEMATICO"
expect_on_screen "¡ ATENCION ! Se pasará a la carpeta \\D2_2022\\001"
expect_on_screen "ESTADO DE IMPRESION : PENDIENTE"
# The check before the deposit: no error; the warnings of a company without administrators,
# notes tables or figures of the year before, accepted.
type " "; wait_for "COMPROBAR DECLARACIÓN"
expect_on_screen "AVISO MEM  MEMORIA SIN DATOS: CUADROS NORMALIZADOS MP5 A MP15 EN BLANCO"
expect_on_screen "0 ERRORES,"
key Enter; wait_for "¿ CONTINUAR ?"
# The notes in the pager, then the certificate; each left with "q".
type +; wait_for "MEMORIA DE LAS CUENTAS ANUALES (MODELO PYMES)"
expect_on_screen "Sociedad:   ACME & CIA, S.L."
key q; wait_for "CERTIFICACION DEL ACUERDO DE APROBACION DE CUENTAS"
expect_on_screen "de la sociedad ACME & CIA, S.L. N.I.F. B12345674"
key q; wait_for "¿ MARCAR COMO IMPRESA"
type +; wait_for "[9] Cuentas Anuales"
expect_register CUENTA "[+]" "the deposit marked printed"
expect_register MEMORIA "[+]" "the deposit marked printed"
expect_register CARACTER "[R]" "still in the declaration menu"
type -; wait_for "¿ EMPRESA ?"
expect_register CARACTER "[]" "the company left"
leave_program

# The deposit's XML: well-formed, plain ASCII, with the turnover and the name's "&" escaped.
xml=$root/D2_2022/001/DEPOSITO.XML
xmllint --noout "$xml" || { echo "DEPOSITO.XML is not well-formed"; exit 1; }
LC_ALL=C grep -q '[^[:print:][:space:]]' "$xml" && { echo "DEPOSITO.XML holds a byte outside ASCII"; exit 1; }
grep -qF "<Clave><Codigo>40100</Codigo><Valor>12000.00</Valor></Clave>" "$xml" || { echo "no turnover key"; exit 1; }
grep -qF "<RazonSocial>ACME &amp; CIA, S.L.</RazonSocial>" "$xml" || { echo "name: $(grep RazonSocial "$xml")"; exit 1; }
[[ -s $root/DORV22/MEMORIAS/MEM22001.TXT && -s $root/DORV22/CERTIFIC/CER22001.TXT ]] || { echo "text files missing"; exit 1; }
echo "accounts review: ok"
