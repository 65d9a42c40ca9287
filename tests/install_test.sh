#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR under /usr, as a package would,
# and checks that the desktop sees a complete, valid application: launcher,
# AppStream metadata and icon, all under the application id, plus the
# program they start; and that its documents are there: both manual pages,
# the copyright file, the changelog and the help, where the program looks
# for it; and that the update module lies where the program loads it from;
# and that the desktop's search finds its provider.
# Validator warnings fail the test as errors do.
# Usage: install_test.sh BUILD_DIR HOME_PAGE HELP_FROM_BINARY MODULE_FROM_BINARY
set -euo pipefail

build=$1
home_page=$2
help_from_binary=$3
module_from_binary=$4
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
    # The launcher and each of its actions, such as Rahanarvo.
    grep -q '^Exec=' "$desktop" || fail "the launcher has no Exec line"
    while read -r exec_line; do
        command=${exec_line#Exec=}
        [ -x "$usr/bin/${command%% *}" ] || fail "$exec_line does not name the installed program"
    done < <(grep '^Exec=' "$desktop")
    grep -qx 'Exec=kolikkomat --rahanarvo' "$desktop" || fail "the launcher has no Rahanarvo action"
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

# The installed program answers without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/kolikkomat" --version 2>&1) \
    || fail "kolikkomat --version exited with $?: $version"
figure=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C "$usr/bin/kolikkomat" --euroiksi 100 2>&1) \
    || fail "kolikkomat --euroiksi 100 exited with $?: $figure"
[ "$figure" = "16,8187926461511" ] || fail "kolikkomat --euroiksi 100 wrote $figure"
# It loads its update module: the update gets as far as the connection, to a
# port on this machine where nothing listens.
module_dir=$(realpath -m --relative-to="$usr" "$usr/bin/$module_from_binary")
[ -f "$usr/$module_dir/indexupdate.so" ] || fail "no update module $usr/$module_dir/indexupdate.so"
update=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C XDG_DATA_HOME="$root/data" \
    "$usr/bin/kolikkomat" --update-index --url http://127.0.0.1:1/ 2>&1) && fail "an update from nowhere succeeded"
case $update in
"kolikkomat: The connection to the server 127.0.0.1 failed: "*) ;;
*) fail "kolikkomat --update-index did not reach the connection: $update" ;;
esac

# The desktop's search: D-Bus starts the installed provider, GNOME Shell's
# file names the installed launcher and the provider's object, KRunner's the
# same bus name; the copy helper lies beside the provider.
service=$usr/share/dbus-1/services/$id.SearchProvider.service
gnome_provider=$usr/share/gnome-shell/search-providers/$id.search-provider.ini
krunner_plugin=$usr/share/krunner/dbusplugins/$id.desktop
if [ -f "$service" ]; then
    grep -qx "Name=$id.SearchProvider" "$service" || fail "$service names another service"
    provider=$(sed -n 's/^Exec=//p' "$service")
    [ -x "$root$provider" ] || fail "$service starts $provider, which is not installed"
    [ -x "$(dirname "$root$provider")/kolikkomat-clipboard" ] || fail "no copy helper beside $provider"
    # Beside the update module, whence the program is as far as the module from it.
    [ "$(dirname "$root$provider")" = "$usr/$module_dir" ] || fail "the provider is not in $usr/$module_dir"
else
    fail "no $service"
fi
if [ -f "$gnome_provider" ]; then
    grep -qx "DesktopId=$id.desktop" "$gnome_provider" || fail "$gnome_provider names another launcher"
    grep -qx "BusName=$id.SearchProvider" "$gnome_provider" || fail "$gnome_provider names another bus name"
    grep -qx "ObjectPath=/${id//.//}/SearchProvider" "$gnome_provider" || fail "$gnome_provider names another object"
    grep -qx "Version=2" "$gnome_provider" || fail "$gnome_provider is not for the interface's version 2"
else
    fail "no $gnome_provider"
