#!/usr/bin/env bash
# Builds the .deb twice, in build/deb and in a folder outside the tree, and
# checks that the two are the same bytes; checks the hardening of the packaged
# program and the package with lintian; installs it through apt into a
# throwaway Debian 12 root (build/deb-root, made by mmdebstrap from this
# machine's apt sources) that holds nothing but apt, the package and what it
# depends on, starts the program installed there on a private Xvfb server and
# ends it with a real click on its "Lopeta" button: it must quit with status
# 0. The machine's own system, and any kolikkomat installed on it, is left as
# it was.
# Usage: scripts/deb-smoke-test.sh
set -euo pipefail

title=$(<"$(dirname "$(realpath "$0")")/../resources/mainwindowtitle.txt")
program=/usr/bin/kolikkomat

source "$(dirname "$(realpath "$0")")/lopeta.sh"

# The packages of the throwaway root that own a file, also one reached
# through the merged /usr.
owners_of() {
    { dpkg-query --admindir="$root/var/lib/dpkg" -S "$1" 2>/dev/null ||
        dpkg-query --admindir="$root/var/lib/dpkg" -S "${1#/usr}" 2>/dev/null || true; } |
        sed 's/: \/.*//; s/, /\n/g' | sed 's/:.*//'
}

if [ "${1:-}" = --on-display ]; then
    # Second half, as root, run by xvfb-run below in a mount namespace of its
    # own: the display is ours alone, and the mounts into the root end with it.
    root=$2
    mount --bind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    cp "$XAUTHORITY" "$root/tmp/Xauthority"
    mkdir -m 700 "$root/tmp/runtime"
    # Nothing of this machine's environment: only what a user's session gives.
    chroot "$root" env -i DISPLAY="$DISPLAY" XAUTHORITY=/tmp/Xauthority XDG_RUNTIME_DIR=/tmp/runtime HOME=/root \
        LANG=C.UTF-8 PATH=/usr/bin:/bin "$program" &
    pid=$!
    if ! wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$"); then
        kill "$pid" 2>/dev/null || true
        echo "FAIL: no window titled '$title' was mapped within 30 s"
        exit 1
    fi
    # xdotool matches regardless of case; the title must be exact.
    name=$(xdotool getwindowname "$wid")
    if [ "$(wc -l <<<"$wid")" -ne 1 ] || [ "$name" != "$title" ]; then
        kill "$pid" 2>/dev/null || true
        echo "FAIL: expected one window titled '$title', found: $name"
        exit 1
    fi
    # quit_with_lopeta clicks within the window's 239x365 client area.
    geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p')
    if [ "$geometry" != 239x365 ]; then
        kill "$pid" 2>/dev/null || true
        echo "FAIL: the main window is $geometry, not 239x365: the click would miss Lopeta"
        exit 1
    fi
    # The package depends on what the running program maps, and on nothing
    # more: every dependency owns a file it maps, and every plugin and font it
    # loads at run time comes from a dependency. The update module's libraries
    # count as mapped: it is loaded only when an update is asked for.
    module=$(dpkg-query --admindir="$root/var/lib/dpkg" -L kolikkomat | grep '/kolikkomat/indexupdate\.so$')
    mapped=$({
        chroot "$root" cat "/proc/$pid/maps" | awk '$6 ~ /^\// { print $6 }'
        chroot "$root" ldd "$module" | awk '$3 ~ /^\// { print $3 }' | chroot "$root" xargs realpath
    } | sort -u)
    owners=$(while read -r file; do owners_of "$file"; done <<<"$mapped" | sort -u)
    depends=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Depends}' kolikkomat |
        sed 's/([^)]*)//g; s/ //g' | tr ',' '\n')
    while read -r alternatives; do
        grep -qxF -f <(tr '|' '\n' <<<"$alternatives") <<<"$owners" || {
            kill "$pid" 2>/dev/null || true
            echo "FAIL: the package depends on $alternatives, which the running program does not load"
            exit 1
        }
    done <<<"$depends"
    for file in $(grep -E '/qt6/plugins/|^/usr/share/fonts/' <<<"$mapped"); do
        for owner in $(owners_of "$file"); do
            grep -qxF "$owner" <(tr '|' '\n' <<<"$depends") || {
                kill "$pid" 2>/dev/null || true
                echo "FAIL: the program loads $file from $owner, which the package does not depend on"
                exit 1
            }
        done
    done

    quit_with_lopeta "$wid" "$pid" || exit 1
    echo "deb smoke test passed: $program, installed in a fresh root, opened its window and quit on Lopeta"
    exit 0
