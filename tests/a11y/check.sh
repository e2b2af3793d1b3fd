#!/bin/sh
# Reads the board of the real program through AT-SPI, as a screen reader
# would: its own session bus, its own X server, accessibility switched on.
# Needs the packages of `scripts/install-deps a11y`.
#
#   tests/a11y/check.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

if [ -z "${A11Y_WORK:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/run"
    chmod 700 "$work/run"
    # Before the session bus starts, so that the accessibility bus it starts
    # has its socket here and not where other sessions' buses are.
    export XDG_RUNTIME_DIR="$work/run" HOME="$work" XDG_CACHE_HOME="$work/cache"
    status=0
    A11Y_WORK=$work dbus-run-session -- "$0" "$build" || status=$?
    exit $status
fi

work=$A11Y_WORK
cleanup() {
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
cp "$root"/data/kartix1.bmp "$root"/data/kartix2.bmp "$root"/data/kartix3.bmp \
   "$root"/data/pozadie.bmp "$work"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY

cd "$work"
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/src/project1" &
game=$!
/usr/bin/python3 "$here/read-board.py" # the system Python, which has pyatspi
