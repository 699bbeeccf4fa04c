#!/usr/bin/env bash
# Prepares a working folder from the supplied data: prepare-folder.sh DATA_FOLDER WORK_FOLDER.
# The folder and the output folders beside it are made when missing; the start configuration
# and the empty tables are placed only where neither the file nor its table exists (the
# program turns them into SOCMEMOR.MEM and the tables on its first run); the fixed texts are
# replaced when the program ships other ones, and their index is then rebuilt at start-up.
set -euo pipefail
data=$1 work=$2
root=$(dirname "$work")
mkdir -p "$work/MEMORIAS" "$work/CERTIFIC" "$root/AEAT/200" "$root/D2_2022"
for t in SOCEMPRE SOCCARAC SOCDATOS; do
  [[ -e $work/$t.DBF || -e $work/$t.RES ]] || cp "$data/$t.RES" "$work/"
done
[[ -e $work/SOCMEMOR.MEM || -e $work/SOCMEMOR.RES ]] || cp "$data/SOCMEMOR.RES" "$work/"
[[ -e $work/SOCSOLO1.NEG ]] || cp "$data/SOCSOLO1.NEG" "$work/"
if ! cmp -s "$data/SOCTEXTO.DBF" "$work/SOCTEXTO.DBF"; then
  cp "$data/SOCTEXTO.DBF" "$work/SOCTEXTO.DBF"
  rm -f "$work/SOCTEXTO.NDX"
fi
