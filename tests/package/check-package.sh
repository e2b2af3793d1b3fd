#!/bin/sh
# Builds the Debian package and checks it the way a desktop user meets it:
# lintian, the desktop entry and AppStream validators, `apt-get install`, a
# start the way the menu does it (the entry's Exec in its Path) on a private
# X server, the start-up window with its board of card backs and no error
# box, then removal. Whatever happens, the package and the X server go away.
set -eu
cd "$(dirname "$0")/../.."
ROOT=$(pwd)

PKG=project1
APP_ID=sk.pexeso.project1
BUILD_PKG=${BUILD_PKG:-build-package}
case $BUILD_PKG in
/*) ;;
*) BUILD_PKG=$ROOT/$BUILD_PKG ;;
esac
TIMEOUT=${CHECK_PACKAGE_TIMEOUT:-30}

SUDO=""
if [ "$(id -u)" != 0 ]; then
    SUDO="sudo"
fi
# Other jobs may hold the dpkg lock for a while; wait for it instead of failing.
APT="$SUDO env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300"

say() { echo "check-package: $*"; }
fail() {
    echo "check-package: FAIL: $*" >&2
    exit 1
}

# Runs "$@" every 0.1 s until it succeeds or $1 seconds have passed.
poll() {
    tries=$(($1 * 10))
    shift
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

is_installed() {
    dpkg-query -W -f='${db:Status-Status}' "$PKG" 2>/dev/null | grep -qv '^not-installed$'
}

# Value of a key in the [Desktop Entry] group of a desktop file.
desktop_key() {
    sed -n '/^\[Desktop Entry\]$/,/^\[/s/^'"$1"'=//p' "$2" | head -n 1
}

if is_installed; then
    fail "$PKG is already on this machine; remove it first ($SUDO apt-get purge $PKG)"
fi

tmp=$(mktemp -d)
installed=0
app_pid=""
xvfb_pid=""

# A child that has ended but is not yet waited for counts as gone.
running() {
    [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"
}

gone() { ! running "$1"; }

# Ends a child we started: politely, then for sure after 5 s.
stop() {
    kill "$1" 2>/dev/null || true
    poll 5 gone "$1" || kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

cleanup() {
    rc=$?
    trap - EXIT INT TERM HUP
    if [ -n "$app_pid" ]; then
        stop "$app_pid"
    fi
    if [ -n "$xvfb_pid" ]; then
        stop "$xvfb_pid"
    fi
    if [ "$installed" = 1 ] && is_installed; then
        say "removing $PKG after a failure"
        $APT purge "$PKG" >/dev/null || rc=1
    fi
    rm -rf "$tmp"
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# --- Build and inspect the package -------------------------------------------
rm -f "$BUILD_PKG"/*.deb
make package BUILD_PKG="$BUILD_PKG"
deb=$(ls "$BUILD_PKG"/"$PKG"_*_"$(dpkg --print-architecture)".deb)
[ "$(echo "$deb" | wc -l)" = 1 ] || fail "expected one package in $BUILD_PKG, found: $deb"
say "package $deb"

say "lintian"
lintian_rc=0
lintian --display-info "$deb" >"$tmp/lintian" 2>&1 || lintian_rc=$?
cat "$tmp/lintian"
if grep -q '^E: ' "$tmp/lintian"; then
    fail "lintian reports errors"
fi
# It fails on errors only, so any other failure means it did not run through.
[ "$lintian_rc" = 0 ] || fail "lintian ended with status $lintian_rc"

# --- Install --------------------------------------------------------------------
installed=1
$APT install --no-install-recommends "$deb"
is_installed || fail "$PKG is not installed after apt-get install"
dpkg -L "$PKG" >"$tmp/files"

desktop=/usr/share/applications/$APP_ID.desktop
metainfo=/usr/share/metainfo/$APP_ID.metainfo.xml
for f in /usr/bin/project1 "$desktop" "$metainfo" /usr/share/doc/$PKG/copyright \
    /usr/share/project1/kartix1.bmp /usr/share/project1/kartix2.bmp \
    /usr/share/project1/kartix3.bmp /usr/share/project1/pozadie.bmp \
    /usr/share/project1/kartix1@2x.bmp /usr/share/project1/kartix2@2x.bmp \
    /usr/share/project1/kartix3@2x.bmp /usr/share/project1/pozadie@2x.bmp; do
    [ -f "$f" ] || fail "$f is missing after installation"
done
for size in 16 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "$icon is not ${size}x$size"
done

say "desktop-file-validate $desktop"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
# The project has no web host yet: AppStream 1.0 warns of the missing homepage
# and lets it be overridden for such a component; earlier versions neither warn
# nor know the tag.
homepage=""
case $(appstreamcli --version | sed -n 's/^AppStream version: //p') in
0.*) ;;
*) homepage=--override=url-homepage-missing=info ;;
esac
say "appstreamcli validate --pedantic --no-net $homepage $metainfo"
# shellcheck disable=SC2086
appstreamcli validate --pedantic --no-net $homepage "$metainfo" ||
    fail "the AppStream data is not valid"
[ "$(desktop_key Icon "$desktop")" = "$APP_ID" ] || fail "Icon is not $APP_ID"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data does not launch $APP_ID.desktop"

# --- Start it the way the menu does ----------------------------------------------
exec_line=$(desktop_key Exec "$desktop" | sed 's/ %[A-Za-z]//g')
path=$(desktop_key Path "$desktop")
if [ -z "$exec_line" ] || [ -z "$path" ]; then
    fail "the desktop entry lacks Exec or Path"
fi
say "starting '$exec_line' in $path"

# -displayfd lets the server take the first free display and say which;
# -noreset keeps it from resetting when the probe below disconnects, which
# would race with the program's own connection.
SCREEN=1280x800
Xvfb -displayfd 3 -screen 0 ${SCREEN}x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
poll 10 test -s "$tmp/display" || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
DISPLAY=:$(cat "$tmp/display")
export DISPLAY
# Our server, by the screen size it was given.
our_server() { xdpyinfo 2>/dev/null | grep -q "dimensions: *$SCREEN pixels"; }
poll 10 our_server || fail "Xvfb on $DISPLAY does not answer: $(cat "$tmp/xvfb.log")"

mkdir -m 700 "$tmp/runtime"
# shellcheck disable=SC2086 # Exec is split into words as a launcher does
(
    unset QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR="$tmp/runtime"
    cd "$path" && exec $exec_line
) >"$tmp/app.log" 2>&1 &
app_pid=$!

app_failed() {
    echo "--- program output" >&2
    cat "$tmp/app.log" >&2
    if running "$xvfb_pid"; then
        echo "--- Xvfb on $DISPLAY is running; its output:" >&2
    else
        echo "--- Xvfb on $DISPLAY has ended; its output:" >&2
    fi
    cat "$tmp/xvfb.log" >&2
    fail "$*"
}
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# An error box at start-up comes before the main window, so look for both.
window=""
tries=$((TIMEOUT * 10))
while [ -z "$window" ]; do
    running "$app_pid" || app_failed "the program ended at start-up"
    [ -z "$(visible '^project1$')" ] || app_failed "an error box titled project1 is shown"
    window=$(visible '^Form1$')
    tries=$((tries - 1))
    [ -n "$window" ] || [ "$tries" -gt 0 ] || app_failed "no window titled Form1 in $TIMEOUT s"
    [ -n "$window" ] || sleep 0.1
done
say "window Form1 is $window"

# Exactly one window on screen: no error or message box beside it.
windows=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)
[ "$windows" = 1 ] || app_failed "the program shows $windows windows, not just Form1"

# The window shows the application icon, and the desktop can match it to
# the entry by its class.
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (' || app_failed "the window has no icon"
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
[ "$wm_class" = "$(desktop_key StartupWMClass "$desktop")" ] ||
    app_failed "window class '$wm_class' differs from the entry's StartupWMClass"

# The start-up board is 5 x 4 backs. The board picture sits at (-1, 1) in the
# window, so cell (row r, column c) starts at (100 c - 1, 100 r + 1); the
# first column is cut by one pixel, so look at cells (1, 1) and (3, 4).
wx=""
wy=""
eval "$(xwininfo -id "$window" | sed -n \
    -e 's/^ *Absolute upper-left X: *\(-*[0-9]*\)$/wx=\1/p' \
    -e 's/^ *Absolute upper-left Y: *\(-*[0-9]*\)$/wy=\1/p')"
if [ -z "$wx" ] || [ -z "$wy" ]; then
    app_failed "cannot read the position of window $window"
fi
shot="$BUILD_PKG/check-package-screenshot.png"
back="$path/pozadie.bmp"
cell_differs() { # row column: number of pixels unlike the back
    x=$((wx + 100 * $2 - 1))
    y=$((wy + 100 * $1 + 1))
    convert "$shot" -crop "100x100+$x+$y" +repage "$tmp/cell.png"
    compare -metric AE -fuzz 2% "$tmp/cell.png" "$back" null: 2>&1 || true
}
backs_shown() {
    import -window root "$shot" &&
        [ "$(cell_differs 1 1)" = 0 ] && [ "$(cell_differs 3 4)" = 0 ]
}
# The first paint follows the map; wait for it.
poll 10 backs_shown ||
    app_failed "the board does not show card backs (cells differ by $(cell_differs 1 1) and $(cell_differs 3 4) pixels; see $shot)"
say "the start-up board shows card backs; screenshot $shot"

running "$app_pid" || app_failed "the program ended"
[ -z "$(visible '^project1$')" ] || app_failed "an error box titled project1 is shown"
stop "$app_pid"
app_pid=""

# --- Remove ---------------------------------------------------------------------
$APT purge "$PKG"
installed=0
! is_installed || fail "$PKG is still installed after apt-get purge"
[ ! -e /usr/bin/project1 ] || fail "/usr/bin/project1 is left behind"
while read -r f; do
    if [ -e "$f" ] && [ ! -d "$f" ]; then
        fail "$f is left behind"
    fi
done <"$tmp/files"
[ ! -e /usr/share/project1 ] || fail "/usr/share/project1 is left behind"
say "OK"