fi
if [ -f "$krunner_plugin" ]; then
    grep -qx "X-Plasma-DBusRunner-Service=$id.SearchProvider" "$krunner_plugin" \
        || fail "$krunner_plugin names another bus name"
    grep -qx "X-Plasma-DBusRunner-Path=/${id//.//}/KRunner" "$krunner_plugin" || fail "$krunner_plugin names another object"
else
    fail "no $krunner_plugin"
fi

# Both manual pages, compressed, render without a warning.
for page in share/man/man1/kolikkomat.1.gz share/man/fi/man1/kolikkomat.1.gz; do
    if [ -f "$usr/$page" ]; then
        out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$usr/$page" 2>&1 >/dev/null) \
            || fail "man $page exited with $?"
        [ -z "$out" ] || fail "man $page warns: $out"
    else
        fail "no $page"
    fi
done

# The documentation directory: the copyright file in the machine-readable
# format with the licence's text, the changelog of this version, and links
# to the help.
doc=$usr/share/doc/kolikkomat
if [ -f "$doc/copyright" ]; then
    head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        || fail "$doc/copyright is not in the machine-readable format"
    grep -q '^ The above copyright notice and this permission notice shall be included in all$' "$doc/copyright" \
        || fail "$doc/copyright lacks the licence's text"
else
    fail "no $doc/copyright"
fi
if [ -f "$doc/changelog.gz" ]; then
    entry=$(zcat "$doc/changelog.gz" | head -1)
    [ "$entry" = "kolikkomat (${version#Kolikkomat }) unstable; urgency=medium" ] \
        || fail "the changelog's latest entry is not of $version: $entry"
else
    fail "no $doc/changelog.gz"
fi
# The help lies in the program's data directory, where the program looks for
# it: Ohje.html, and Ohje.doc as a link to it. The documentation directory
# links to both.
data=$usr/share/kolikkomat
help=$(realpath -m "$usr/bin/$help_from_binary")
[ "$help" = "$data" ] || fail "the program looks for its help in $help, not in $data"
if [ -f "$data/Ohje.html" ] && [ ! -L "$data/Ohje.html" ]; then
    grep -q '<title>Kolikkomat – ohje</title>' "$data/Ohje.html" || fail "Ohje.html is not the help"
else
    fail "no file $data/Ohje.html"
fi
[ "$(readlink "$data/Ohje.doc" || true)" = Ohje.html ] || fail "$data/Ohje.doc is not a link to Ohje.html"
for name in Ohje.html Ohje.doc; do
    link=$(readlink "$doc/$name" || true)
    case $link in
    /*) fail "$doc/$name links to an absolute path: $link" ;;
    esac
    [ "$(realpath -m "$doc/$name")" = "$data/Ohje.html" ] || fail "$doc/$name does not lead to $data/Ohje.html"
done

# Nothing else lands on the system: no tests, tools or other libraries.
expected=$(printf '%s\n' bin/kolikkomat share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/{16x16,32x32,48x48,64x64}/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man1/kolikkomat.1.gz share/man/fi/man1/kolikkomat.1.gz \
    share/doc/kolikkomat/{copyright,changelog.gz} share/kolikkomat/Ohje.html "$module_dir/indexupdate.so" \
    "$module_dir"/kolikkomat-{search-provider,clipboard} share/dbus-1/services/$id.SearchProvider.service \
    share/gnome-shell/search-providers/$id.search-provider.ini share/krunner/dbusplugins/$id.desktop | sort)
installed=$(cd "$usr" && find . -type f -printf '%P\n' | sort)
expected_links=$(printf '%s\n' share/doc/kolikkomat/Ohje.{doc,html} share/kolikkomat/Ohje.doc | sort)
installed_links=$(cd "$usr" && find . -type l -printf '%P\n' | sort)
[ "$installed_links" = "$expected_links" ] || fail "installed links differ from the expected set:
$(diff <(echo "$expected_links") <(echo "$installed_links") || true)"
[ "$installed" = "$expected" ] || fail "installed files differ from the expected set:
$(diff <(echo "$expected") <(echo "$installed") || true)"

if [ "$failures" -ne 0 ]; then
    echo "$failures installation check(s) failed"
    exit 1
fi
echo "installed tree is complete and valid"
