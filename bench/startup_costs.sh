#!/bin/bash
# Where the game's instructions up to its first frame go, next to the labelled
# window (bare_window --label): callgrind's inclusive costs of the functions
# that do each part, per thread, from the program's start until the watcher
# ends it 2 s after its last damage, as bench/startup.sh counts them.
#   building the controls  TForm1's constructor less the fonts and pictures in it
#   Qt's Slovak translation  platform::useSlovakQtTexts
#   Fontconfig             its configuration read (FcInit): within Qt's first
#                          font request in the labelled window, ahead on a
#                          thread of its own in the game
#   fonts                  Qt's font database, font engines and glyphs
#                          (QFontDatabasePrivate::load, QFontEngineFT::loadGlyph),
#                          less Fontconfig's configuration
#   pictures               the start-up sheet, the back, the three previews and
#                          the window's icon, each read and decoded; and any
#                          picture the style reads to paint (QPixmap::load, with
#                          the image plugins Qt loads to ask each about it; older
#                          builds loaded them ahead in platform::LoadImagePlugins).
#                          The game draws the group-box frame by its own rule in
#                          platform::GroupBoxStyle and reads no picture for it:
#                          its cost is in the first paint
#   layout and first paint the rest of main() after QApplication: sizes, text
#                          layout, showing the window and painting it
#   start and other threads  the process before main(), QApplication, and Qt's
#                          threads (X events, D-Bus, the raster engine's pool)
# Usage: [GAME=program] bench/startup_costs.sh [build folder]
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-bench}" && pwd)
GAME=${GAME:-$BUILD/src/project1} # another build of the game to compare
BARE=$BUILD/bench/bare_window
WATCH=$BUILD/bench/first_damage

