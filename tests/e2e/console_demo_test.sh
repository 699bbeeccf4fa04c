#!/usr/bin/env bash
# Runs the console demo in a detached 80x25 tmux window, types into its form as a person would,
# and checks the screen and the values it reports.
set -euo pipefail
demo=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
sock=dorvane-demo-$$
out=$(mktemp)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -f "$out"' EXIT
tmux -L "$sock" new-session -d -s demo -x 80 -y 25 \
  env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 sh -c "$demo > $out; sleep 30"
screen() { tmux -L "$sock" capture-pane -p -t demo; }
wait_for() {
  for _ in $(seq 100); do screen | grep -qF -- "$1" && return 0; sleep 0.1; done
  echo "did not see: $1"; screen; exit 1
}
wait_for "Ventana de Datos"
screen | grep -qF "╔══════════" || { echo "frame characters are garbled"; screen; exit 1; }
screen | grep -qF "ÁÉÍÓÚ ñÑ ¿? ¡!" || { echo "accented letters are garbled"; screen; exit 1; }
screen | grep -qF "1,250.00" || { echo "amount not shown"; screen; exit 1; }
tmux -L "$sock" send-keys -t demo -l -- "acme año"
tmux -L "$sock" send-keys -t demo Enter
wait_for "un signo menos"
tmux -L "$sock" send-keys -t demo -l -- "-42.5"
tmux -L "$sock" send-keys -t demo Enter
wait_for "Dato obligatorio . dd-mm-aa"
tmux -L "$sock" send-keys -t demo -l -- "010222"
tmux -L "$sock" send-keys -t demo Enter
wait_for "¿ OPCION ?"
tmux -L "$sock" send-keys -t demo -l -- "+"
for _ in $(seq 100); do [ -s "$out" ] && break; sleep 0.1; done
grep -qF "nombre=[ACME AÑO            ] importe=-42.50 fecha=01-02-22" "$out" || { echo "got: $(cat "$out")"; exit 1; }
echo "console demo: screen and keys as expected"
