# A private X server (Xvfb) for the scripts that run the real program: the tests, the screenshots
# and the benchmarks. Sourced, not run.
#
#   pairlings_start_xserver SCREEN   e.g. pairlings_start_xserver 1280x1024x24
#
# Starts Xvfb on a display it chooses itself (-displayfd: the first free one, taken by the server
# as it binds it, so no other script can take the same), waits until the server says it is ready
# and exports DISPLAY. Sets PAIRLINGS_XSERVER_PID; the caller stops the server
# (pairlings_stop_xserver) when it ends.

PAIRLINGS_XSERVER_PID=

pairlings_start_xserver() {
    local screen=$1 told display
    told=$(mktemp) || return 1
    # -noreset: a bare server resets whenever its last client leaves, and a program that
    # connects just then fails to open the display (between two tests, or when a helper's look at
    # the screen ends before the program has connected).
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$told" >/dev/null 2>&1 &
    PAIRLINGS_XSERVER_PID=$!
    # The server writes its display number and a newline once it accepts clients.
    for _ in $(seq 200); do
        if [ "$(wc -l <"$told")" -ge 1 ]; then
            display=$(head -n 1 "$told")
            rm -f "$told"
            export DISPLAY=":$display"
            return 0
        fi
        kill -0 "$PAIRLINGS_XSERVER_PID" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$told"
    pairlings_stop_xserver
    echo "could not start Xvfb" >&2
    return 1
}

pairlings_stop_xserver() {
    if [ -n "$PAIRLINGS_XSERVER_PID" ]; then
        kill "$PAIRLINGS_XSERVER_PID" 2>/dev/null || true
        wait "$PAIRLINGS_XSERVER_PID" 2>/dev/null || true
    fi
    PAIRLINGS_XSERVER_PID=
}
