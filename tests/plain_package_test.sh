#!/usr/bin/env bash
# Makes the package as a plain `cpack` in the build folder makes it, without
# the flags of scripts/deb-build.sh, and checks it as the package test checks
# that one: no ldconfig call for the private update module, and nothing that
# lintian --pedantic reports as an error, a warning or a pedantic finding.
# Usage: plain_package_test.sh BUILD_DIR
set -euo pipefail

build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"
    echo "FAIL: cpack made no package"
    exit 1
}
deb=$(ls "$out"/kolikkomat_*.deb)
contents=$(dpkg-deb --contents "$deb")
grep -q '/kolikkomat/indexupdate\.so$' <<<"$contents" || {
    echo "FAIL: the package holds no update module"
    exit 1
}

status=0
dpkg-deb --control "$deb" "$out/control"
if grep -l ldconfig "$out"/control/* 2>/dev/null; then
    echo "FAIL: a maintainer script calls ldconfig, which a private module does not need"
    status=1
fi
findings=$(lintian --pedantic --fail-on error,warning,pedantic "$deb" 2>&1) || status=1
grep -v '^running with root privileges' <<<"$findings" || echo "lintian: no findings"
if grep -qE '^[EWP]: ' <<<"$findings"; then
    echo "FAIL: lintian reports errors, warnings or pedantic findings"
    status=1
fi
exit "$status"
