#!/bin/sh
# Plays a game by keys against the computer with Orca, Debian's screen reader,
# listening, and checks what Orca says: its debug log has every line it speaks
# (SPEECH OUTPUT). Everything runs in a session of its own: an X server, a
# session bus with the accessibility bus on it, a home for Orca's settings.
# Speech goes nowhere: no synthesizer and no sound device are needed. Orca and
# the game run in Slovak (sk_SK.UTF-8, made in the session's own folder: no
# system default changes), so the check hears what a Slovak player hears; with
# ORCA_CHECK_LOCALE=C in the C locale, where Orca's own words are English.
# Needs the packages of `scripts/install-deps orca`.
#
#   tests/a11y/orca-check.sh [BUILD_DIR]    the transcript is left in BUILD_DIR/orca-transcript.txt
#                                           (orca-transcript-C.txt in C), Orca's debug log in
#                                           BUILD_DIR/orca-debug.log (orca-debug-C.log)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

if [ -z "${ORCA_CHECK_WORK:-}" ]; then
    work=$(mktemp -d)
    trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/run" "$work/orca" "$work/locale"
    chmod 700 "$work/run"
    export ORCA_CHECK_LOCALE="${ORCA_CHECK_LOCALE:-sk}"
    if [ "$ORCA_CHECK_LOCALE" = C ]; then
        export LANG=C.UTF-8
        unset LANGUAGE
    else
        localedef -i sk_SK -f UTF-8 "$work/locale/sk_SK.UTF-8" ||
            { echo "orca-check: cannot make the Slovak locale" >&2; exit 1; }
        export LOCPATH="$work/locale" LANG=sk_SK.UTF-8 LANGUAGE=sk
    fi
    unset LC_ALL
    # Set before the session bus starts, so that the accessibility bus it
    # starts has its socket here and not in a place other sessions share.
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    xvfb=$!
    while [ ! -s "$work/display" ]; do
        kill -0 "$xvfb" 2>/dev/null || { echo "orca-check: Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    status=0
    ORCA_CHECK_WORK=$work dbus-run-session -- "$0" "$build" || status=$?
    exit $status
fi

work=$ORCA_CHECK_WORK
cleanup() {
    [ -n "${orca:-}" ] && kill "$orca" 2>/dev/null || true
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
cp "$root"/data/kartix1.bmp "$root"/data/kartix2.bmp "$root"/data/kartix3.bmp \
   "$root"/data/pozadie.bmp "$work"

# Orca's defaults but for speech: no speech server, so nothing is spawned and
# every line still reaches the log, which is written line by line.
cat >"$work/orca/user-settings.conf" <<'EOF'
{"general": {"speechServerFactory": "", "speechFactoryModules": [], "enableSound": false},
 "pronunciations": {}, "keybindings": {}, "profiles": {"default": {"profile": ["Default", "default"]}}}
EOF
cat >"$work/orca/orca-customizations.py" <<'EOF'
import orca.debug
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
EOF

cd "$work"
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/src/project1" >"$work/game.log" 2>&1 &
game=$!
orca -u "$work/orca" --debug-file "$work/orca.log" >"$work/orca.out" 2>&1 &
orca=$!

status=0
suffix=""
[ "$ORCA_CHECK_LOCALE" = C ] && suffix=-C
/usr/bin/python3 "$here/orca-play.py" "$work/orca.log" "$build/orca-transcript$suffix.txt" || status=$?
cp "$work/orca.log" "$build/orca-debug$suffix.log" 2>/dev/null || true
if [ "$status" != 0 ]; then
    kill -0 "$game" 2>/dev/null || echo "orca-check: the game is not running" >&2
    kill -0 "$orca" 2>/dev/null || { echo "orca-check: Orca is not running:" >&2; tail -20 "$work/orca.out" >&2; }
fi
exit $status
