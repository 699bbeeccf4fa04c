#!/usr/bin/env bash
# The layer check passes a tree whose includes point down and fails one that includes upwards.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/core" "$tree/store" "$tree/shell"
printf '#include "core/money.h"\n' > "$tree/store/sections.cpp"
printf '#include "store/sections.h"\n#include "kit.h"\n' > "$tree/shell/kit.cpp"
"$check" "$tree" || { echo "a sound tree was refused"; exit 1; }
printf '#include <string>\n\n#include "shell/kit.h"\n' > "$tree/store/tables.cpp"
if out=$("$check" "$tree"); then echo "an include of a higher layer passed"; exit 1; fi
[ "$out" = "store/tables.cpp:3: store -> shell (shell/kit.h)" ] || { echo "unexpected report: $out"; exit 1; }
echo "the wrong include was reported: $out"
