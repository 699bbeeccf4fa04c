#!/usr/bin/env bash
# The real program in a detached 80x25 tmux window on a freshly prepared working folder:
# the title screen, the main menu and a sub-menu, a refused answer, the exit question.
set -euo pipefail
program=$1 data=$2 source=$3
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
root=$(mktemp -d)
sock=dorvane-program-$$
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$root"' EXIT
"$source/scripts/prepare-folder.sh" "$data" "$root/DORV22"
tmux -L "$sock" new-session -d -s p -x 80 -y 25 -c "$root/DORV22" \
  env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 DORVANE_UNIDAD="$root" \
  sh -c "$program > $root/out.txt; echo \"status \$?\" >> $root/out.txt; sleep 30"
screen() { tmux -L "$sock" capture-pane -p -t p; }
wait_for() {
  for _ in $(seq 100); do screen | grep -qF -- "$1" && return 0; sleep 0.1; done
  echo "did not see: $1"; screen; exit 1
}
keys() { tmux -L "$sock" send-keys -t p -l -- "$1"; }
wait_for "Pulse cualquier tecla para continuar . . ."
screen | grep -qF "█████▄ ▄████▄ █████▄" || { echo "title letters garbled"; screen; exit 1; }
keys x
wait_for "MENU DE DORVANE-22"
keys 4
wait_for "[4]  [-] Salir"   # refused: it stays in the answer field
screen | grep -qF "MENU DE DORVANE-22" || { echo "4 was not refused"; screen; exit 1; }
keys 3
wait_for "3.- MANTENIMIENTO DE FICHEROS"
wait_for "[4] Traspaso desde 2021"
keys -
wait_for "[1] Preparar Declaraciones"
keys -
wait_for "¿ SEGURO ?"
keys -
wait_for "[1] Preparar Declaraciones"
keys -
wait_for "¿ SEGURO ?"
keys +
for _ in $(seq 100); do grep -q status "$root/out.txt" 2>/dev/null && break; sleep 0.1; done
grep -qF "Salida de DORVANE-22. Gracias por su utilización" "$root/out.txt" || { cat "$root/out.txt"; exit 1; }
grep -qF "status 0" "$root/out.txt" || { cat "$root/out.txt"; exit 1; }
[[ -e $root/DORV22/SOCMEMOR.MEM && -e $root/DORV22/SOCEMPRE.NDX ]] || { ls "$root/DORV22"; exit 1; }
echo "program: title, menus, exit question as expected"
