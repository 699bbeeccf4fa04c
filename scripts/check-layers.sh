#!/usr/bin/env bash
# Checks that every file under the source folder includes only headers of its own layer and
# of the layers below it. A layer is a folder (the longest one that holds the file); each line
# of the table names a layer and the layers it may use.
#
#   scripts/check-layers.sh [SRC]     SRC defaults to src/ beside this script
#
# Prints each wrong include as "file:line: layer -> layer" and exits 1 when there is one.
set -euo pipefail
src=${1:-$(dirname "$0")/../src}

declare -A uses=(
  [core]=""
  [console]="core"
  [store/xbase]="core"
  [store]="core store/xbase"
  [shell]="core console store/xbase store"
  [entry]="core console store/xbase store shell"
  [tax]="core store/xbase store"
  [tax/screens]="core console store/xbase store shell entry tax output/return"
  [review]="core console store/xbase store shell entry tax tax/screens output/return"
  [output/return]="core store/xbase store tax"
  [output/accounts]="core store/xbase store tax output/return"
  [review/accounts]="core console store/xbase store shell entry tax review output/return output/accounts"
  [utilities]="core console store/xbase store shell entry tax review output/return output/accounts review/accounts"
  [app]="core console store/xbase store shell entry tax tax/screens review output/return output/accounts review/accounts utilities"
)

# The layer of a path relative to SRC: its longest leading folder that is a layer.
layer_of() {
  local dir=${1%/*} best=""
  [ "$dir" = "$1" ] && dir=""
  while [ -n "$dir" ]; do
    if [ -n "${uses[$dir]+set}" ]; then best=$dir; break; fi
    [ "${dir%/*}" = "$dir" ] && break
    dir=${dir%/*}
  done
  printf '%s' "$best"
}

status=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  own=$(layer_of "$rel")
  if [ -z "$own" ]; then
    echo "$rel: not in any layer"; status=1; continue
  fi
  while IFS=: read -r line header; do
    [[ $header == */* ]] || continue          # a header beside the file
    target=$(layer_of "$header")
    if [ -z "$target" ]; then
      echo "$rel:$line: $own -> unknown folder ($header)"; status=1; continue
    fi
    [ "$target" = "$own" ] && continue
    case " ${uses[$own]} " in
      *" $target "*) ;;
      *) echo "$rel:$line: $own -> $target ($header)"; status=1 ;;
    esac
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/')
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
exit $status
