#!/usr/bin/env bash
# The special regimes in the real program. A cooperative under joint taxation, in a tax group
# and with a merger, and a joint venture taxed through its members, each taken through its
# screens, the liquidation, finishing and the internet file; the program is started again and
# the figures come back. The internet file holds the pages of the special regimes exactly for
# the company they belong to.
set -euo pipefail
source "$(dirname "$0")/program_lib.sh" regimes "$@"

# Finishing: finished without printing, the summary's result checked, no bank account; then the
# internet file prepared from the review, its check's warnings accepted, and the return marked
# printed.
finish_and_file() {
  finish "$1"
  type 8; wait_for "VISUALIZAR POR PANTALLA"
  type "P "; wait_for "¿ IMPRIMIR ?"
  # The check's warnings (no administrators, activity, address, figures of the year before) accepted.
  type " "; wait_for "COMPROBAR DECLARACIÓN"
  key Enter; wait_for "¿ CONTINUAR ?"
  type +; wait_for "¿ MARCAR COMO IMPRESA"
  type +; wait_for "[9] Cuentas Anuales"
}

start
wait_for "Pulse cualquier tecla"
type x; wait_for "MENU DE DORVANE-22"
type 1; wait_for "¿ EMPRESA ?"

# ---- Company 1: a cooperative (the rest of the cooperatives, taxed at 20 %) under joint
# taxation, in a tax group, with a merger.
new_company B12345674 "COOP, S.COOP."
type 4; wait_for "TABLA DE TIPOS"
type 3; wait_for "Rdos.Cooperativos"
type 20; key Enter; wait_for "¿VALE?"
key Enter; wait_for "Grupo fiscal"
key Enter Enter Enter Enter Enter; type +          # joint taxation
key Enter Enter Enter Enter Enter Enter Enter; type ++  # merger, then the group
accounts 12000

type 5; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
expect_on_screen "»[5] Cooperativas"
expect_on_screen "»[6] Tributación Conjunta"
# [1]: no shareholders and no holdings; the group with an amount of 1,234.56, then a merger.
type 1; wait_for "SOCIOS O PARTÍCIPES DE LA ENTIDAD"
type -; wait_for "¿ CORRECTO ?"
type " "; wait_for "PARTICIPACIONES EN OTRAS ENTIDADES"
type -; wait_for "¿ CORRECTO ?"
type " "; wait_for "GRUPO FISCAL"
wait_for "¿ CORRECTO ?"
type +; type 1234.56; key Enter NPage NPage NPage NPage; wait_for "¿ CORRECTO ?"
expect_on_screen "1,234.56"
type " "; wait_for "FUSIONES, ESCISIONES"
wait_for "¿ CORRECTO ?"
type +A; key Enter NPage NPage; wait_for "¿ CORRECTO ?"
expect_on_screen "Fusión"
type " "; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
# [6]: 1,000,000.00 of volume, 250,000.00 of it in the first foral territory: 25.00 %, the
# State the 75.00 % left.
type 6; wait_for "TRIBUTACIÓN CONJUNTA CON EL ESTADO"
type +; type 1000000; key Enter Enter; type 250000; key Enter NPage; wait_for "¿ CORRECTO ?"
expect_on_screen "Territorio común (Estado)                        750,000.00   75.00"
type " "; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
# [5]: cooperative income 8,000.00 and extra-cooperative 1,000.00: the rest of the result,
# 3,000.00, joins the extra-cooperative result, 4,000.00.
type 5; wait_for "COOPERATIVAS: RESULTADOS"
type +; type 8000; key Enter; type 1000; key Enter NPage NPage; wait_for "¿ CORRECTO ?"
expect_on_screen "RESULTADOS                                             8,000.00     4,000.00"
type " "; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"

