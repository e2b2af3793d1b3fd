#!/bin/sh
# Plays the real window on a headless Weston, through Qt's Wayland platform,
# and checks with the compositor's own screenshots that each pause of the turn
# flow shows what the game drew, and that a click made during the computer's
# turn is handled once the turn is over. Needs the packages of
# `scripts/install-deps wayland`.
#
#   tests/wayland/check.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

work=$(mktemp -d)
cleanup() {
    [ -n "${weston:-}" ] && kill "$weston" 2>/dev/null || true
    [ -n "${weston:-}" ] && wait "$weston" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
cp "$root"/data/kartix1.bmp "$root"/data/kartix2.bmp "$root"/data/kartix3.bmp \
   "$root"/data/pozadie.bmp "$work"

XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
WAYLAND_DISPLAY=project1-check
export WAYLAND_DISPLAY
unset DISPLAY

# --debug lets weston-screenshooter ask for the output's pixels; pixman draws them.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=800 \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config --debug \
    --log="$work/weston.log" &
weston=$!
tries=0
while [ ! -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 300 ] || ! kill -0 "$weston" 2>/dev/null; then
        echo "wayland check: weston did not start" >&2
        cat "$work/weston.log" >&2 || true
        exit 1
    fi
    sleep 0.1
done

status=0
QT_QPA_PLATFORM=wayland timeout 300 "$build/tests/wayland/pause_shots" "$work" || status=$?
if [ -n "${WAYLAND_SHOTS:-}" ]; then
    mkdir -p "$WAYLAND_SHOTS"
    for f in "$work"/shot*/*.png; do
        [ -e "$f" ] && cp "$f" "$WAYLAND_SHOTS/$(basename "$(dirname "$f")").png"
    done
fi
if [ $status -ne 0 ]; then
    echo "wayland check: FAILED (status $status)" >&2
    exit 1
fi
echo "wayland check: passed"
