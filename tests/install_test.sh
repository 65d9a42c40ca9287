#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR under /usr, as a package would,
# and checks that the desktop sees a complete, valid application: launcher,
# AppStream metadata and icon, all under the application id, plus the
# program they start. Validator warnings fail the test as errors do.
# Usage: install_test.sh BUILD_DIR HOME_PAGE
set -euo pipefail

build=$1
home_page=$2
id=com.example.Kolikkomat

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The launcher starts the installed program and names an icon that is there.
desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
[ -x "$usr/bin/kolikkomat" ] || fail "no executable /usr/bin/kolikkomat"
if [ -f "$desktop" ]; then
    exec_line=$(grep '^Exec=' "$desktop" || true)
    [ -x "$usr/bin/${exec_line#Exec=}" ] || fail "$exec_line does not name the installed program"
    grep -qx "Icon=$id" "$desktop" || fail "the launcher's icon is not $id"
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate exited with $?"
    [ -z "$out" ] || fail "desktop-file-validate reports: $out"
else
    fail "no $desktop"
fi

# The AppStream metadata is valid, carries the configured home page and
# leads to the installed launcher.
if [ -f "$metainfo" ]; then
    grep -qF "<url type=\"homepage\">$home_page</url>" "$metainfo" \
        || fail "the metainfo's home page is not $home_page"
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate exited with $?: $out"
    if grep -E '^[EW]:' <<<"$out"; then
        fail "appstreamcli validate reports errors or warnings"
    fi
    # The tree check also finds the launcher that the metainfo names.
    out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree exited with $?: $out"
    if grep -E '^ *[EW]:' <<<"$out"; then
        fail "appstreamcli validate-tree reports errors or warnings"
    fi
else
    fail "no $metainfo"
fi

# Each fixed-size icon really is an image of the size its folder claims.
for size in 16 32 48 64; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    if [ -f "$png" ]; then
        file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" \
            || fail "$png is not a ${size}x${size} PNG with transparency: $(file -b "$png")"
    else
        fail "no $png"
    fi
done
svg=$usr/share/icons/hicolor/scalable/apps/$id.svg
if [ -f "$svg" ]; then
    file -b "$svg" | grep -q '^SVG Scalable Vector Graphics image' || fail "$svg is not an SVG image"
else
    fail "no $svg"
fi

# Nothing else lands on the system: no tests, tools or libraries.
expected=$(printf '%s\n' bin/kolikkomat share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/{16x16,32x32,48x48,64x64}/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg | sort)
installed=$(cd "$usr" && find . -type f -printf '%P\n' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ from the expected set:
$(diff <(echo "$expected") <(echo "$installed") || true)"

if [ "$failures" -ne 0 ]; then
    echo "$failures installation check(s) failed"
    exit 1
fi
echo "installed tree is complete and valid"
