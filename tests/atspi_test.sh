#!/usr/bin/env bash
# Runs the Rahanarvo window on a private session bus with the accessibility
# bus up, and reads it with a real AT-SPI client (pyatspi).
# Usage: atspi_test.sh PROGRAM [ARGUMENT...], the command that opens the window;
# KOLIKKOMAT_ATSPI_CLIENT names another client script beside this one.
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${KOLIKKOMAT_PRIVATE_BUS:-}" ]; then
    KOLIKKOMAT_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X server"; exit 1; }

scratch=$(mktemp -d)
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus_pid=$!
cleanup() {
    kill "${window_pid:-}" "$bus_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Qt offers its accessibility tree without waiting for a screen reader to ask.
XDG_DATA_HOME=$scratch QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" &
window_pid=$!
/usr/bin/python3 "$(dirname "$(realpath "$0")")/${KOLIKKOMAT_ATSPI_CLIENT:-atspi_moneyvalue.py}"
