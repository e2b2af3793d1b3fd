#!/bin/bash
# Start-up to the first painted frame and peak memory of project1 against a
# bare Qt window of the same size, alternating in one run under its own Xvfb;
# then the idle cost of project1: wake-ups over 10 s with no turn running.
# Usage: bench/startup.sh [build folder]   (ROUNDS=15 by default)
# Exits non-zero when the idle program wakes up, or a program fails to start.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-bench}" && pwd)
GAME=$BUILD/src/project1
BARE=$BUILD/bench/bare_window
ROUNDS=${ROUNDS:-15}
IDLE_SECONDS=${IDLE_SECONDS:-10}

for tool in Xvfb /usr/bin/time strace; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (make deps)" >&2; exit 2; }
done
for prog in "$GAME" "$BARE"; do
    [ -x "$prog" ] || { echo "startup.sh: $prog is not built" >&2; exit 2; }
done

WORK=$(mktemp -d)
XVFB_PID=""
IDLE_PID=""
cleanup() {
    [ -n "$IDLE_PID" ] && kill "$IDLE_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# Our own X server on the first free display number.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.05
done
[ -s "$WORK/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$WORK/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One start: prints "milliseconds-to-first-frame peak-rss-kB". Runs with data/
# as working directory, where the game finds its pictures.
one_start() {
    local prog=$1 out t0 t1
    t0=${EPOCHREALTIME/./}
    out=$(cd "$ROOT/data" && PROJECT1_BENCH_FIRST_FRAME=1 timeout 30 \
        /usr/bin/time -f '%M' -o "$WORK/rss" "$prog" 2>"$WORK/stderr") || {
        echo "startup.sh: $prog failed:" >&2
        cat "$WORK/stderr" >&2
        exit 2
    }
    t1=$(sed -n 's/^first-frame-us \([0-9]*\)$/\1/p' <<<"$out")
    [ -n "$t1" ] || { echo "startup.sh: $prog reported no first frame" >&2; exit 2; }
    echo "$(((t1 - t0) / 1000)).$(printf '%03d' $(((t1 - t0) % 1000))) $(cat "$WORK/rss")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One unmeasured start each warms the page cache and the font cache.
one_start "$BARE" >/dev/null
one_start "$GAME" >/dev/null
: >"$WORK/game"
: >"$WORK/bare"
for round in $(seq "$ROUNDS"); do
    # Alternate which goes first so neither always follows the other.
    if ((round % 2)); then order="bare game"; else order="game bare"; fi
    for who in $order; do
        if [ "$who" = game ]; then one_start "$GAME" >>"$WORK/game"; else one_start "$BARE" >>"$WORK/bare"; fi
    done
done

game_ms=$(cut -d' ' -f1 "$WORK/game" | median)
bare_ms=$(cut -d' ' -f1 "$WORK/bare" | median)
game_kb=$(cut -d' ' -f2 "$WORK/game" | median)
bare_kb=$(cut -d' ' -f2 "$WORK/bare" | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
met() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "yes" : "no" }'; }
start_ratio=$(ratio "$game_ms" "$bare_ms")
rss_ratio=$(ratio "$game_kb" "$bare_kb")

echo "startup: $ROUNDS rounds each, alternating, medians"
printf '%-26s %10s %10s %7s %6s %5s\n' measure game bare ratio goal met
printf '%-26s %10s %10s %7s %6s %5s\n' "start-up to first frame ms" "$game_ms" "$bare_ms" \
    "$start_ratio" 1.2 "$(met "$start_ratio" 1.2)"
printf '%-26s %10s %10s %7s %6s %5s\n' "peak memory kB (max RSS)" "$game_kb" "$bare_kb" \
    "$rss_ratio" 1.2 "$(met "$rss_ratio" 1.2)"

# Idle: syscalls that return from a wait, on every thread, over IDLE_SECONDS.
WAITS='poll|ppoll|epoll_wait|epoll_pwait|epoll_pwait2|select|pselect6|futex|nanosleep|clock_nanosleep|read|recvmsg|recvfrom'
ctx_switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}
idle_measure() {
    local prog=$1 name=$2 before
    (cd "$ROOT/data" && exec "$prog") >/dev/null 2>"$WORK/$name.err" &
    IDLE_PID=$!
    sleep 3 # let it settle: first frames, fonts, the map of the window
    kill -0 "$IDLE_PID" 2>/dev/null || { echo "startup.sh: $prog ended early" >&2; exit 2; }
    [ "$(readlink -f /proc/"$IDLE_PID"/exe)" = "$(readlink -f "$prog")" ] ||
        { echo "startup.sh: pid $IDLE_PID is not $prog but $(readlink -f /proc/"$IDLE_PID"/exe)" >&2; exit 2; }
    # Voluntary context switches need no tracer, which itself stops the threads.
    before=$(ctx_switches "$IDLE_PID")
    sleep "$IDLE_SECONDS"
    echo $(($(ctx_switches "$IDLE_PID") - before)) >"$WORK/$name.ctx"
    timeout -s INT "$IDLE_SECONDS" strace -c -f -qq -o "$WORK/$name.strace" -p "$IDLE_PID" || true
    kill "$IDLE_PID"
    wait "$IDLE_PID" 2>/dev/null || true
    IDLE_PID=""
    # strace -c: "% time seconds usecs/call calls [errors] syscall". A wait cut
    # by the attach itself shows as restart_syscall and is not counted.
    awk -v re="^($WAITS)\$" '$NF ~ re { n += $4 } END { print n + 0 }' "$WORK/$name.strace" \
        >"$WORK/$name.wakes"
    grep -E '^ *[0-9.]+ ' "$WORK/$name.strace" | grep -v total >"$WORK/$name.calls" || true
}

idle_measure "$GAME" game
idle_measure "$BARE" bare
game_wakes=$(cat "$WORK/game.wakes")
echo
echo "idle: ${IDLE_SECONDS} s after a 3 s settle, every thread"
printf '%-26s %10s %10s\n' measure game bare
printf '%-26s %10s %10s\n' "wake-up syscalls (strace)" "$game_wakes" "$(cat "$WORK/bare.wakes")"
printf '%-26s %10s %10s\n' "voluntary context switches" "$(cat "$WORK/game.ctx")" "$(cat "$WORK/bare.ctx")"
for name in game bare; do
    if [ -s "$WORK/$name.calls" ]; then
        echo "$name syscalls while idle (calls, syscall):"
        awk '{ print "    " $4, $NF }' "$WORK/$name.calls"
    fi
done
if [ "$game_wakes" -ne 0 ]; then
    echo "FAIL: project1 woke up $game_wakes times while idle (goal: 0)" >&2
    exit 1
fi
echo "idle goal met: project1 made no wake-ups"
