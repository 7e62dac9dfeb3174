# A private X server (Xvfb) for the scripts that run the real program: the tests, the screenshots
# and the benchmarks. Sourced, not run.
#
#   pairlings_start_xserver SCREEN [FIRST]   e.g. pairlings_start_xserver 1280x1024x24 99
#
# Takes the first display from FIRST (default 99) that has neither a socket nor a lock file,
# starts Xvfb there, waits for its socket and exports DISPLAY. Another script may take the same
# display between the check and the start; ours then ends at once and the next display is tried.
# Sets PAIRLINGS_XSERVER_PID; the caller stops the server (pairlings_stop_xserver) when it ends.

PAIRLINGS_XSERVER_PID=

pairlings_start_xserver() {
    local screen=$1 display=${2:-99} attempt
    for attempt in $(seq 20); do
        while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
            display=$((display + 1))
        done
        # -noreset: a bare server resets whenever its last client leaves, and a program that
        # connects just then fails to open the display (between two tests, or when a helper's
        # look at the screen ends before the program has connected).
        Xvfb ":$display" -screen 0 "$screen" -nolisten tcp -noreset >/dev/null 2>&1 &
        PAIRLINGS_XSERVER_PID=$!
        for _ in $(seq 50); do
            kill -0 "$PAIRLINGS_XSERVER_PID" 2>/dev/null || break
            # The lock names the server that holds the display: ours, not one that won the race.
            if [ -e "/tmp/.X11-unix/X$display" ] &&
                [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$display-lock")" = "$PAIRLINGS_XSERVER_PID" ]; then
                export DISPLAY=":$display"
                return 0
            fi
            sleep 0.1
        done
        pairlings_stop_xserver
        display=$((display + 1))
    done
    echo "could not start Xvfb (tried $attempt displays up to :$display)" >&2
    return 1
}

pairlings_stop_xserver() {
    if [ -n "$PAIRLINGS_XSERVER_PID" ]; then
        kill "$PAIRLINGS_XSERVER_PID" 2>/dev/null || true
        wait "$PAIRLINGS_XSERVER_PID" 2>/dev/null || true
    fi
    PAIRLINGS_XSERVER_PID=
}
