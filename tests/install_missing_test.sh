#!/usr/bin/env bash
# install_missing (scripts/packages.sh) against a stand-in apt-get whose plan
# removes pipewire-audio when pulseaudio is installed, as Debian 12's does on
# a GNOME desktop: that plan must stop it before any change, naming both; a
# plan that removes nothing must install, with apt told to remove nothing.
# Usage: install_missing_test.sh PACKAGES_SH
set -euo pipefail

packages_sh=$(realpath "$1")
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkdir "$fake/bin"
# Nothing is installed; sudo, where the test runs without root, runs the command.
printf '#!/bin/sh\nexit 1\n' >"$fake/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$fake/bin/sudo"
cat >"$fake/bin/apt-get" <<'APT'
#!/bin/bash
echo "apt-get $*" >>"$FAKE_APT_LOG"
[[ " $* " == *" -s "* ]] || exit 0
for package in "$@"; do
    case $package in -* | install) continue ;; esac
    echo "Inst $package (1.0 Debian:12.8/stable [amd64])"
    [ "$package" != pulseaudio ] || echo "Remv pipewire-audio [0.3.65-3+deb12u1]"
done
APT
chmod +x "$fake/bin/"*
export PATH="$fake/bin:$PATH" FAKE_APT_LOG="$fake/apt.log"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

status=0
output=$(bash -c 'source "$1" && install_missing orca pulseaudio xdotool' _ "$packages_sh" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "a plan that removes pipewire-audio did not stop install_missing"
grep -q 'pipewire-audio' <<<"$output" || fail "the refusal does not name pipewire-audio, the package to be removed"
grep -q 'Installing pulseaudio would remove' <<<"$output" ||
    fail "the refusal does not name pulseaudio alone as the package whose installation removes it"
if grep -v ' -s ' "$FAKE_APT_LOG" | grep -q ' install '; then
    fail "apt-get installed after a plan that removes a package: $(grep -v ' -s ' "$FAKE_APT_LOG" | grep ' install ')"
fi

: >"$FAKE_APT_LOG"
output=$(bash -c 'source "$1" && install_missing orca xdotool' _ "$packages_sh" 2>&1) ||
    fail "a plan that removes nothing stopped install_missing: $output"
installs=$(grep -v ' -s ' "$FAKE_APT_LOG" | grep ' install ' || true)
[[ "$installs" == *" --no-remove orca xdotool" ]] ||
    fail "the missing packages were not installed with --no-remove: ${installs:-no install}"

[ "$failures" -eq 0 ] || exit 1
echo "install_missing stops on a plan that removes a package, naming it, and installs with --no-remove otherwise"
