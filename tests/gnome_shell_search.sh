#!/usr/bin/env bash
# GNOME Shell 43 itself, headless, with the build's search provider: the
# shell's overview is searched by typing into it (gnome_shell_search.js, run
# as the shell's perf script), and what it showed, copied and opened is
# checked here. The shell runs on a session bus of its own, whose service
# folders are those of a scratch data folder holding the build's service
# file, search provider file and launcher; and on a system bus of its own, so
# that nothing of this machine's session or system is touched.
# Usage: gnome_shell_search.sh BUILD_DIR PROGRAM
set -euo pipefail
build=$(realpath "$1")
program=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
id=com.example.Kolikkomat

scratch=$(mktemp -d)
cleanup() {
    kill "${system_bus:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

share=$scratch/share
mkdir -p "$share/applications" "$share/gnome-shell/search-providers" "$share/dbus-1/services" "$scratch/js/perf" \
    "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp "$here/../resources/$id.desktop" "$share/applications/"
cp "$build/searchprovider/$id.search-provider.ini" "$share/gnome-shell/search-providers/"
cp "$build/searchprovider/services/$id.SearchProvider.service" "$share/dbus-1/services/"
cp "$here/gnome_shell_search.js" "$scratch/js/perf/kolikkomatsearch.js"

cat >"$scratch/system.conf" <<CONF
<busconfig>
  <type>system</type>
  <listen>unix:path=$scratch/system_bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$scratch/system.conf" --nofork --nopidfile &
system_bus=$!
for _ in $(seq 50); do [ -S "$scratch/system_bus" ] && break; sleep 0.1; done

# A session as a desktop would give it: the launcher's program on the PATH,
# the compositor's display in the environment of what the bus starts; and
# the sanitizers' settings, under which the build may run.
report=$scratch/report.json
sanitizers=()
for variable in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!variable:-}" ] || sanitizers+=("$variable=${!variable}")
done
env -i "${sanitizers[@]}" PATH="$(dirname "$program"):/usr/bin:/bin" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
    XDG_DATA_DIRS="$share:/usr/local/share:/usr/share" XDG_CONFIG_HOME="$scratch/home/.config" \
    XDG_DATA_HOME="$scratch/home/.local/share" GSETTINGS_BACKEND=memory LANG=C.UTF-8 \
    WAYLAND_DISPLAY=kolikkomat-test DBUS_SYSTEM_BUS_ADDRESS="unix:path=$scratch/system_bus" \
    GJS_PATH="$scratch/js" SHELL_PERF_MODULE=kolikkomatsearch KOLIKKOMAT_SHELL_REPORT="$report" \
    timeout 180 dbus-run-session -- gnome-shell --headless --wayland --no-x11 --wayland-display=kolikkomat-test \
    --virtual-monitor 1280x800 >"$scratch/shell.log" 2>&1 || {
    status=$?
    tail -n 40 "$scratch/shell.log"
    echo "FAIL: GNOME Shell ended with status $status"
    exit 1
}
[ -s "$report" ] || { tail -n 40 "$scratch/shell.log"; echo "FAIL: the shell's script wrote no report"; exit 1; }

/usr/bin/python3 - "$report" "$scratch/shell.log" <<'PY'
import json
import sys

report = json.load(open(sys.argv[1]))
expected = {
    "100 mk": [["100 mk = 16,82 €", "16,8187926461511 €"], ["Kopioi 16,82 leikepöydälle", "100 mk = 16,82 €"]],
    "16,82 €": [["16,82 € = 100,01 mk", "100,0071786 mk"], ["Kopioi 100,01 leikepöydälle", "16,82 € = 100,01 mk"]],
    "100 mk 1970": [["100 mk (1970) = 176,78 € (2025)", "Hinnat muuttuivat 10,51-kertaisiksi (+951,1 %)."],
                    ["Kopioi 176,78 leikepöydälle", "100 mk (1970) = 176,78 € (2025)"]],
    "100 mk 1850": [["Vuotta 1850 ei ole taulukossa. Taulukon vuodet ovat 1860–2025 (paitsi 1914)."]],
    "1970": [],
}
failures = []
for query, results in expected.items():
    shown = report["typed"].get(query)
    if shown != results:
        failures.append(f"the overview shows {shown!r} for {query!r} (typed as {report['entry'].get(query)!r}), "
                        f"not {results!r}")
if report.get("copied") != "100,01":
    failures.append(f"the copying result left {report.get('copied')!r} on the clipboard, not '100,01'")
if report.get("opened") != "Rahanarvo":
    failures.append("choosing the money value opened no Rahanarvo window in the shell")
for failure in failures:
    print("FAIL: " + failure)
if failures:
    # What the shell said of the search providers.
    for line in open(sys.argv[2], errors="replace"):
        if "search provider" in line.lower() or "JS ERROR" in line:
            print(line.rstrip())
    sys.exit(1)
print("PASS: GNOME Shell's overview answers, copies and opens through the provider")
PY
