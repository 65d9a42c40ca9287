# Sourced by the set-up scripts: the Debian packages each needs, and a way to
# install those missing, as root or through sudo.
# Enough for `cmake -S . -B build && cmake --build build` and `cmake --install
# build`: packages come without recommends, so make, which cmake only
# recommends, is named; Ninja for the scripts' own builds; GMP's C++ classes
# for the money value.
build_packages=(cmake make ninja-build g++ qt6-base-dev libgmp-dev fonts-liberation2)
# Also for the install test's validators (man-db renders the manual pages),
# the .deb's packaging (dpkg-shlibdeps and file), its check (lintian), the
# smoke test's throwaway Debian root (mmdebstrap) and clicks on the program
# installed there (xdotool), the pixel and pointer tests' reading of the X
# server (libxcb1-dev, XFixes), a real Wayland session: Weston with XWayland,
# Qt's Wayland plugin and xwininfo; a cursor theme whose arrow is as large as
# the pointing hand; the packaged program's hardening-check (devscripts). The screen-reader tests run Orca on a D-Bus
# session and accessibility bus, with speech-dispatcher and no sound server,
# and act through pyatspi. The update's test at its default address makes a
# certificate authority (openssl) and a network namespace (iproute2). The
# search provider's test reads the clipboard with xclip, and another searches
# from GNOME Shell's own overview.
test_packages=(qt6-base-private-dev libxcb1-dev xvfb xauth desktop-file-utils appstream dpkg-dev file man-db lintian
    xdotool libxcb-xfixes0-dev weston xwayland qt6-wayland x11-utils adwaita-icon-theme devscripts
    orca speech-dispatcher at-spi2-core dbus dbus-daemon dbus-bin python3-pyatspi mmdebstrap openssl iproute2
    xclip gnome-shell)

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    # Never at the cost of a package the machine has: apt's plan is read
    # first, and one that removes anything stops here, before any change.
    local install=(install -q --no-install-recommends) plan removed
    plan=$(apt-get -s "${install[@]}" "${missing[@]}") || return 1
    removed=$(awk '$1 == "Remv" { printf " %s", $2 }' <<<"$plan")
    if [ -n "$removed" ]; then
        local conflicting=()
        for package in "${missing[@]}"; do
            apt-get -s "${install[@]}" "$package" 2>/dev/null | awk '$1 == "Remv" { found = 1 } END { exit !found }' &&
                conflicting+=("$package")
        done
        [ ${#conflicting[@]} -gt 0 ] || conflicting=("${missing[@]}")
        {
            echo "Installing ${conflicting[*]} would remove these installed packages:$removed."
            echo "Nothing was installed or removed. \`apt-get install -s --no-install-recommends ${conflicting[*]}\`"
            echo "shows apt's plan; install them by hand if the removal is acceptable, or do without them:"
            echo "configuring leaves out the tests whose packages are missing, and names them."
        } >&2
        return 1
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${install[@]}" -y --no-remove "${missing[@]}"
}
# The fuzz target needs clang's libFuzzer; the benchmarks' window watcher the
# X DAMAGE extension's client library, the conversion benchmark GNU time
# for the peak memory, and the search benchmark the peers' providers.
fuzz_packages=(clang-14 libclang-rt-14-dev)
bench_packages=(libxcb-damage0-dev time qalculate-gtk gnome-calculator)
