#!/usr/bin/env bash
# Starts the program on a virtual X display with a window manager, finds its main window by its
# caption, asks the window manager to close it (as the title bar's close button does) and expects
# the program to end by itself with exit status 0.
#   scripts/desktop-smoke.sh [EXECUTABLE]      (default build/tindle)
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${1:-build/tindle}")
caption="Pellory - Tindle Ver.1.0.0.2"
start_seconds=20 # for the display, the window manager and the window to appear
exit_seconds=10  # for the program to end after the close request

say() { echo "desktop-smoke: $*"; }
fail() {
    say "FAILED: $*" >&2
    exit 1
}

[ -x "$program" ] || fail "$program is not an executable"
for tool in Xvfb openbox wmctrl xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

work=$(mktemp -d)
server=""
manager=""
app=""
cleanup() {
    for pid in $app $manager $server; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Polls a command every 0.1 s for at most the given seconds.
wait_for() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while [ "$tries" -gt 0 ]; do
        if "$@"; then
            return 0
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# A display number of its own, so that runs side by side do not meet.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
wait_for "$start_seconds" test -s "$work/display" || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
say "display $DISPLAY"

openbox --sm-disable >"$work/wm.log" 2>&1 &
manager=$!
wait_for "$start_seconds" wmctrl -m >/dev/null 2>&1 || fail "the window manager did not start"

(cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-disk}" \
    exec "$program" >"$work/program.log" 2>&1) &
app=$!

pattern="^$(printf '%s' "$caption" | sed 's/[].[^$*+?(){}|\\]/\\&/g')\$"
find_window() {
    kill -0 "$app" 2>/dev/null || return 0
    window=$(xdotool search --name "$pattern" 2>/dev/null | head -1)
    [ -n "$window" ]
}
window=""
wait_for "$start_seconds" find_window || fail "no window captioned \"$caption\" appeared"
if ! kill -0 "$app" 2>/dev/null; then
    wait "$app" && status=0 || status=$?
    app=""
    fail "the program ended (status $status) before its window appeared: $(tail -3 "$work/program.log")"
fi
say "window $window \"$caption\""

# The window manager turns this into a WM_DELETE_WINDOW request, as for its close button.
wmctrl -i -c "$window" || fail "wmctrl could not ask for the window to close"

ended() { ! kill -0 "$app" 2>/dev/null; }
wait_for "$exit_seconds" ended || fail "the program did not end within ${exit_seconds} s of the close request"
wait "$app" && status=0 || status=$?
app=""
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(tail -3 "$work/program.log")"
say "passed: the window closed and the program ended with status 0"
