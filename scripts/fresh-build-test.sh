#!/usr/bin/env bash
# Builds Kolikkomat as a new user would, in a throwaway Debian 12 root
# (build/fresh-root, made by mmdebstrap from this machine's apt sources) that
# holds apt and then what the project's own install_missing installs for the
# build packages, and nothing else: `cmake -S . -B build && cmake --build
# build` with CMake's default generator, then `cmake --install build` into
# /usr/local. Configuring must
# name the test packages it lacks, and the installed program must convert.
# Usage: scripts/fresh-build-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/throwaway-root.sh

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
root=$PWD/build/fresh-root
scratch=$(mktemp -d)
remove_root() {
    # --one-file-system: never into a mount that outlived its namespace.
    "${sudo[@]}" rm -rf --one-file-system "$root"
}
trap 'rm -rf "$scratch"; remove_root' EXIT
remove_root

# The tree as it stands, without its builds.
tar --exclude=./build --exclude=./.git -cf "$scratch/source.tar" .
# All in the hook, while mmdebstrap has /dev and /proc mounted in the root;
# with a new user's environment, none of this machine's settings.
cat >"$scratch/build.sh" <<'BUILD'
set -euo pipefail
cd /src
source scripts/packages.sh
if [ "$1" = install ]; then
    install_missing "${build_packages[@]}"
    exit
fi
# The README's commands, run as they are; only make's parallelism comes from
# the environment.
export CMAKE_BUILD_PARALLEL_LEVEL=$(nproc)
cmake -S . -B build && cmake --build build
cmake --install build
echo "converted: $(/usr/local/bin/kolikkomat --euroiksi 100)"
BUILD
start=$SECONDS
build='chroot "$1" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin bash /tmp/build.sh'
root_options
"${sudo[@]}" mmdebstrap --variant=apt "${root_options[@]}" --customize-hook='mkdir "$1/src"' \
    --customize-hook="tar-in $scratch/source.tar /src" --customize-hook="copy-in $scratch/build.sh /tmp" \
    --customize-hook="$build install" "${root_keep_downloads[@]}" --customize-hook="$build build" \
    bookworm "$root" "${root_sources[@]}" >"$scratch/log" 2>&1 || {
    tail -n 60 "$scratch/log"
    echo "FAIL: the build packages alone do not build and install Kolikkomat"
    exit 1
}

failures=0
left_out=$(grep -- '^-- Tests left out' "$scratch/log" || true)
# Those that a Debian 12 root with the build packages alone lacks.
for package in qt6-base-private-dev libxcb-xfixes0-dev xvfb; do
    grep -q " $package[ :]" <<<"$left_out" || {
        echo "FAIL: configuring did not name the missing test package $package: ${left_out:-no message}"
        failures=$((failures + 1))
    }
done
grep -qx 'converted: 16,8187926461511' "$scratch/log" || {
    grep '^converted:' "$scratch/log" || true
    echo "FAIL: the program installed under /usr/local did not convert 100 marks"
    failures=$((failures + 1))
}
[ "$failures" -eq 0 ] || exit 1
echo "the build packages alone built and installed Kolikkomat in a fresh Debian 12 root in $((SECONDS - start)) s"
echo "$left_out"
