#!/usr/bin/env bash
# Measures Kolikkomat's speed and endurance and prints the figures as tables.
# Not part of the test command: it takes about 30 minutes in all.
#
#   scripts/bench.sh [startup] [idle] [keypress] [convert] [moneyvalue] [search] [endurance] [fuzz]
#
# With no argument every section runs. Windows open on a private Xvfb server
# that the script starts. Settings (environment):
#   KOLIKKOMAT_BENCH_BUILD      build directory        (build/bench)
#   BENCH_RUNS                  start-up runs of each  (31, after one warm-up)
#   KOLIKKOMAT_ENDURANCE_STEPS  random steps           (1000000)
#   KOLIKKOMAT_ENDURANCE_CYCLES openings of each window (10000)
#   FUZZ_SECONDS                fuzzing time           (600)
#   CONVERT_RUNS                timed conversions of each (5)
#   MONEYVALUE_RUNS             rounds of the moneyvalue section (BENCH_RUNS)
#   SEARCH_ROUNDS               cold starts of each search provider (15)
#   SEARCH_WARM_CALLS           warm calls to each in a round (200)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(startup idle keypress convert moneyvalue search endurance fuzz)
wants() { [[ " ${sections[*]} " == *" $1 "* ]]; }

install_missing "${build_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}" "${bench_packages[@]}"

build=${KOLIKKOMAT_BENCH_BUILD:-build/bench}
runs=${BENCH_RUNS:-31}
steps=${KOLIKKOMAT_ENDURANCE_STEPS:-1000000}
cycles=${KOLIKKOMAT_ENDURANCE_CYCLES:-10000}
fuzz_seconds=${FUZZ_SECONDS:-600}
main_title=$(<resources/mainwindowtitle.txt)
work=$(mktemp -d)
# The raw figures of the last run stay here, one line per start-up or test.
results="$build/bench-results"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLIKKOMAT_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target kolikkomat floor paintwatch bench_keypress tst_endurance bench_searchprovider
if wants fuzz; then
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
        -DKOLIKKOMAT_BUILD_TESTS=OFF -DKOLIKKOMAT_FUZZ=ON >/dev/null
    cmake --build build/fuzz --target fuzz_calculator
fi

