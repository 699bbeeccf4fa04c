#!/usr/bin/env bash
# A company taken from an empty working folder through its identification, balance sheet,
# profit and loss, adjustments, liquidation and finishing in the real program; then the program
# is started again and the same figures come back, and an outside reader finds them in the
# tables.
set -euo pipefail
source "$(dirname "$0")/program_lib.sh" liquidation "$@"
# The state of the return as an outside reader finds it in the register.
estado() {
  perl -MXBase -e 'my $t = XBase->new($ARGV[0]) or die XBase->errstr; my @r = $t->get_record(0, "ESTADO"); print "[$r[1]]"' \
    "$root/DORV22/SOCEMPRE.DBF"
}
expect_estado() {
  local got; got=$(estado)
  [[ $got == "$1" ]] || { echo "ESTADO $got, expected $1 ($2)"; screen; exit 1; }
}

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
type 1; wait_for "¿ EMPRESA ?"
type +; wait_for "Nueva Alta"
key NPage NPage; type B12345674; key Enter; type "ACME, S.L."; key Enter
key NPage NPage NPage; wait_for "¿ CORRECTO ?"
key Enter; wait_for "Alta Número"
type +; wait_for "ACTIVIDADES DE LA ENTIDAD"
type -; wait_for "¿ CORRECTO ?"
key Enter; wait_for "CARACTERES DE LA DECLARACI"
type 0; key NPage NPage NPage NPage; wait_for "¿ CORRECTO ?"
key Enter; wait_for "ADMINISTRADORES Y REPRESENTANTES"
type -; wait_for "¿ CORRECTO ?"
key Enter; wait_for "[9] Cuentas Anuales"
expect_estado "[]" "a new company"

# Profit and loss: a turnover of 100,000.00, the six pages and the distribution accepted.
type 3; wait_for "PÉRDIDAS Y GANANCIAS (1/6)"
type +; type 100000; key Enter NPage; wait_for "¿ CORRECTO ?"
type " "; wait_for "PÉRDIDAS Y GANANCIAS (2/6)"
for page in 3 4 5 6; do type " "; wait_for "PÉRDIDAS Y GANANCIAS ($page/6)"; done
type " "; wait_for "DISTRIBUCIÓN DEL RESULTADO"
type " "; wait_for "[9] Cuentas Anuales"
# Balance sheet: 100,000.00 of assets against the result of the year.
type 2; wait_for "¿ CORRECTO ?"
type +; type 100000; key Enter NPage; wait_for "¿ CORRECTO ?"
for _ in 1 2 3 4 5 6 7; do type " "; done
wait_for "[9] Cuentas Anuales"

# Other tax data, [8]: six adjustment pages accepted as they stand, then the liquidation.
type 5; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
type 8; wait_for "AJUSTES AL RESULTADO CONTABLE (A1)"
for _ in 1 2 3 4 5; do type " "; done
wait_for "¿ CORRECTO ?"
type " "; wait_for "LIQUIDACIÓN (1/5)"
expect_estado "[]" "the liquidation started"
# 100,000.00 at 25 %: 25,000.00.
expect_on_screen "25,000.00"
type " "; wait_for "LIQUIDACIÓN (2/5)"
type " "; wait_for "LIQUIDACIÓN (3/5)"
type " "; wait_for "LIQUIDACIÓN (4/5)"
# 123.456 typed in the first withholding (row 7, column 48): the amount is full at 123.45, the
# "6" is refused and the cursor stays in the box; Enter takes 123.45 (25,000.00 - 123.45 =
# 24,876.55) and moves to the next box, on the same row at column 66, which holds no 6.00.
cursor() { tmux -L "$sock" display -p -t p '#{cursor_y} #{cursor_x}'; }
wait_cursor() {  # row, and the first and last column the cursor may stand on
  for _ in $(seq 300); do
    read -r y x <<<"$(cursor)"
    [[ $y == "$1" ]] && (( x >= $2 && x <= $3 )) && return 0
    sleep 0.1
  done
  echo "the cursor is at $(cursor), not on row $1 between columns $2 and $3"; screen; exit 1
}
type +; wait_cursor 7 48 59
type 123.456; wait_for "123.45"
wait_cursor 7 48 59
key Enter; wait_cursor 7 66 77; wait_for "24,876.55"
screen | sed -n 8p | cut -c67- | grep -qF "6.00" && { echo "the refused digit reached the next box"; screen; exit 1; }
# Back to the first box: 1,500.00 withheld instead: 23,500.00.
key Up; wait_cursor 7 48 59
type 1500; key Enter NPage; wait_for "23,500.00"
type " "; wait_for "LIQUIDACIÓN (5/5)"
# 3,000.00 paid on account: 20,500.00 to pay.
type +; type 3000; key Enter NPage; wait_for "20,500.00"
expect_estado "[]" "before the last page is accepted"
type " "; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
expect_estado "[L]" "the liquidation accepted"
type -; wait_for "[9] Cuentas Anuales"

