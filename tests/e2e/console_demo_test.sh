#!/usr/bin/env bash
# Runs the console demo in a detached 80x25 tmux window, types into its form as a person would,
# and checks the screen and the values it reports.
set -euo pipefail
demo=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
sock=dorvane-demo-$$
out=$(mktemp)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -f "$out"' EXIT
source "$(dirname "$0")/tmux_lib.sh"
start_in "$PWD" sh -c "$demo > $out; sleep 30"
wait_for "Ventana de Datos"
screen | grep -qF "╔══════════" || { echo "frame characters are garbled"; screen; exit 1; }
screen | grep -qF "ÁÉÍÓÚ ñÑ ¿? ¡!" || { echo "accented letters are garbled"; screen; exit 1; }
screen | grep -qF "1,250.00" || { echo "amount not shown"; screen; exit 1; }
type "acme año"
key Enter
wait_for "un signo menos"
type "-42.5"
key Enter
wait_for "Dato obligatorio . dd-mm-aa"
type "010222"
key Enter
wait_for "¿ OPCION ?"
# Escape and the answer at once, as a fast typist would: Escape does nothing at this prompt and
# the "+" that follows within the same instant still answers it.
key Escape +
for _ in $(seq 300); do [ -s "$out" ] && break; sleep 0.1; done
grep -qF "nombre=[ACME AÑO            ] importe=-42.50 fecha=01-02-22" "$out" || { echo "got: $(cat "$out")"; exit 1; }
echo "console demo: screen and keys as expected"