# [8]: the adjustments as they stand, with a cooperative reduction of 6,000.00 typed (half of
# 12,000.00, the most it may take); then the cooperative's page again: 4,000.00 of the 6,000.00
# reduction is the cooperative's. Bases 8,000.00 - 4,000.00 = 4,000.00 at 20 % and 4,000.00 -
# 2,000.00 = 2,000.00 at 25 %: 800.00 + 500.00 = 1,300.00.
type 8; wait_for "AJUSTES AL RESULTADO CONTABLE (A1)"
for _ in 1 2 3 4 5; do type " "; done
wait_for "AJUSTES AL RESULTADO CONTABLE (A6)"
type +; key Enter Enter Enter Enter; type 6000; key Enter NPage; wait_for "¿ CORRECTO ?"
type " "; wait_for "COOPERATIVAS: RESULTADOS"
type +; key NPage; key Enter Enter; type 4000; key Enter NPage; wait_for "¿ CORRECTO ?"
expect_on_screen "BASES IMPONIBLES                                       4,000.00     2,000.00"
type " "; wait_for "LIQUIDACIÓN (1/5)"
expect_on_screen "1,300.00"
for page in 2 3 4 5; do type " "; wait_for "LIQUIDACIÓN ($page/5)"; done
# The State takes 75 %, 975.00, and the foral administrations the 325.00 left.
expect_on_screen "975.00"
expect_on_screen "325.00"
# Then the split of the foral part: all of it, 325.00, to the first foral administration.
type " "; wait_for "LIQUIDACIÓN DEL GRUPO EN TRIBUTACIÓN CONJUNTA"
wait_for "¿ CORRECTO ?"
screen | grep -F "Parte foral" | grep -qF "325.00" || { echo "the foral part is not the first administration's"; screen; exit 1; }
type " "; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
type -; wait_for "[9] Cuentas Anuales"
finish_and_file "975.00"
type -; wait_for "¿ EMPRESA ?"

# ---- Company 2: a joint venture taxed through its members: 60 % resident, 40 % not.
new_company B87654323 "UTE, S.L."
type 3; wait_for "TABLA DE TIPOS"
type 3; wait_for "¿VALE?"
type " "; wait_for "Grupo fiscal"
accounts 12000
type 5; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
expect_on_screen "»[4] Agrup.Int.Econ./UTE"
# [4]: nothing imputed on the page; the members list.
type 4; wait_for "TRANSPARENCIA FISCAL: IMPORTES"
type " "; wait_for "SOCIOS DE LA ENTIDAD EN TRANSPARENCIA"
type 12345678Z; key Enter; type " FR"; type "SOCIO UNO"; key Enter; type 28; type 60; key Enter
type 23; key Enter Enter; type " FX"; type "SOCIO DOS"; key Enter; type 28; type 40; key Enter
type -; wait_for "¿ CORRECTO ?"
type " "; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
# [8]: the members' list stored again with their shares of the base 12,000.00; then the
# non-residents' 40 %, 4,800.00, taxed at 25 %: 1,200.00.
type 8; wait_for "AJUSTES AL RESULTADO CONTABLE (A1)"
for _ in 1 2 3 4 5 6; do type " "; done
wait_for "SOCIOS DE LA ENTIDAD EN TRANSPARENCIA"
expect_on_screen "7,200.00"
type " "; wait_for "LIQUIDACIÓN (1/5)"
expect_on_screen "1,200.00"
for page in 2 3 4 5; do type " "; wait_for "LIQUIDACIÓN ($page/5)"; done
type " "; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
type -; wait_for "[9] Cuentas Anuales"
finish_and_file "1,200.00"
type -; wait_for "¿ EMPRESA ?"
leave_program

# The pages of the special regimes: the group (21), the cooperative (22), the merger (23) and
# joint taxation (26) for the cooperative; the members (24) for the joint venture.
pages() { grep -oaE '<T200(21|22|23|24|26)000>' "$1" | tr -d '<>' | sed 's/^T200//; s/000$//' | tr '\n' ' '; }
[[ $(pages "$root/AEAT/200/20022001.SOC") == "21 22 23 26 " ]] || { echo "company 1 pages: $(pages "$root/AEAT/200/20022001.SOC")"; exit 1; }
[[ $(pages "$root/AEAT/200/20022002.SOC") == "24 " ]] || { echo "company 2 pages: $(pages "$root/AEAT/200/20022002.SOC")"; exit 1; }

# Again: the cooperative's screens and liquidation show the same figures.
start
wait_for "Pulse cualquier tecla"
type x1; wait_for "¿ EMPRESA ?"
type 1; key Enter; wait_for "[1] Datos de Identificaci"
type 5; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
type 6; wait_for "TRIBUTACIÓN CONJUNTA CON EL ESTADO"
expect_on_screen "Territorio foral: Álava                          250,000.00   25.00"
type " "; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
type 5; wait_for "COOPERATIVAS: RESULTADOS"
expect_on_screen "BASES IMPONIBLES                                       4,000.00     2,000.00"
key Escape; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
type 8; wait_for "AJUSTES AL RESULTADO CONTABLE (A1)"
for _ in 1 2 3 4 5 6; do type " "; done
wait_for "COOPERATIVAS: RESULTADOS"
type " "; wait_for "LIQUIDACIÓN (1/5)"
expect_on_screen "1,300.00"
key Escape; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
echo "regimes: screens, liquidation, internet file pages and the figures again after a restart"
