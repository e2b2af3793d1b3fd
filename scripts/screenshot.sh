#!/bin/sh
# Takes the README's and AppStream's picture of a game in progress from the real
# program under a private X server: it loads a game of two players (7 columns,
# the colour card set, five pairs found, 3 : 2), turns one card, and saves the
# window as a PNG.
#
#   scripts/screenshot.sh PROGRAM OUTPUT.png      (make screenshot)
#
# Needs Xvfb, xdotool and ImageMagick (scripts/install-deps test).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
[ $# = 2 ] || {
    echo "usage: $0 PROGRAM OUTPUT.png" >&2
    exit 2
}
PROGRAM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
OUTPUT=$2
[ -x "$PROGRAM" ] || {
    echo "screenshot: $PROGRAM is not built" >&2
    exit 2
}
for tool in Xvfb xdotool import compare; do
    command -v "$tool" >/dev/null || {
        echo "screenshot: $tool is missing (scripts/install-deps test)" >&2
        exit 2
    }
done

tmp=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "screenshot: $*" >&2
    [ ! -s "$tmp/app.log" ] || sed 's/^/  program: /' "$tmp/app.log" >&2
    exit 1
}

# Runs "$@" every 0.1 s until it succeeds or 30 s have passed.
poll() {
    tries=300
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# The saved game: whose turn, the two scores, players, card set, columns, level,
# pause, then each card's id and whether its pair is found, row by row.
{
    printf '%s\r\n' TRUE 3 2 2 kartix2.bmp 7 2 750
    for card in 3:F 9:T 0:F 12:F 7:F 5:T 10:F \
        1:F 6:F 13:T 4:F 2:T 8:F 11:T \
        12:F 0:F 5:T 8:F 9:T 10:F 6:F \
        11:T 3:F 7:F 2:T 1:F 13:T 4:F; do
        printf '%s\r\n' "${card%:*}"
        [ "${card#*:}" = T ] && printf 'TRUE\r\n' || printf 'FALSE\r\n'
    done
} >"$tmp/hra.txt"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
poll test -s "$tmp/display" || fail "Xvfb did not start"
DISPLAY=:$(cat "$tmp/display")
export DISPLAY

mkdir -m 700 "$tmp/runtime"
(
    unset QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR="$tmp/runtime"
    cd "$ROOT/data" && exec "$PROGRAM"
) >"$tmp/app.log" 2>&1 &
app_pid=$!

window_named() { xdotool search --onlyvisible --name "$1" | head -n 1; }
found() { [ -n "$(window_named "$1")" ]; }
gone() { [ -z "$(window_named "$1")" ]; }

poll found '^Form1$' || fail "no window titled Form1"
window=$(window_named '^Form1$')
origin=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
wx=${origin% *}
wy=${origin#* }
click() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }

# The settings panel keeps the player's choices over a load: choose those of the
# saved game ("2 hráči", "Stredná", the colour set, 7x4), then "Nahrať hru" and the
# file's name in the open dialog.
click 1029 33
click 1075 104
click 917 289
click 917 507
click 1005 633
poll found '^Open existing file$' || fail "no open dialog"
dialog=$(window_named '^Open existing file$')
xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$tmp/hra.txt"
xdotool key Return
poll gone '^Open existing file$' || fail "the open dialog stays open"
found '^project1$' && fail "the game shows an error box"

# Turn the card in row 2, column 1 (id 0); the board starts at (-1, 1).
click $((100 * 1 + 49)) $((100 * 2 + 51))
convert "$ROOT/data/pozadie.bmp" -crop 98x98+1+1 +repage "$tmp/back.png"
face_up() {
    import -window "$window" "$tmp/shot.png" &&
        convert "$tmp/shot.png" -crop 98x98+100+202 +repage "$tmp/cell.png" &&
        [ "$(compare -metric AE -fuzz 2% "$tmp/cell.png" "$tmp/back.png" null: 2>&1)" != 0 ]
}
poll face_up || fail "the card does not turn"
found '^project1$' && fail "the game shows an error box"
cp "$tmp/shot.png" "$OUTPUT"
echo "screenshot: $OUTPUT ($(identify -format '%wx%h' "$OUTPUT"))"
