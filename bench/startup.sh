#!/bin/bash
# The program seen from outside, under an X server of its own:
#  1. start-up: time from the fork to the first damage of the window on the X
#     server (its first pixels), and peak memory from wait4, for the game, a
#     bare Qt window and the same window with one label in the game's font;
#     ROUNDS interleaved rounds, min and median;
#     with CALLGRIND=1 (the default) also the instructions each executes up to
#     its first frame, which do not depend on the machine's load;
#  2. the X damage of a miss and of a found pair in the real window, and the
#     processor time during the pause after a miss;
#  3. idle: every thread's context switches over IDLE_SECONDS after a new game
#     and after a game's end, threads that exit counted, with the events the
#     main thread delivered.
# Usage: bench/startup.sh [build folder]   (ROUNDS=20, IDLE_SECONDS=60)
# BEFORE=<another build folder> adds its game as "before" to the start-up and
# instruction tables, in the same interleaved rounds: a change side by side.
# Exits non-zero when the game's own code wakes up while idle (an event reaches
# one of its objects), or a program fails to start.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-bench}" && pwd)
GAME=$BUILD/src/project1
BARE=$BUILD/bench/bare_window
WATCH=$BUILD/bench/first_damage
PROBE=$BUILD/bench/play_probe
ROUNDS=${ROUNDS:-20}
IDLE_SECONDS=${IDLE_SECONDS:-60}
CALLGRIND=${CALLGRIND:-1}

command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is missing (make deps)" >&2; exit 2; }
for prog in "$GAME" "$BARE" "$WATCH" "$PROBE"; do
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

# Our own X server.
# shellcheck source=bench/own_x_server.sh
source "$ROOT/bench/own_x_server.sh"
start_own_x_server

# The programs compared: a name, then the command.
declare -A CMD=([game]="$GAME" [bare]="$BARE" [label]="$BARE --label")
NAMES=(bare label game)
if [ -n "${BEFORE:-}" ]; then
    CMD[before]=$(cd "$BEFORE" && pwd)/src/project1
    [ -x "${CMD[before]}" ] || { echo "startup.sh: ${CMD[before]} is not built" >&2; exit 2; }
    NAMES+=(before)
fi

# One start from data/, where the game finds its pictures: appends
# "first-pixels-ms peak-rss-kB" to $WORK/<name>.
one_start() {
    local name=$1 out
    # shellcheck disable=SC2086
    out=$(cd "$ROOT/data" && "$WATCH" ${CMD[$name]} 2>"$WORK/stderr") || {
        echo "startup.sh: ${CMD[$name]} failed:" >&2
        cat "$WORK/stderr" >&2
        exit 2
    }
    awk '{ print $2, $6 }' <<<"$out" >>"$WORK/$name"
}

# min and median of one column of a file.
stats() {
    cut -d' ' -f"$2" "$1" | sort -g |
        awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m }'
}

# One unmeasured start each warms the page cache and the font cache.
for name in "${NAMES[@]}"; do
    one_start "$name"
    : >"$WORK/$name"
