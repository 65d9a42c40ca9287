#!/usr/bin/env bash
# Builds the Debian package in BUILD_DIR as Debian builds its own: with the
# hardening flags of dpkg-buildflags, the time stamp of the changelog's latest
# entry and no trace of the folders it was built in, so that two builds of one
# commit give the same bytes. CMake's default generator, as a user's first
# build would use. Prints the package's path last.
# Usage: scripts/deb-build.sh BUILD_DIR
set -euo pipefail

source_dir=$(realpath "$(dirname "$0")/..")
mkdir -p "$1"
build=$(realpath "$1")

# Every hardening feature, bindnow included; dpkg-buildflags maps the source
# folder out of the binary, and the build folder is mapped after it, so that
# its generated files (moc's among them) leave no path either.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(cd "$source_dir" && dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS -ffile-prefix-map=$build=build"
export SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source_dir/changelog" -STimestamp)

rm -f "$build"/kolikkomat_*.deb
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOLIKKOMAT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/kolikkomat_*.deb