# [7] finishing: the summary shows the stored result; finished, pending print; the bank account
# (ES91 2100 0418 4502 0005 1332) on the final data screen; the accounts finished too.
type 7; wait_for "RESUMEN DE LA DECLARACI"
expect_on_screen "Resultado a ingresar (+) / devolver (-)  . .     20,500.00"
type +; wait_for "¿ IMPRESION ?"
type -; wait_for "DATOS FINALES"
expect_estado "[-]" "finished, pending print"
type +; type 91210004184502000513; type 32; key Enter; wait_for "¿ CORRECTO ?"
type " "; wait_for "RESUMEN DE LAS CUENTAS ANUALES"
type +; wait_for "¿ IMPRESION BALANCE"
type -; wait_for "¿ IMPRESION MEM"
type -; wait_for "[9] Cuentas Anuales"

# [8] the review: page 12 on the screen, block after block, End at the second pause; every
# page into VISSOCIE.TXT, opened in the pager; then "P " prepares the internet file in
# AEAT/200 once its check is accepted, and the return is marked printed.
type 8; wait_for "VISUALIZAR POR PANTALLA"
type 12; wait_for "PAGINA 12: LIQUIDACION"
expect_on_screen "Resultado de la cuenta de pérdidas y ganancias [00500]             100,000.00"
type x; wait_for "Donativos y liberalidades"
key End; wait_for "VISUALIZAR POR PANTALLA"
type +; wait_for "VISUALIZAR POR IMPRESORA"
type 00; wait_for "PAGINA 1: IDENTIFICACION"
key q; wait_for "VISUALIZAR POR IMPRESORA"
grep -qa "PAGINA 12: LIQUIDACION" "$root/DORV22/VISSOCIE.TXT" || { echo "VISSOCIE.TXT lacks page 12"; exit 1; }
type +; wait_for "VISUALIZAR POR PANTALLA"
type "P "; wait_for "¿ IMPRIMIR ?"
# The check before the file: no error, the warnings of a company entered without
# administrators, activity, address or figures of the year before; the user goes on.
type " "; wait_for "COMPROBAR DECLARACIÓN"
expect_on_screen "AVISO ADM  PÁG. 2  SIN ADMINISTRADORES"
expect_on_screen "0 ERRORES, 4 AVISOS"
key Enter; wait_for "¿ CONTINUAR ?"
type +; wait_for "¿ MARCAR COMO IMPRESA"
type +; wait_for "[9] Cuentas Anuales"
expect_estado "[+]" "the internet file prepared and marked printed"

type -; wait_for "¿ EMPRESA ?"
leave_program

