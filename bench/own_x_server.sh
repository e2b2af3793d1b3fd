# shellcheck shell=bash
# Sourced by the bench scripts: starts an X server of their own on the first
# free display number and points Qt at it. Needs WORK, a scratch folder; sets
# XVFB_PID (the caller ends it), DISPLAY, QT_QPA_PLATFORM and XDG_RUNTIME_DIR.
start_own_x_server() {
    exec 3>"$WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
    # shellcheck disable=SC2034 # the caller ends it
    XVFB_PID=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.05
    done
    [ -s "$WORK/display" ] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 2; }
    export DISPLAY=":$(head -n1 "$WORK/display")"
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
