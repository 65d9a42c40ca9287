#!/usr/bin/env bash
# Runs the program in a real Wayland session: Weston with XWayland, nested in
# the X server the tests run on. With both DISPLAY and WAYLAND_DISPLAY set the
# program must be an X client whose main window stands at its place; with
# Wayland alone it must start as a Wayland client. In both, tst_waylandsession
# drives the windows, the link and quitting. A missing compositor fails.
# Usage: wayland_session_test.sh BUILD_DIR PROGRAM
set -euo pipefail
[ -n "${KOLIKKOMAT_TRACE:-}" ] && set -x
build=$(realpath "$1")
program=$(realpath "$2")
title=$(<"$(dirname "$(realpath "$0")")/../resources/mainwindowtitle.txt")

source "$(dirname "$(realpath "$0")")/../scripts/lopeta.sh"

fail() {
    echo "FAIL: $*"
    exit 1
}

for tool in weston Xwayland xdotool xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -n "${DISPLAY:-}" ] || fail "no X server to nest Weston in"

scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=kolikkomat-test
weston --backend=x11-backend.so --use-pixman --xwayland --socket="$socket" --idle-time=0 \
    --width=1280 --height=1024 --log="$scratch/weston.log" &
weston_pid=$!
cleanup() {
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

xwayland=
for _ in $(seq 150); do
    kill -0 "$weston_pid" 2>/dev/null || { cat "$scratch/weston.log"; fail "Weston did not start"; }
    xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$scratch/weston.log" 2>/dev/null || true)
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && [ -n "$xwayland" ] && break
    sleep 0.1
done
[ -n "$xwayland" ] || { cat "$scratch/weston.log"; fail "Weston offered no XWayland display within 15 s"; }
echo "Weston runs: Wayland socket $socket, XWayland display $xwayland"

# A stand-in browser that notes what it was asked to open and what it inherited.
mkdir "$scratch/bin"
cat >"$scratch/bin/xdg-open" <<'BROWSER'
#!/bin/sh
printf '%s\n' "$@" >"$KOLIKKOMAT_TEST_BROWSER_LOG.tmp"
env >"$KOLIKKOMAT_TEST_BROWSER_LOG.tmp.env"
mv "$KOLIKKOMAT_TEST_BROWSER_LOG.tmp" "$KOLIKKOMAT_TEST_BROWSER_LOG"
mv "$KOLIKKOMAT_TEST_BROWSER_LOG.tmp.env" "$KOLIKKOMAT_TEST_BROWSER_LOG.env"
BROWSER
chmod +x "$scratch/bin/xdg-open"

# As a desktop session sets things up, without any choice of platform; DISPLAY
# only where given.
session=(env -u QT_QPA_PLATFORM -u DISPLAY -u XDG_CURRENT_DESKTOP -u BROWSER XDG_SESSION_TYPE=wayland
    WAYLAND_DISPLAY="$socket" PATH="$scratch/bin:$PATH")

echo "- With XWayland: the program is an X client, its main window at its place"
"${session[@]}" DISPLAY="$xwayland" "$program" &
pid=$!
wid=$(DISPLAY=$xwayland timeout 30 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1) || {
    kill "$pid" 2>/dev/null || true
    fail "no window titled '$title' appeared on the XWayland display $xwayland"
}
[ "$(DISPLAY=$xwayland xdotool getwindowpid "$wid")" = "$pid" ] || fail "the X window is not the program's"
geometry=$(DISPLAY=$xwayland xwininfo -id "$wid")
position=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry"),$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")
# The client area's place is (4620, 2520) twips, (308, 168) pixels; Weston's
# window manager puts its frame there, so the client area sits inside the
# frame's border and title bar.
x=${position%,*}
y=${position#*,}
if ((x < 308 || x > 308 + 16 || y < 168 || y > 168 + 48)); then
    kill "$pid" 2>/dev/null || true
    fail "the main window's client area is at $position, not at (308, 168) within a window frame"
fi
echo "  window $wid of process $pid, client area at $position"
DISPLAY=$xwayland quit_with_lopeta "$wid" "$pid" || exit 1

echo "- With Wayland alone: the program is a Wayland client"
"${session[@]}" WAYLAND_DEBUG=client "$program" 2>"$scratch/protocol.log" &
pid=$!
for _ in $(seq 100); do
    grep -q "set_title(\"$title\")" "$scratch/protocol.log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null || { tail -n 20 "$scratch/protocol.log"; fail "the program ended on its own"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
grep -q "xdg_toplevel@[0-9]*.set_title(\"$title\")" "$scratch/protocol.log" ||
    fail "no Wayland window titled '$title' was made"
echo "  made its window titled '$title' through the compositor"

for display in "$xwayland" ""; do
    echo "- tst_waylandsession with DISPLAY='$display'"
    rm -f "$scratch/browser" "$scratch/browser.env"
    "${session[@]}" ${display:+DISPLAY="$display"} KOLIKKOMAT_TEST_BROWSER_LOG="$scratch/browser" \
        "$build/tests/tst_waylandsession"
done
echo "Wayland session test passed"
