# Shared by the tests that drive the real program: a fresh working folder prepared from the
# supplied data, a private tmux server, and the ways to start the program and read its screen.
# Sourced as: source program_lib.sh NAME PROGRAM DATA TREE
program=$2 data=$3 tree=$4
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
root=$(mktemp -d)
sock=dorvane-$1-$$
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$root"' EXIT
"$tree/scripts/prepare-folder.sh" "$data" "$root/DORV22"
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

# Starts the program on the working folder; its exit status goes to $root/status.
start() { start_in "$root/DORV22" DORVANE_UNIDAD="$root" sh -c "$program; echo \"status \$?\" > $root/status; sleep 30"; }
expect_on_screen() {
  screen | grep -qF -- "$1" || { echo "not on the screen: $1"; screen; exit 1; }
}
# From the company prompt: out of the program through its exit question; it must end with 0.
leave_program() {
  type -; wait_for "[1] Preparar Declaraciones"
  type -; wait_for "¿ SEGURO ?"
  type +
  for _ in $(seq 300); do [[ -s $root/status ]] && break; sleep 0.1; done
  grep -q "status 0" "$root/status" || { cat "$root/status"; exit 1; }
  rm -f "$root/status"
}

# A new company with its tax number and name, up to its characteristics screen.
new_company() {
  type +; wait_for "Nueva Alta"
  key NPage NPage; type "$1"; key Enter; type "$2"; key Enter
  key NPage NPage NPage; wait_for "¿ CORRECTO ?"
  key Enter; wait_for "Alta Número"
  type +; wait_for "ACTIVIDADES DE LA ENTIDAD"
  type -; wait_for "¿ CORRECTO ?"
  key Enter; wait_for "CARACTERES DE LA DECLARACI"
}
# The rest of the characteristics accepted, no administrators, then profit and loss with a
# turnover of $1 and a balance sheet of as many assets.
accounts() {
  key NPage NPage NPage NPage; wait_for "¿ CORRECTO ?"
  key Enter; wait_for "ADMINISTRADORES Y REPRESENTANTES"
  type -; wait_for "¿ CORRECTO ?"
  key Enter; wait_for "[9] Cuentas Anuales"
  type 3; wait_for "PÉRDIDAS Y GANANCIAS (1/6)"
  type +; type "$1"; key Enter NPage; wait_for "¿ CORRECTO ?"
  type " "; wait_for "PÉRDIDAS Y GANANCIAS (2/6)"
  for page in 3 4 5 6; do type " "; wait_for "PÉRDIDAS Y GANANCIAS ($page/6)"; done
  type " "; wait_for "DISTRIBUCIÓN DEL RESULTADO"
  type " "; wait_for "[9] Cuentas Anuales"
  type 2; wait_for "¿ CORRECTO ?"
  type +; type "$1"; key Enter NPage; wait_for "¿ CORRECTO ?"
  for _ in 1 2 3 4 5 6 7; do type " "; done
  wait_for "[9] Cuentas Anuales"
}
# Finishing from the declaration menu: the summary showing $1, finished without printing, no
# bank account; the accounts finished too, without printing.
finish() {
  type 7; wait_for "RESUMEN DE LA DECLARACI"
  [[ -z ${1:-} ]] || expect_on_screen "$1"
  type +; wait_for "¿ IMPRESION ?"
  type -; wait_for "DATOS FINALES"
  type " "; wait_for "RESUMEN DE LAS CUENTAS ANUALES"
  type +; wait_for "¿ IMPRESION BALANCE"
  type -; wait_for "¿ IMPRESION MEM"
  type -; wait_for "[9] Cuentas Anuales"
}
# From the declaration menu: the adjustments and the five liquidation pages accepted as they
# stand.
liquidate() {
  type 5; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
  type 8; wait_for "AJUSTES AL RESULTADO CONTABLE (A1)"
  for _ in 1 2 3 4 5; do type " "; done
  wait_for "¿ CORRECTO ?"
  type " "; wait_for "LIQUIDACIÓN (1/5)"
  for page in 2 3 4 5; do type " "; wait_for "LIQUIDACIÓN ($page/5)"; done
  type " "; wait_for "1.5.- OTROS DATOS I.SOCIEDADES"
  type -; wait_for "[9] Cuentas Anuales"
}