# The section records as an outside reader finds them: L1 the base, the rate and the gross
# tax; L5 the result.
sections=$(perl -MXBase -e '
  my $t = XBase->new($ARGV[0]) or die XBase->errstr;
  for my $i (0 .. $t->last_record) {
    my @r = $t->get_record($i); next if $r[0];
    print "$r[2] ", join(" ", map { $r[$_] + 0 } 3, 9, 10), "\n" if $r[2] eq "L1";
    print "$r[2] ", join(" ", map { $r[$_] + 0 } 3, 7, 21), "\n" if $r[2] eq "L5";
  }' "$root/DORV22/SOCDATOS.DBF")
grep -qx "L1 100000 25 25000" <<<"$sections" || { echo "L1 as read: $sections"; exit 1; }
grep -qx "L5 23500 3000 20500" <<<"$sections" || { echo "L5 as read: $sections"; exit 1; }
bank=$(perl -MXBase -e '
  my $t = XBase->new($ARGV[0]) or die XBase->errstr;
  for my $i (0 .. $t->last_record) { my @r = $t->get_record($i); print "$r[3]\n" if !$r[0] && $r[2] eq "BA"; }' \
  "$root/DORV22/SOCCARAC.DBF")
[[ $bank == "9121000418450200051332" ]] || { echo "BA as read: [$bank]"; exit 1; }

# The internet file the review wrote, from the stored data: page "1 " says
# 20,500.00 to pay by direct debit ("U"), the tax number and the name; page "3 " starts with the
# non-current assets, 100,000.00 in cents; page "14" with the base, then after eleven amounts
# the rate 25 in hundredths and the gross tax 25,000.00; page "D " carries the account.
soc=$root/AEAT/200/20022001.SOC
bytes() { dd if="$soc" bs=1 skip="$1" count="$2" 2>/dev/null; }
at() { grep -obaF -- "$1" "$soc" | head -1 | cut -d: -f1; }
[[ $(bytes 0 17) == "<T200020220A0000>" ]] || { echo "form tag: $(bytes 0 17)"; exit 1; }
[[ $(bytes 328 12) == "<T20001000> " ]] || { echo "page 1 tag: $(bytes 328 12)"; exit 1; }
[[ $(bytes 340 20) == "UB12345674ACME, S.L." ]] || { echo "page 1: $(bytes 340 20)"; exit 1; }
# Page records: 12 + body + 200 + 12: page "1 " 733, "2 " 2024, "2A" 2657; page "3 " body at
# 328 + 733 + 2024 + 2657 + 12.
[[ $(bytes 5754 17) == "00000000010000000" ]] || { echo "page 3: $(bytes 5742 40)"; exit 1; }
p14=$(( $(at "<T20014000> ") + 12 ))
[[ $(bytes "$p14" 17) == "00000000010000000" ]] || { echo "page 14 base: $(bytes "$p14" 17)"; exit 1; }
[[ $(bytes $((p14 + 17 + 187)) 4) == "2500" ]] || { echo "page 14 rate: $(bytes $((p14 + 204)) 4)"; exit 1; }
[[ $(bytes $((p14 + 17 + 187 + 4 + 187)) 17) == "00000000002500000" ]] || { echo "page 14 gross tax"; exit 1; }
pd=$(at "<T200DID00> ")
[[ -n $pd ]] && grep -qaF "ES9121000418450200051332" "$soc" || { echo "page D or the account missing"; exit 1; }
[[ $(bytes $(( $(stat -c %s "$soc") - 18 )) 18) == "</T200020220A0000>" ]] || { echo "closing tag"; exit 1; }
[[ $(tr -cd '\r\n\032' < "$soc" | wc -c) == 0 ]] || { echo "a line end or end-of-file mark in the file"; exit 1; }

# Again: the finishing summary and the liquidation open on the same figures.
start
wait_for "Pulse cualquier tecla"
type x1; wait_for "¿ EMPRESA ?"
type 1; key Enter; wait_for "[1] Datos de Identificaci"
expect_estado "[+]" "after the restart"
type 7; wait_for "RESUMEN DE LA DECLARACI"
expect_on_screen "Parte del resultado  . . . . . . . . . . . .     23,500.00"
expect_on_screen "Resultado a ingresar (+) / devolver (-)  . .     20,500.00"
type +; wait_for "¿ IMPRESION ?"
type +; wait_for "DATOS FINALES"
expect_on_screen "ES91 2100 0418 4502 0005 1332"
expect_estado "[+]" "finished and printed"
type " "; wait_for "RESUMEN DE LAS CUENTAS ANUALES"
type -; wait_for "[9] Cuentas Anuales"
type 5; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
type 8; wait_for "AJUSTES AL RESULTADO CONTABLE (A1)"
for _ in 1 2 3 4 5 6; do type " "; done
wait_for "LIQUIDACIÓN (1/5)"
for page in 2 3 4 5; do type " "; wait_for "LIQUIDACIÓN ($page/5)"; done
expect_on_screen "Resultado a ingresar (+) / devolver (-)          20,500.00"
key Escape; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
expect_estado "[]" "a liquidation left unfinished"
echo "liquidation: computed, stored, read from outside and found again"