done
n=${#NAMES[@]}
for round in $(seq 0 $((ROUNDS - 1))); do
    # Each round starts with the next program, so none always follows another.
    for k in $(seq 0 $((n - 1))); do
        one_start "${NAMES[$(((round + k) % n))]}"
    done
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "start-up: $ROUNDS interleaved rounds; first pixels = first X damage of the window after the fork"
echo
echo "| program | first pixels ms min / median | x bare | x labelled (goal <= 1.2) | peak memory kB min / median | x bare | x labelled (goal <= 1.2) |"
echo "|---|---|---|---|---|---|---|"
read -r bare_t_min bare_t_med < <(stats "$WORK/bare" 1)
read -r bare_m_min bare_m_med < <(stats "$WORK/bare" 2)
read -r label_t_min label_t_med < <(stats "$WORK/label" 1)
read -r label_m_min label_m_med < <(stats "$WORK/label" 2)
for name in "${NAMES[@]}"; do
    read -r t_min t_med < <(stats "$WORK/$name" 1)
    read -r m_min m_med < <(stats "$WORK/$name" 2)
    echo "| $name | $t_min / $t_med | $(ratio "$t_min" "$bare_t_min") / $(ratio "$t_med" "$bare_t_med") |" \
        "$(ratio "$t_min" "$label_t_min") / $(ratio "$t_med" "$label_t_med") |" \
        "$m_min / $m_med | $(ratio "$m_min" "$bare_m_min") / $(ratio "$m_med" "$bare_m_med") |" \
        "$(ratio "$m_min" "$label_m_min") / $(ratio "$m_med" "$label_m_med") |"
done

# Instructions of the program's own process from its start until its first
# frame is done (the watcher ends it 2 s after the last damage): "all main",
# all its threads and its main thread alone. A file per thread; forks of the
# process write files of their own, with higher process ids.
instructions() {
    rm -f "$WORK"/cg.*
    # shellcheck disable=SC2086
    (cd "$ROOT/data" && "$WATCH" -q 2000 -t 600000 valgrind --tool=callgrind \
        --separate-threads=yes --callgrind-out-file="$WORK/cg.%p" ${CMD[$1]}) >/dev/null 2>&1 ||
        { echo "startup.sh: ${CMD[$1]} failed under callgrind" >&2; exit 2; }
    local pid
    pid=$(find "$WORK" -name 'cg.*-*' | sed 's/.*cg\.\([0-9]*\)-.*/\1/' | sort -n | head -n1)
    echo "$(cat "$WORK/cg.$pid"-* | sed -n 's/^summary: //p' | awk '{ s += $1 } END { print s }')" \
        "$(sed -n 's/^summary: //p' "$WORK/cg.$pid-01")"
}
if [ "$CALLGRIND" = 1 ] && command -v valgrind >/dev/null; then
    echo
    echo "| program | instructions to the first frame (callgrind) | x bare | x labelled (goal <= 1.2) | on the main thread | x labelled |"
    echo "|---|---|---|---|---|---|"
    declare -A IR MAIN
    for name in "${NAMES[@]}"; do
        counts=$(instructions "$name")
        read -r "IR[$name]" "MAIN[$name]" <<<"$counts"
    done
    for name in "${NAMES[@]}"; do
        echo "| $name | ${IR[$name]} | $(ratio "${IR[$name]}" "${IR[bare]}") | $(ratio "${IR[$name]}" "${IR[label]}") |" \
            "${MAIN[$name]} | $(ratio "${MAIN[$name]}" "${MAIN[label]}") |"
    done
fi

echo
echo "X damage of a turn in the real window (rectangles in window coordinates):"
(cd "$ROOT/data" && "$PROBE" damage) 2>"$WORK/stderr" || {
    cat "$WORK/stderr" >&2
    exit 2
}

echo
echo "The pause after a miss, the window waiting in its event loop (1000 ms each):"
(cd "$ROOT/data" && "$PROBE" pause) 2>"$WORK/stderr" || {
    cat "$WORK/stderr" >&2
    exit 2
}

# Context switches of every thread, sampled once a second without a tracer:
# "tid name voluntary nonvoluntary" per line.
sample() {
    for t in /proc/"$1"/task/*; do
        read -r comm <"$t/comm" 2>/dev/null || continue
        awk -v tid="${t##*/}" -v comm="${comm// /_}" \
            '/^voluntary_ctxt_switches/ { v = $2 } /^nonvoluntary_ctxt_switches/ { n = $2 }
             END { if (v != "") print tid, comm, v, n }' "$t/status" 2>/dev/null || true
    done
}

idle_failed=0
idle_measure() {
    local mode=$1 what=$2
    (cd "$ROOT/data" && exec "$PROBE" "$mode") >"$WORK/probe.out" 2>"$WORK/probe.err" &
    IDLE_PID=$!
    for _ in $(seq 600); do
        grep -q '^ready$' "$WORK/probe.out" && break
        kill -0 "$IDLE_PID" 2>/dev/null || { cat "$WORK/probe.err" >&2; exit 2; }
        sleep 0.1
    done
    grep -q '^ready$' "$WORK/probe.out" || { echo "startup.sh: play_probe $mode never got ready" >&2; exit 2; }
    sample "$IDLE_PID" >"$WORK/first"
    cp "$WORK/first" "$WORK/last"
    : >"$WORK/exits"
    for s in $(seq "$IDLE_SECONDS"); do
        sleep 1
        sample "$IDLE_PID" >"$WORK/now"
        # A thread missing now has exited since the last sample.
        awk -v s="$s" 'NR == FNR { seen[$1] = 1; next } !($1 in seen) { print $1, s }' \
            "$WORK/now" "$WORK/last" >>"$WORK/exits"
        # Keep the last figures of every thread ever seen.
        awk 'NR == FNR { now[$1] = $0; next } { if ($1 in now) { print now[$1]; delete now[$1] } else print }
             END { for (t in now) print now[t] }' "$WORK/now" "$WORK/last" >"$WORK/merged"
        mv "$WORK/merged" "$WORK/last"
    done
    local main=$IDLE_PID # the game's own code runs on the main thread
    kill "$IDLE_PID"
    wait "$IDLE_PID" 2>/dev/null || true
    IDLE_PID=""
    echo
    echo "idle: $IDLE_SECONDS s $what; context switches per thread (an exit counts as one wake-up)"
    echo
    echo "| thread | voluntary | involuntary | exited after |"
    echo "|---|---|---|---|"
    awk 'FILENAME == ARGV[1] { v0[$1] = $3; n0[$1] = $4; next }
         FILENAME == ARGV[2] { gone[$1] = $2; next }
         { v = $3 - (($1 in v0) ? v0[$1] : 0) + (($1 in gone) ? 1 : 0)
           n = $4 - (($1 in n0) ? n0[$1] : 0)
           printf "%s | %s | %d | %d | %s |\n", $1, $2, v, n, ($1 in gone) ? gone[$1] " s" : "-" }' \
        "$WORK/first" "$WORK/exits" "$WORK/last" | sort -n | sed 's/^\([0-9]*\) | \([^|]*\) |/| \2 (\1) |/'
    local wakes
    wakes=$(awk -v m="$main" 'FILENAME == ARGV[1] { if ($1 == m) a = $3 + $4; next } $1 == m { b = $3 + $4 }
                              END { print b - a }' "$WORK/first" "$WORK/last")
    echo
    echo "the main thread: $wakes context switches; events it delivered:"
    grep '^idle-event' "$WORK/probe.err" | sed 's/^idle-event /    /' || echo "    none"
    # The game's own objects are the window, its controls of the platform
    # layer and the timer; an event to any of them is a wake-up of its code.
    if grep '^idle-event' "$WORK/probe.err" | grep -qE ' to (TForm1|platform::)'; then
        echo "FAIL: the game's own code woke up while idle $what" >&2
        idle_failed=1
    else
        echo "no wake-up of the game's own code"
    fi
}

idle_measure new "after a new game"
idle_measure end "after a game's end"
exit "$idle_failed"
