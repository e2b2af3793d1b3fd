#!/bin/bash
# Time and peak memory of loading hostile saved games: a 2 GB file of NUL bytes
# (sparse, no line break), a file whose line 5 is 1 MB long and one whose line 5
# is 60 KB (under the size cap). Each is loaded by bench/load_saved_game, which
# also lays out and paints the error box.
# Usage: bench/hostile_files.sh [build folder]   (a PROJECT1_BENCH build)
#        CASES="riadok5-60k.txt" bench/hostile_files.sh ...   (some cases only)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-bench}" && pwd)
DRIVER=$BUILD/bench/load_saved_game
[ -x "$DRIVER" ] || { echo "hostile_files.sh: $DRIVER is not built" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

truncate -s 2G "$WORK/nuly.txt"
# A valid five-column game whose line 5 is $1 bytes of "a".
game_with_line5() {
    printf 'TRUE\r\n0\r\n0\r\n1\r\n'
    head -c "$1" /dev/zero | tr '\0' 'a'
    printf '\r\n5\r\n1\r\n1000\r\n'
    for row in 0 1 2 3; do
        for col in 0 1 2 3 4; do printf '%d\r\nFALSE\r\n' $(((row % 2) * 5 + col)); done
    done
}
game_with_line5 1048576 >"$WORK/riadok5.txt"
game_with_line5 60000 >"$WORK/riadok5-60k.txt"

for file in ${CASES:-nuly.txt riadok5.txt riadok5-60k.txt}; do
    echo "== $file ($(stat -c %s "$WORK/$file") bytes)"
    QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$DRIVER" "$WORK/$file" 2>"$WORK/time.txt"
    grep -E 'Elapsed \(wall clock\)|Maximum resident set size' "$WORK/time.txt" | sed 's/^\t*/   /'
done