fi

self=$(realpath "$0")
cd "$(dirname "$self")/.."
source scripts/throwaway-root.sh

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
twin=$(mktemp -d)
root=$PWD/build/deb-root
remove_root() {
    # --one-file-system: never into a mount that outlived its namespace.
    "${sudo[@]}" rm -rf --one-file-system "$root"
}
trap 'rm -rf "$twin"; remove_root' EXIT
remove_root
deb=$(bash scripts/deb-build.sh build/deb | tail -1)
twin_deb=$(bash scripts/deb-build.sh "$twin/elsewhere" | tail -1)
dpkg-deb --info "$deb" | sed -n 's/^ \(Package\|Version\|Depends\|Recommends\):/\1:/p'

# Reproducible: the folder it is built in leaves no trace.
if ! cmp "$deb" "$twin_deb"; then
    mkdir "$twin/a" "$twin/b"
    dpkg-deb -R "$deb" "$twin/a" && dpkg-deb -R "$twin_deb" "$twin/b"
    diff -r "$twin/a" "$twin/b" || true
    echo "FAIL: two builds of the package in different folders differ"
    exit 1
fi
echo "two builds in different folders gave the same package: $(sha256sum <"$deb" | cut -c1-16)"

# Hardened as Debian builds: the flags reached every compilation, and the
# packaged programs, the search's among them, have them. Fortify is checked on
# the flags: the program has no call whose buffer size the compiler knows, so
# hardening-check finds no fortified one to see. Control-flow protection is not among Debian 12's
# flags, and its C start-up files lack it.
unhardened=$(grep -rL --include=flags.make -e '-D_FORTIFY_SOURCE=2' build/deb || true)
[ -z "$unhardened" ] || { echo "FAIL: compiled without Debian's fortify flag: $unhardened"; exit 1; }
unpacked=$twin/unpacked
dpkg-deb -x "$deb" "$unpacked"
hardening-check --nocfprotection --nofortify "$unpacked/usr/bin/kolikkomat" "$unpacked"/usr/lib/*/kolikkomat/kolikkomat-* \
    || { echo "FAIL: the packaged program lacks hardening"; exit 1; }

# Debian's own checks, pedantic: any error, warning or pedantic finding fails.
status=0
findings=$(lintian --pedantic --display-info --fail-on error,warning,pedantic "$deb" 2>&1) || status=$?
echo "lintian $(lintian --print-version):"
grep -v '^running with root privileges' <<<"$findings" || echo "(no findings)"
if [ "$status" -ne 0 ] || grep -qE '^[EWP]: ' <<<"$findings"; then
    echo "FAIL: lintian reports errors, warnings or pedantic findings (exit status $status)"
    exit 1
fi

# Debian 12 with apt alone, then the package through apt: its dependencies
# come from the archive, without recommends, so that one missing from Depends
# fails below. Made afresh for each run. The package is copied in by a hook,
# as apt, run chrooted, does not see one given by its path outside.
package=/tmp/$(basename "$deb")
install="env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $package"
root_options
"${sudo[@]}" mmdebstrap --variant=apt "${root_options[@]}" --customize-hook="copy-in $(realpath "$deb") /tmp" \
    --customize-hook="chroot \"\$1\" $install" "${root_keep_downloads[@]}" --customize-hook="rm \"\$1\"$package" \
    bookworm "$root" "${root_sources[@]}" >"$twin/mmdebstrap.log" 2>&1 || {
    tail -n 40 "$twin/mmdebstrap.log"
    echo "FAIL: the package did not install into a fresh Debian 12 root"
    exit 1
}
echo "installed into a fresh Debian 12 root with $(dpkg-query --admindir="$root/var/lib/dpkg" -W | wc -l) packages"

# The program must come from the package, not from a build tree.
dpkg-query --admindir="$root/var/lib/dpkg" -S "$program" | grep -q '^kolikkomat:' \
    || { echo "FAIL: $program is not from the kolikkomat package"; exit 1; }
# The help where F1 looks for it, beside the installed program.
for help in /usr/share/kolikkomat/Ohje.html /usr/share/kolikkomat/Ohje.doc; do
    dpkg-query --admindir="$root/var/lib/dpkg" -S "$help" | grep -q '^kolikkomat:' \
        || { echo "FAIL: $help is not from the kolikkomat package"; exit 1; }
done

"${sudo[@]}" unshare --mount xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$self" --on-display "$root"
