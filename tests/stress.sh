#!/bin/sh
# Runs the end-to-end test and the sanitizer suite RUNS times each under a CPU
# load of LOAD busy processes this script starts, and prints how many runs of
# each passed. The builds must exist (make build test-sanitize); logs of failed
# runs are kept in LOGS.
#   RUNS=10 LOAD=18 SUITES="e2e sanitize" tests/stress.sh
set -u
cd "$(dirname "$0")/.."

RUNS=${RUNS:-10}
LOAD=${LOAD:-18}
SUITES=${SUITES:-e2e sanitize}
BUILD=${BUILD:-build}
BUILD_SAN=${BUILD_SAN:-build-sanitize}
JOBS=${JOBS:-$(nproc)}
LOGS=${LOGS:-$(mktemp -d /tmp/stress.XXXXXX)}
mkdir -p "$LOGS"

busy=""
current="" # the ctest of the run in progress
stop_load() {
    # The shell's own kill takes no process group: the system's does.
    [ -n "$current" ] && env kill -s TERM -- "-$current" 2>/dev/null
    for pid in $busy; do kill "$pid" 2>/dev/null; done
    for pid in $busy $current; do wait "$pid" 2>/dev/null; done
    busy="" current=""
}
trap stop_load EXIT
trap 'stop_load; exit 130' INT
trap 'stop_load; exit 143' TERM

i=0
while [ "$i" -lt "$LOAD" ]; do
    sh -c 'while :; do :; done' &
    busy="$busy $!"
    i=$((i + 1))
done

run_suite() { # name, build dir, ctest arguments
    name=$1 dir=$2
    shift 2
    if [ ! -d "$dir" ]; then
        echo "$name: $dir is not built" >&2
        return
    fi
    passed=0 n=1
    while [ "$n" -le "$RUNS" ]; do
        log="$LOGS/$name-$n.log"
        start=$(date +%s)
        # In the background and a process group of its own, so that a
        # signal's trap runs at once and ends the run with all it started.
        (cd "$dir" && exec setsid ctest --output-on-failure "$@") >"$log" 2>&1 &
        current=$!
        if wait "$current"; then
            passed=$((passed + 1))
            result=pass
            rm -f "$log"
        else
            result="FAIL ($log)"
        fi
        current=""
        echo "$name run $n/$RUNS: $result in $(($(date +%s) - start)) s, load $(cut -d' ' -f1 /proc/loadavg)"
        n=$((n + 1))
    done
    echo "$name: $passed of $RUNS passed at a load of $LOAD" >>"$LOGS/summary"
}

for suite in $SUITES; do
    case $suite in
    e2e) run_suite e2e "$BUILD" -R '^test_e2e$' ;;
    sanitize) run_suite sanitize "$BUILD_SAN" -j "$JOBS" ;;
    *) echo "unknown suite: $suite" >&2 ;;
    esac
done
stop_load
echo "--- $RUNS runs each, $LOAD busy processes, logs in $LOGS"
cat "$LOGS/summary" 2>/dev/null
[ "$(grep -c " $RUNS of $RUNS passed" "$LOGS/summary" 2>/dev/null)" = "$(echo $SUITES | wc -w)" ]
