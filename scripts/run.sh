#!/usr/bin/env bash
# Installs what is missing, builds Kolikkomat and starts it on your display.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_missing "${build_packages[@]}"
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLIKKOMAT_BUILD_TESTS=OFF
cmake --build build/run --target kolikkomat
exec build/run/bin/kolikkomat
