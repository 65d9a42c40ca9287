#!/usr/bin/env bash
# Installs what is missing, builds Kolikkomat and starts it on your display.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_missing "${build_packages[@]}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target kolikkomat
exec build/release/windows/kolikkomat
