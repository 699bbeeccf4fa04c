#!/usr/bin/env bash
# Installs what is missing, builds the program, prepares its working folder on first use and
# starts it there.
#
# The working folder is DORV22 under the folder that stands for the drive root: $DORVANE_UNIDAD,
# by default ~/dorvane. Beside it lie the output folders AEAT/200 and D2_2022, and the previous
# edition's folder DORV21 when there is one.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_TESTS=OFF >/dev/null
cmake --build build

export DORVANE_UNIDAD=${DORVANE_UNIDAD:-$HOME/dorvane}
work=$DORVANE_UNIDAD/DORV22
scripts/prepare-folder.sh build/data "$work"
cd "$work"
exec "$OLDPWD/build/dorvane"