# A private X server; -noreset keeps it from resetting between two clients.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$results"
    mkdir -p "$results"
    cp "$work"/* "$results"/ 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
lowest() { sort -g | head -1; }
highest() { sort -g | tail -1; }
# The value of key=... in the lines of a file.
field() { grep -o "$1=[0-9.]*" "$2" | cut -d= -f2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.3f" : "n/a"), a / b }'; }
# A million random amounts from a seed, whole and with cents or more
# decimals, with a decimal comma.
amounts() {
    awk -v seed="$1" 'BEGIN { srand(seed); for (i = 0; i < 1000000; i++) { r = rand()
        if (r < 0.3) printf "%d\n", int(rand() * 100000)
        else if (r < 0.8) printf "%d,%02d\n", int(rand() * 100000), int(rand() * 100)
        else printf "%d,%d\n", int(rand() * 1000), int(rand() * 1000000) } }'
}
summary=()
row() { summary+=("$(printf '| %s | %s | %s |' "$@")"); }

echo "Machine: $(nproc) cores; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

if wants startup; then
    program=("$build/bin/kolikkomat")
    floor=("$build/bench/floor")
    paint_watch() { "$build/bench/paintwatch" --title "$1" --settle 1 -- "${@:2}"; }
    paint_watch "$main_title" "${program[@]}" >/dev/null
    paint_watch "Kolikkomat floor" "${floor[@]}" >/dev/null
    # Alternately, each starting first in every other round, so drift hits both.
    for i in $(seq "$runs"); do
        if [ $((i % 2)) -eq 1 ]; then
            paint_watch "$main_title" "${program[@]}" >>"$work/program"
            paint_watch "Kolikkomat floor" "${floor[@]}" >>"$work/floor"
        else
            paint_watch "Kolikkomat floor" "${floor[@]}" >>"$work/floor"
            paint_watch "$main_title" "${program[@]}" >>"$work/program"
        fi
    done
    echo
    echo "Start-up to first paint and memory 1 s later ($runs runs each after a warm-up):"
    printf '%-10s %14s %20s %14s %10s %10s\n' "" "map ms (med)" "paint ms med [min-max]" "" "RSS KiB" "PSS KiB"
    for who in program floor; do
        printf '%-10s %14s %9s [%s-%s] %14s %10s %10s\n' "$who" \
            "$(field map_ms "$work/$who" | median)" "$(field paint_ms "$work/$who" | median)" \
            "$(field paint_ms "$work/$who" | lowest)" "$(field paint_ms "$work/$who" | highest)" "" \
            "$(field rss_kib "$work/$who" | median)" "$(field pss_kib "$work/$who" | median)"
    done
    paint_ratio=$(ratio "$(field paint_ms "$work/program" | median)" "$(field paint_ms "$work/floor" | median)")
    rss_ratio=$(ratio "$(field rss_kib "$work/program" | median)" "$(field rss_kib "$work/floor" | median)")
    pss_ratio=$(ratio "$(field pss_kib "$work/program" | median)" "$(field pss_kib "$work/floor" | median)")
    # Each round's two starts lie seconds apart, so a disturbance on the
    # machine tends to hit both: the median of the rounds' own ratios.
    paired_ratio=$(paste <(field paint_ms "$work/program") <(field paint_ms "$work/floor") \
        | awk '{ print $1 / $2 }' | median | xargs printf '%.3f')
    fastest_ratio=$(ratio "$(field paint_ms "$work/program" | lowest)" "$(field paint_ms "$work/floor" | lowest)")
    echo "program/floor: first paint $paint_ratio (median of each round's ratio $paired_ratio, fastest $fastest_ratio)," \
        "RSS $rss_ratio, PSS $pss_ratio"
    row "Start-up to first paint, program (median [min-max])" \
        "$(field paint_ms "$work/program" | median) ms [$(field paint_ms "$work/program" | lowest)-$(field paint_ms "$work/program" | highest)]" ""
    row "Start-up to first paint, floor (median [min-max])" \
        "$(field paint_ms "$work/floor" | median) ms [$(field paint_ms "$work/floor" | lowest)-$(field paint_ms "$work/floor" | highest)]" ""
    row "Start-up program/floor: of the medians; median of the rounds' ratios; of the fastest" \
        "$paint_ratio; $paired_ratio; $fastest_ratio" "≤ 1.10"
    row "Resident set 1 s after first paint, program / floor" \
        "$(field rss_kib "$work/program" | median) / $(field rss_kib "$work/floor" | median) KiB = $rss_ratio" "≤ 1.05"
    row "Proportional set 1 s after first paint, program / floor" \
        "$(field pss_kib "$work/program" | median) / $(field pss_kib "$work/floor" | median) KiB = $pss_ratio" "≤ 1.05"
fi

if wants idle; then
    "$build/bench/paintwatch" --title "$main_title" --settle 1 --idle 10 -- "$build/bin/kolikkomat" >"$work/idle-main"
    echo
    echo "CPU time of the main window left idle for 10 s, from 1 s after the first paint:" \
        "$(field run_ms "$work/idle-main") ms (schedstat of all threads), $(field cpu_ms "$work/idle-main") ms (/proc/PID/stat)"
    row "Idle CPU in 10 s, main window only (schedstat / stat)" \
        "$(field run_ms "$work/idle-main") ms / $(field cpu_ms "$work/idle-main") ms" "0 ms"
fi

if wants keypress; then
    "$build/bench/bench_keypress" -median 5 -o "$work/keypress.csv,csv" -o "$work/keypress.txt,txt" >/dev/null \
        || { cat "$work/keypress.txt"; exit 1; }
    echo
    echo "Work per key press, click and repaint of the display (QBENCHMARK, median of 5):"
    printf '%-24s %12s %16s %10s\n' "display length" "ms" "× previous" "exponent"
    awk -F, '$1 == "\"numberKey\"" {
        gsub(/"/, "", $2); n = $2; t = $4
        if (prev) printf "%-24s %12.4f %16.2f %10.2f\n", n, t, t / prevt, log(t / prevt) / log(n / prev)
        else printf "%-24s %12.4f %16s %10s\n", n, t, "", ""
        prev = n; prevt = t
    }' "$work/keypress.csv"
    awk -F, '$1 == "\"conversion\"" { gsub(/"/, "", $2); printf "%-24s %12.4f\n", "convert, " $2, $4 }' "$work/keypress.csv"
    echo "(an exponent of 1 is linear growth)"
    key_ms() { awk -F, -v n="\"$1\"" '$1 == "\"numberKey\"" && $2 == n { printf "%.3f\n", $4 }' "$work/keypress.csv"; }
    for n in 10 1000 10000 100000; do
        row "Number key on a $n-character display" "$(key_ms $n) ms" "$([ $n = 10000 ] && echo "< 1 ms" || echo "")"
    done
    row "Growth from 10,000 to 100,000 characters" "× $(ratio "$(key_ms 100000)" "$(key_ms 10000)")" "≤ × 10 (linear)"
    row "Conversion (marks to euros / euros to marks)" \
        "$(awk -F, '$1 == "\"conversion\"" { printf "%s%.3f ms", sep, $4; sep = " / " }' "$work/keypress.csv")" ""
fi

if wants convert; then
    # Written with a comma for Kolikkomat (its Finnish convention in the C
    # locale) and with a point for awk; both read the same file and write to a file.
    amounts 11 >"$work/amounts-comma"
    tr ',' '.' <"$work/amounts-comma" >"$work/amounts-point"
    head -n 100000 "$work/amounts-comma" >"$work/amounts-100k"
    for _ in $(seq 10); do cat "$work/amounts-comma"; done >"$work/amounts-10m"
    awk_program=$(readlink -f "$(command -v awk)")
    elapsed_ms() { local start; start=$(date +%s%N); "$@"; echo $((($(date +%s%N) - start) / 1000000)); }
    ours() { LC_ALL=C "$build/bin/kolikkomat" --euroiksi <"$work/amounts-comma" >"$work/ours.out"; }
    theirs() { LC_ALL=C awk '{ printf "%.15g\n", $1 / 5.94573 }' "$work/amounts-point" >"$work/awk.out"; }
    ours && theirs
    # Alternately, each going first in every other round.
    for i in $(seq "${CONVERT_RUNS:-5}"); do
        if [ $((i % 2)) -eq 1 ]; then
            elapsed_ms ours >>"$work/convert-ours"
            elapsed_ms theirs >>"$work/convert-awk"
        else
            elapsed_ms theirs >>"$work/convert-awk"
            elapsed_ms ours >>"$work/convert-ours"
        fi
    done
    same=$(tr '.' ',' <"$work/awk.out" | cmp -s - "$work/ours.out" && echo "identical" || echo "DIFFERENT")
    peak() { LC_ALL=C /usr/bin/time -f %M "$build/bin/kolikkomat" --euroiksi <"$1" 2>&1 >/dev/null | tail -1; }
    peak_100k=$(peak "$work/amounts-100k")
    peak_1m=$(peak "$work/amounts-comma")
    peak_10m=$(peak "$work/amounts-10m")
    rm "$work/amounts-10m"
    ours_ms=$(median <"$work/convert-ours")
    awk_ms=$(median <"$work/convert-awk")
    echo
    echo "Converting a million random amounts from a file, wall time in ms (${CONVERT_RUNS:-5} runs each):"
    printf '%-40s %10s %16s\n' "" "median" "[min-max]"
    printf '%-40s %10s %16s\n' "kolikkomat --euroiksi" "$ours_ms" "[$(lowest <"$work/convert-ours")-$(highest <"$work/convert-ours")]"
    printf '%-40s %10s %16s\n' "$awk_program '{ printf \"%.15g\" ... }'" "$awk_ms" "[$(lowest <"$work/convert-awk")-$(highest <"$work/convert-awk")]"
    echo "Kolikkomat/awk: $(ratio "$ours_ms" "$awk_ms"); outputs, points read as commas: $same"
    echo "Peak resident set: 10^5 lines $peak_100k KiB, 10^6 lines $peak_1m KiB, 10^7 lines $peak_10m KiB"
    row "Converting 10^6 amounts from a file, Kolikkomat / $(basename "$awk_program") (median of ${CONVERT_RUNS:-5})" \
        "$ours_ms / $awk_ms ms = $(ratio "$ours_ms" "$awk_ms"); outputs $same" "≤ 1"
    row "Peak resident set converting 10^5 / 10^6 / 10^7 lines" "$peak_100k / $peak_1m / $peak_10m KiB" \
        "no growth with the lines"
fi

if wants moneyvalue; then
    # The floor, the main window and the Rahanarvo window alone, each round
    # in a rotated order, so that drift on a shared machine hits all three.
    watch() { "$build/bench/paintwatch" --title "$1" --settle 1 -- "${@:2}" | grep -o 'paint_ms=[0-9.]*' | cut -d= -f2; }
    start_of() {
        case $1 in
        floor) watch "Kolikkomat floor" "$build/bench/floor" ;;
        main) watch "$main_title" "$build/bin/kolikkomat" ;;
        alone) watch "Rahanarvo" "$build/bin/kolikkomat" --rahanarvo ;;
        esac
    }
    for who in floor main alone; do start_of $who >/dev/null; done
    mv_runs=${MONEYVALUE_RUNS:-$runs}
    kinds=(floor main alone)
    for i in $(seq "$mv_runs"); do
        for k in 0 1 2; do
            who=${kinds[$(((i + k) % 3))]}
            start_of "$who" >>"$work/mv-$who"
        done
    done
    round_ratios() { paste "$work/mv-$1" "$work/mv-$2" | awk '{ print $1 / $2 }'; }
    main_floor=$(round_ratios main floor | median | xargs printf '%.3f')
    alone_main=$(round_ratios alone main | median | xargs printf '%.3f')

    # A million amounts through the money value and through the fixed rate,
    # alternately, each first in every other round.
    amounts 17 >"$work/mv-amounts"
    took_ms() { local start; start=$(date +%s%N); LC_ALL=C "$build/bin/kolikkomat" "$@" <"$work/mv-amounts" >/dev/null; echo $((($(date +%s%N) - start) / 1000000)); }
    for i in $(seq "${CONVERT_RUNS:-5}"); do
        if [ $((i % 2)) -eq 1 ]; then
            took_ms --vuodesta 1970 --vuoteen 2021 >>"$work/mv-value-ms"
            took_ms --euroiksi >>"$work/mv-euros-ms"
        else
            took_ms --euroiksi >>"$work/mv-euros-ms"
            took_ms --vuodesta 1970 --vuoteen 2021 >>"$work/mv-value-ms"
        fi
    done
    value_euros=$(paste "$work/mv-value-ms" "$work/mv-euros-ms" | awk '{ print $1 / $2 }' | median | xargs printf '%.3f')
    example=$(LC_ALL=C "$build/bin/kolikkomat" --vuodesta 1970 --vuoteen 2021 5)

    echo
    echo "Money value: start-up to first paint in ms ($mv_runs rounds, rotated order), median [min-max]:"
    for who in floor main alone; do
        printf '%-40s %8s [%s-%s]\n' "$(case $who in floor) echo floor ;; main) echo main window ;;
            alone) echo "Rahanarvo window (--rahanarvo)" ;; esac)" "$(median <"$work/mv-$who")" \
            "$(lowest <"$work/mv-$who")" "$(highest <"$work/mv-$who")"
    done
    echo "Medians of the rounds' ratios: main window/floor $main_floor, Rahanarvo window/main window $alone_main"
    echo "10^6 lines, wall ms (${CONVERT_RUNS:-5} runs each): --vuodesta $(median <"$work/mv-value-ms")," \
        "--euroiksi $(median <"$work/mv-euros-ms"); median of the rounds' ratios $value_euros"
    echo "5 mk of 1970 in the money of 2021: $example"
    row "Main window start-up / floor (moneyvalue rounds, median of the rounds' ratios)" "$main_floor" "≤ 1.10"
    row "Rahanarvo window with --rahanarvo / main window, first paint (median of the rounds' ratios)" \
        "$alone_main" "≤ 1.2"
    row "10^6 lines: --vuodesta / --euroiksi (median of the rounds' ratios)" \
        "$(median <"$work/mv-value-ms") / $(median <"$work/mv-euros-ms") ms; $value_euros" "≤ 2"
    row "5 mk of 1970 in 2021 on the command line" "$example €" "7,62 €"
fi

if wants search; then
    # Ours and the two peers on a private bus; the peers, GTK programs, open
    # the X display as they start.
    "$build/bench/bench_searchprovider" "${SEARCH_ROUNDS:-15}" "${SEARCH_WARM_CALLS:-200}" \
        >"$work/search.txt" 2>"$work/search.log" || { cat "$work/search.log"; exit 1; }
    echo
    cat "$work/search.txt"
    # A column of the table for one provider and query: its first figure.
    column() { awk -F'|' -v who="$1" -v at="$2" '{ name = $2; gsub(/^ +| +$/, "", name) }
        name == who { split($at, figure, " "); print figure[1] }' "$work/search.txt"; }
    row "Search: cold answer from activation, Kolikkomat / Qalculate / GNOME Calculator (median)" \
        "$(column "Kolikkomat, 100 mk" 3) / $(column "Qalculate, 100 FIM" 3) / $(column "GNOME Calculator, 100*2" 3) ms" \
        "below both"
    row "Search: warm answer, provider's own time, 100 mk / 100 mk 1970" \
        "$(column "Kolikkomat, 100 mk" 6) / $(column "Kolikkomat, 100 mk 1970" 6) µs" "well under 1 ms"
fi

if wants endurance || wants fuzz; then
    # Neither measures time, so the two share the machine's cores.
    if wants endurance; then
        # Each test function in a process of its own, so that the openings
        # start from a fresh resident set. A million steps outlast Qt Test's
        # 5-minute limit for one test function.
        ( start=$SECONDS
          export QTEST_FUNCTION_TIMEOUT=$((6 * 3600 * 1000))
          export KOLIKKOMAT_ENDURANCE_STEPS=$steps KOLIKKOMAT_ENDURANCE_CYCLES=$cycles
          result=passed
          for function in randomUseKeepsTheStateConsistent openAndCloseRepeatedly; do
              "$build/tests/tst_endurance" "$function" >>"$work/endurance.log" 2>&1 || result=FAILED
          done
          echo "$result" >"$work/endurance.result"
          echo $((SECONDS - start)) >"$work/endurance.seconds" ) &
        endurance=$!
    fi
    if wants fuzz; then
        mkdir -p build/fuzz/corpus
        ( build/fuzz/bench/fuzz_calculator -max_total_time="$fuzz_seconds" -print_final_stats=1 \
              -dict=bench/fuzz_calculator.dict -artifact_prefix=build/fuzz/ build/fuzz/corpus bench/fuzz_seeds \
              >"$work/fuzz.log" 2>&1 && echo "no finding" >"$work/fuzz.result" || echo FINDING >"$work/fuzz.result" ) &
        fuzz=$!
    fi
    [ -z "${endurance:-}" ] || wait "$endurance"
    [ -z "${fuzz:-}" ] || wait "$fuzz"

    if wants endurance; then
        echo
        echo "Endurance ($(cat "$work/endurance.seconds") s): $(cat "$work/endurance.result")"
        grep -E "QINFO|FAIL|Loc:" "$work/endurance.log" | sed 's/^QINFO  : TestEndurance::/  /'
        row "Random steps on the three windows, invariants after each" \
            "$steps steps: $(cat "$work/endurance.result")" "no violation"
        while read -r before after; do
            row "Resident set over the $steps steps (start → end)" "$before → $after KiB" ""
        done < <(sed -n 's/.*resident at the start \([0-9]*\) KiB, at the end \([0-9]*\) KiB.*/\1 \2/p' "$work/endurance.log")
        while read -r window after100 after growth; do
            row "Resident growth over $cycles openings of $window (after 100 → after all)" \
                "$after100 → $after KiB: +$growth KiB" "≤ 1024 KiB"
        done < <(sed -n 's/.*openAndCloseRepeatedly(\([^ ]*\) by .*after 100 openings: \([0-9]*\) KiB, after [0-9]*: \([0-9]*\) KiB, growth \(-\?[0-9]*\) KiB/\1 \2 \3 \4/p' "$work/endurance.log")
        [ "$(cat "$work/endurance.result")" = passed ] || cat "$work/endurance.log"
    fi
    if wants fuzz; then
        echo
        echo "Fuzzing readNumber/writeNumber and the handlers for $fuzz_seconds s: $(cat "$work/fuzz.result")"
        grep -E "^stat::|property broken|ERROR|Test unit written" "$work/fuzz.log" || true
        grep -E "DONE|cov:" "$work/fuzz.log" | tail -1
        row "Fuzzing for $fuzz_seconds s ($(grep -o 'number_of_executed_units: [0-9]*' "$work/fuzz.log" | grep -o '[0-9]*$' || echo 0) inputs)" \
            "$(cat "$work/fuzz.result")" "no finding"
    fi
fi

echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| Figure | Measured | Target |"
echo "|---|---|---|"
printf '%s\n' "${summary[@]}"
grep -q FAILED "$work/endurance.result" 2>/dev/null && exit 1
grep -q FINDING "$work/fuzz.result" 2>/dev/null && exit 1
exit 0
