#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: optimised,
# and under AddressSanitizer and UndefinedBehaviorSanitizer. GUI tests run on
# a private Xvfb server, never on the user's display. Then a throwaway Debian
# root with the build packages alone builds and installs the program; the
# package is built as Debian builds it, checked, installed into another
# throwaway root and started once from there; then the fuzzing. Nothing but
# packages is installed on this machine, and none is removed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

# A user with sudo is asked for the password once, here, and the credential
# is kept alive until the run ends: the throwaway roots need root again 10 or
# more minutes on, past sudo's 15 minutes on a slower machine.
if [ "$(id -u)" -ne 0 ]; then
    sudo -v
    while sleep 60 && kill -0 $$ 2>/dev/null; do sudo -n -v || break; done >/dev/null 2>&1 &
    keeper=$!
    trap 'kill "$keeper" 2>/dev/null || true' EXIT
fi

install_missing "${build_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}"

export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

suite() {
    local dir=$1
    shift
    # Every test runs here: one left out for want of its packages fails.
    cmake -S . -B "$dir" -G Ninja -DKOLIKKOMAT_REQUIRE_ALL_TESTS=ON "$@"
    cmake --build "$dir"
    # -noreset: a server that resets whenever its last client leaves refuses
    # the next test's program that connects while it does so.
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
        ctest --test-dir "$dir" --output-on-failure --timeout 600
}

suite build/release -DCMAKE_BUILD_TYPE=Release -DKOLIKKOMAT_BUILD_TESTS=ON
suite build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLIKKOMAT_SANITIZE=ON -DKOLIKKOMAT_BUILD_TESTS=ON

# The build packages alone, in a fresh Debian 12 root, build and install the
# program with the README's commands.
bash scripts/fresh-build-test.sh

# The .deb, built twice with CMake's default generator and Debian's flags,
# compared, installed into a throwaway root and started there.
bash scripts/deb-smoke-test.sh

# Then 30 s of libFuzzer (clang) for each target: the number text and the
# keypad and convert handlers, the money value's readers of amounts and
# index tables, and the desktop search's query reader; any broken property or
# sanitizer report fails the run.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKOLIKKOMAT_BUILD_TESTS=OFF -DKOLIKKOMAT_FUZZ=ON
cmake --build build/fuzz --target fuzz_calculator fuzz_moneyvalue fuzz_searchquery
fuzz() {
    local target=$1 seeds=$2
    shift 2
    mkdir -p "build/fuzz/corpus-$target"
    if "build/fuzz/bench/$target" -max_total_time=30 -print_final_stats=1 -artifact_prefix=build/fuzz/ "$@" \
        "build/fuzz/corpus-$target" "$seeds" >"build/fuzz/$target.log" 2>&1; then
        echo "Fuzzing $target: no finding in 30 s ($(grep -o 'number_of_executed_units: [0-9]*' \
            "build/fuzz/$target.log" | grep -o '[0-9]*$') inputs)"
    else
        tail -n 60 "build/fuzz/$target.log"
        exit 1
    fi
}
fuzz fuzz_calculator bench/fuzz_seeds -dict=bench/fuzz_calculator.dict
fuzz fuzz_moneyvalue bench/fuzz_moneyvalue_seeds
fuzz fuzz_searchquery bench/fuzz_searchquery_seeds
