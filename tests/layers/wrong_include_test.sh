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

# The accounts' outputs stay below the review: an include of the review from them is refused.
rm "$tree/store/tables.cpp"
mkdir -p "$tree/output/accounts" "$tree/review/accounts"
printf '#include "output/accounts/xml.h"\n#include "review/lines.h"\n' > "$tree/review/accounts/menu.cpp"
"$check" "$tree" || { echo "the accounts review's includes were refused"; exit 1; }
printf '#include "review/accounts/views.h"\n' > "$tree/output/accounts/xml.cpp"
if out=$("$check" "$tree"); then echo "an include of the review from the outputs passed"; exit 1; fi
[ "$out" = "output/accounts/xml.cpp:1: output/accounts -> review/accounts (review/accounts/views.h)" ] ||
  { echo "unexpected report: $out"; exit 1; }
echo "the include of the review from the outputs was reported: $out"
