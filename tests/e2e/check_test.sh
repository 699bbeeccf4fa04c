#!/usr/bin/env bash
# The check before the internet file in the real program. A finished company whose previous
# year's balance sheet no longer balances (its figures changed by another program, as imported
# or transferred data may be): "P " lists the error and writes nothing; once the previous year
# is mended on its screen, liquidated and finished again, "P " writes the file after its
# warnings.
set -euo pipefail
source "$(dirname "$0")/program_lib.sh" check "$@"
soc=$root/AEAT/200/20022001.SOC
mkdir -p "$root/AEAT/200"

# The balance sheet's first asset: the current year as it stands, the previous year $1.
previous_assets() {
  type 2; wait_for "¿ CORRECTO ?"
  type +; key Enter; type "$1"; key Enter NPage; wait_for "¿ CORRECTO ?"
  for _ in 1 2 3 4 5 6 7; do type " "; done
  wait_for "[9] Cuentas Anuales"
}

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
type 1; wait_for "¿ EMPRESA ?"
new_company B12345674 "ACME, S.L."
type 0
accounts 100000
liquidate
finish

# Another program puts 10.00 of assets into 2021 (the first value of the third balance sheet
# record) with nothing against them; the company is taken again.
type -; wait_for "¿ EMPRESA ?"
perl -MXBase -e '
  my $t = XBase->new($ARGV[0]) or die XBase->errstr;
  my @names = $t->field_names;
  my $n = 0;
  for my $i (0 .. $t->last_record) {
    my @r = $t->get_record($i); next if $r[0];
    next unless $r[1] == 1 && $r[2] =~ /^B ?$/;
    if (++$n == 3) { $t->update_record_hash($i, $names[2] => 10) or die $t->errstr; }
  }
  die "no third balance sheet record" if $n < 3;
  $t->close;' "$root/DORV22/SOCDATOS.DBF"
type 1; key Enter; wait_for "[1] Datos de Identificaci"

type 8; wait_for "VISUALIZAR POR PANTALLA"
type "P "; wait_for "¿ IMPRIMIR ?"
type " "; wait_for "COMPROBAR DECLARACIÓN"
expect_on_screen "ERROR BAL2 PÁG. 6  [00252] ACTIVO 10,00 <> PATRIMONIO NETO Y PASIVO 0,00"
expect_on_screen "1 ERROR, 3 AVISOS"
key Enter; wait_for "¡ DECLARACIÓN CON ERRORES: NO SE GRABA EL FICHERO !"
key Enter; wait_for "[9] Cuentas Anuales"
[[ ! -e $soc ]] || { echo "the file was written with an error"; exit 1; }

# Mended: the 2021 assets back to 0; liquidated and finished again; the warnings accepted.
previous_assets 0
liquidate
finish
type 8; wait_for "VISUALIZAR POR PANTALLA"
type "P "; wait_for "¿ IMPRIMIR ?"
type " "; wait_for "COMPROBAR DECLARACIÓN"
expect_on_screen "0 ERRORES, 4 AVISOS"
screen | grep -qF "ERROR BAL2" && { echo "the mended balance sheet is still listed"; screen; exit 1; }
key Enter; wait_for "¿ CONTINUAR ?"
type +; wait_for "¿ MARCAR COMO IMPRESA"
type +; wait_for "[9] Cuentas Anuales"
[[ -s $soc ]] || { echo "no file once mended"; exit 1; }
[[ $(head -c 17 "$soc") == "<T200020220A0000>" ]] || { echo "not an internet file"; exit 1; }

type -; wait_for "¿ EMPRESA ?"
leave_program