command -v Xvfb >/dev/null || { echo "startup_costs.sh: Xvfb is missing (make deps)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "startup_costs.sh: valgrind is missing (make deps)" >&2; exit 2; }
for prog in "$GAME" "$BARE" "$WATCH"; do
    [ -x "$prog" ] || { echo "startup_costs.sh: $prog is not built" >&2; exit 2; }
done

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# shellcheck source=bench/own_x_server.sh
source "$ROOT/bench/own_x_server.sh"
start_own_x_server

# One run under callgrind, a file per thread; the process's own files (a fork
# writes files of its own, with a higher process id) are annotated into
# $WORK/<name>.<thread>.txt. Extra callgrind options follow the command.
profile() {
    local name=$1 cmd=$2
    shift 2
    mkdir "$WORK/$name"
    # shellcheck disable=SC2086
    (cd "$ROOT/data" && "$WATCH" -q 2000 -t 600000 valgrind --tool=callgrind --separate-threads=yes \
        --callgrind-out-file="$WORK/$name/cg.%p" "$@" $cmd) >/dev/null 2>&1 ||
        { echo "startup_costs.sh: $cmd failed under callgrind" >&2; exit 2; }
    local pid
    pid=$(find "$WORK/$name" -name 'cg.*-*' | sed 's/.*cg\.\([0-9]*\)-.*/\1/' | sort -n | head -n1)
    for file in "$WORK/$name/cg.$pid"-*; do
        callgrind_annotate --inclusive=yes --threshold=100 "$file" 2>/dev/null \
            >"$WORK/$name.${file##*-}.txt"
    done
}

# Inclusive instructions of a function (its name as callgrind shows it, up to
# the opening parenthesis or the end) in the given threads' files, summed.
cost() {
    local function=$1
    shift
    cat "$@" | awk -v f="???:$function" '
        { at = index($0, f) }
        at > 0 { rest = substr($0, at + length(f), 1)
                 if (rest == "(" || rest == " " || rest == "") { gsub(",", "", $1); sum += $1 } }
        END { print sum + 0 }'
}
total() { cat "$@" | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d , | awk '{ s += $1 } END { print s + 0 }'; }
# Qt's font database, engines and glyphs, less Fontconfig's configuration
# read within them (a part of its own: the game reads it ahead on a thread).
fonts() {
    local file sum=0 load
    for file in "$@"; do
        load=$(cost 'QFontDatabasePrivate::load' "$file")
        sum=$((sum + load + $(cost 'QFontEngineFT::loadGlyph' "$file")))
        # Fontconfig's configuration counts within Qt's first request only
        # where that request made it.
        [ "$load" -gt 0 ] && sum=$((sum - $(fontconfig "$file")))
    done
    echo "$sum"
}
fontconfig() { cost 'FcInit' "$@"; }

profile label "$BARE --label"
profile game "$GAME"
# Only the window's constructor counted: the fonts set up while it builds.
profile ctor "$GAME" '--toggle-collect=TForm1::TForm1(*'

# The parts of one program, over all its threads (C[<name>.all.<part>]) and on
# its main thread, the first thread's file (C[<name>.main.<part>]).
declare -A C
parts() {
    local p=$1 scope files
    local main=("$WORK/$p.01.txt")
    # The constructor's own part: less the fonts and Fontconfig's configuration
    # set up in it (from the run that counts it alone) and the pictures decoded
    # in it on the main thread.
    local controls=0
    if [ "$p" = game ]; then
        controls=$(($(cost 'TForm1::TForm1' "${main[@]}") - $(fonts "$WORK/ctor.01.txt") -
            $(fontconfig "$WORK/ctor.01.txt") -
            $(cost 'TPlocha::setupNewGame' "${main[@]}") -
            $(cost '(anonymous namespace)::embeddedBmp' "${main[@]}")))
    fi
    for scope in all main; do
        if [ "$scope" = all ]; then files=("$WORK/$p".*.txt); else files=("${main[@]}"); fi # 01 first
        local k=$p.$scope sheetAndBack
        sheetAndBack=$(cost 'TPlocha::setupNewGame' "${files[@]}")
        C[$k.total]=$(total "${files[@]}")
        C[$k.back]=$(cost '(anonymous namespace)::withBack' "${files[@]}")
        C[$k.sheet]=$((sheetAndBack - ${C[$k.back]}))
        C[$k.previews]=$(cost '(anonymous namespace)::embeddedBmp' "${files[@]}")
        C[$k.icon]=$(cost 'platform::(anonymous namespace)::FileIconEngine::pixmap' "${files[@]}")
        # The sizes decoded ahead on another thread, in the engine's task (its
        # decode is inlined there).
        if [ "$scope" = all ]; then
            C[$k.icon]=$((${C[$k.icon]} + $(cat "${files[@]:1}" /dev/null | awk '
                index($0, "???:std::_Function_handler<void (), platform::DecodeAhead::Start<platform::(anonymous namespace)::FileIconEngine") {
                    gsub(",", "", $1); if ($1 > top) top = $1 }
                END { print top + 0 }')))
        fi
        C[$k.translation]=$(cost 'platform::useSlovakQtTexts' "${files[@]}")
        # What the style reads to paint, with the image plugins Qt loads to ask
        # each whether it reads that picture.
        C[$k.style]=$(($(cost 'QPixmap::load' "${files[@]}") + $(cost 'platform::LoadImagePlugins' "${files[@]}")))
        C[$k.fonts]=$(fonts "${files[@]}")
        C[$k.fontconfig]=$(fontconfig "${files[@]}")
        C[$k.controls]=$controls
    done
    # The rest of main() after QApplication, on the main thread.
    local k=$p.main pictures
    pictures=$((${C[$k.sheet]} + ${C[$k.back]} + ${C[$k.previews]} + ${C[$k.icon]} + ${C[$k.style]}))
    C[$k.layout]=$(($(cost 'main' "${main[@]}") - $(cost 'QApplication::QApplication' "${main[@]}") -
        ${C[$k.translation]} - controls - pictures - ${C[$k.fonts]} - ${C[$k.fontconfig]}))
    C[$p.all.layout]=${C[$k.layout]}
    for scope in all main; do
        k=$p.$scope
        C[$k.start]=$((${C[$k.total]} - ${C[$k.controls]} - ${C[$k.translation]} - ${C[$k.fonts]} -
            ${C[$k.fontconfig]} - ${C[$k.sheet]} -
            ${C[$k.back]} - ${C[$k.previews]} - ${C[$k.icon]} - ${C[$k.style]} - ${C[$k.layout]}))
    done
}
parts label
parts game

m() { awk -v n="$1" 'BEGIN { printf "%.1f", n / 1e6 }'; }
share() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f %%", 100 * a / b }'; }
extraA=$((${C[game.all.total]} - ${C[label.all.total]}))
extraM=$((${C[game.main.total]} - ${C[label.main.total]}))
echo "instructions to the first frame, millions (callgrind); the extra is the game's above the labelled window"
echo
echo "| part | game, all threads | game, main thread | labelled window | extra, all threads | share of the extra | extra on the main thread | share |"
echo "|---|---|---|---|---|---|---|---|"
# A share of a main-thread extra that is not above zero says nothing.
mainShare() { if [ "$extraM" -gt 0 ]; then share "$1" "$extraM"; else echo "-"; fi; }
row() {
    local title=$1 key=$2
    local ea=$((${C[game.all.$key]} - ${C[label.all.$key]})) em=$((${C[game.main.$key]} - ${C[label.main.$key]}))
    echo "| $title | $(m "${C[game.all.$key]}") | $(m "${C[game.main.$key]}") | $(m "${C[label.all.$key]}") |" \
        "$(m $ea) | $(share $ea $extraA) | $(m $em) | $(mainShare $em) |"
}
row "building the controls" controls
row "Qt's Slovak translation" translation
row "Fontconfig's configuration (FcInit)" fontconfig
row "fonts: Qt's font database, engines and glyphs" fonts
row "picture: start-up sheet Kartix1.Bmp" sheet
row "picture: back pozadie.bmp" back
row "pictures: the three previews" previews
row "picture: the window's icon" icon
row "the style's pictures and Qt's image plugins" style
row "layout and the first paint" layout
row "process start, QApplication, Qt's other threads" start
row "total" total
