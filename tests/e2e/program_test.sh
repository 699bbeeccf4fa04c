#!/usr/bin/env bash
# The real program in a detached 80x25 tmux window on a freshly prepared working folder:
# the title screen, the main menu and a sub-menu, a refused answer, the exit question.
set -euo pipefail
program=$1 data=$2 tree=$3
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
root=$(mktemp -d)
sock=dorvane-program-$$
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$root"' EXIT
"$tree/scripts/prepare-folder.sh" "$data" "$root/DORV22"
source "$(dirname "$0")/tmux_lib.sh"
start_in "$root/DORV22" DORVANE_UNIDAD="$root" sh -c "$program > $root/out.txt; echo \"status \$?\" >> $root/out.txt; sleep 30"
wait_for "Pulse cualquier tecla para continuar . . ."
screen | grep -qF "█████▄ ▄████▄ █████▄" || { echo "title letters garbled"; screen; exit 1; }
type x
wait_for "MENU DE DORVANE-22"
type 5
wait_for "[5]  [-] Salir"   # refused: it stays in the answer field
screen | grep -qF "MENU DE DORVANE-22" || { echo "5 was not refused"; screen; exit 1; }
type 3
wait_for "3.- MANTENIMIENTO DE FICHEROS"
wait_for "[4] Traspaso desde 2021"
type -
wait_for "[1] Preparar Declaraciones"
type 4
wait_for "4.- PRESENTACIÓN EN BLOQUE"
wait_for "[3] Depósitos Digitales de las Cuentas Acabadas"
type -
wait_for "[4] Presentación en Bloque"
type -
wait_for "¿ SEGURO ?"
type -
wait_for "[1] Preparar Declaraciones"
type -
wait_for "¿ SEGURO ?"
type +
for _ in $(seq 300); do grep -q status "$root/out.txt" 2>/dev/null && break; sleep 0.1; done
grep -qF "Salida de DORVANE-22. Gracias por su utilización" "$root/out.txt" || { cat "$root/out.txt"; exit 1; }
grep -qF "status 0" "$root/out.txt" || { cat "$root/out.txt"; exit 1; }
[[ -e $root/DORV22/SOCMEMOR.MEM && -e $root/DORV22/SOCEMPRE.NDX ]] || { ls "$root/DORV22"; exit 1; }
echo "program: title, menus, exit question as expected"
