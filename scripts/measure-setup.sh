#!/usr/bin/env bash
# Measures what the README's set-up commands cost a new user, for the README:
# each runs as root in a fresh minimal Debian 12 root (mmdebstrap
# --variant=apt, from this machine's apt sources) that holds a copy of this
# tree, with /dev, /proc and /sys mounted. Every download goes through a
# counting proxy given as the root's apt proxy, which the throwaway roots of
# the test command take over. Not part of the test command; run as root.
#
#   scripts/measure-setup.sh run      scripts/run.sh until its window shows
#   scripts/measure-setup.sh test     scripts/test.sh as CI runs it
#   scripts/measure-setup.sh desktop  in a root that holds pipewire-audio, the
#       sound stack of Debian 12's GNOME: the test command's install step
#       must leave it installed and the screen-reader test pass, and
#       installing pulseaudio must be refused
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/throwaway-root.sh
what=${1:?usage: scripts/measure-setup.sh run|test|desktop}
[ "$(id -u)" -eq 0 ] || { echo "run as root: it makes Debian roots and enters them" >&2; exit 1; }

root=$PWD/build/measure-$what
work=$(mktemp -d)
remove_root() { rm -rf --one-file-system "$root"; }
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"; remove_root' EXIT
remove_root

# The proxy counts the bytes of each answer it passes on.
cat >"$work/proxy.py" <<'PROXY'
import http.client, http.server, sys, threading, urllib.parse
lock = threading.Lock()
class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        upstream = http.client.HTTPConnection(url.hostname, url.port or 80, timeout=120)
        upstream.request("GET", url.path + ("?" + url.query if url.query else ""),
                         headers={k: v for k, v in self.headers.items() if "connection" not in k.lower()})
        answer = upstream.getresponse()
        body = answer.read()
        self.send_response(answer.status, answer.reason)
        for k, v in answer.getheaders():
            if k.lower() not in ("connection", "keep-alive", "transfer-encoding", "content-length"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        with lock, open(sys.argv[2], "a") as log:
            log.write("%d %s\n" % (len(body), self.path))
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Proxy)
print(server.server_port, flush=True)
server.serve_forever()
PROXY
python3 "$work/proxy.py" x "$work/fetched" >"$work/port" &
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(<"$work/port")

root_options
include=()
[ "$what" != desktop ] || include=(--include=pipewire-audio)
mmdebstrap --variant=apt "${root_options[@]}" "${include[@]}" \
    --customize-hook="echo 'Acquire::http::Proxy \"http://127.0.0.1:$port/\";' >\"\$1/etc/apt/apt.conf.d/00proxy\"" \
    bookworm "$root" "${root_sources[@]}" >"$work/mmdebstrap.log" 2>&1 || {
    tail -n 40 "$work/mmdebstrap.log"
    exit 1
}
mkdir "$root/src"
tar --exclude=./build --exclude=./.git -c . | tar -x -C "$root/src"
: >"$work/fetched"
before=$(dpkg-query --admindir="$root/var/lib/dpkg" -W | wc -l)
echo "fresh root: $before packages; load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"

# In a mount namespace of its own: the mounts end with it. The root is a
# mount of its own, for the tests' own namespaces to enter. Only run.sh's
# window goes to this machine's X server; the tests start servers of their
# own in the root, which must not meet this machine's.
inside() {
    unshare --mount bash -c 'root=$1 what=$2; shift 2
        mount --bind "$root" "$root" && mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" && mount -t sysfs sys "$root/sys"
        [ "$what" != run ] || { mkdir -p "$root/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"; }
        exec chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"' _ "$root" "$what" "$@"
}
# The processor time of the children that have ended, as `times` prints it.
times >"$work/times-before"
start=$SECONDS
case $what in
run)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(<"$work/display")
    inside DISPLAY="$DISPLAY" bash -c 'cd /src && scripts/run.sh' </dev/null >"$work/log" 2>&1 &
    program=$!
    title=$(<resources/mainwindowtitle.txt)
    timeout 1800 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" >/dev/null ||
        { tail -n 40 "$work/log"; echo "FAIL: no window in 30 minutes"; exit 1; }
    end=$SECONDS
    kill "$program"
    wait "$program" || true
    ;;
test)
    inside CI=true bash -c 'cd /src && scripts/test.sh' </dev/null >"$work/log" 2>&1 ||
        { tail -n 60 "$work/log"; echo "FAIL: scripts/test.sh failed"; exit 1; }
    grep -E 'tests passed|fresh Debian 12 root|deb smoke test passed|Fuzzing' "$work/log"
    ;;
desktop)
    inside bash -c 'cd /src && source scripts/packages.sh &&
        install_missing "${build_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}"' </dev/null >"$work/log" 2>&1 ||
        { tail -n 40 "$work/log"; echo "FAIL: the install step failed"; exit 1; }
    dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' pipewire-audio | grep -q 'install ok installed' &&
        echo "the install step left pipewire-audio installed" ||
        { echo "FAIL: the install step removed pipewire-audio"; exit 1; }
    echo "after it, apt would remove for gnome-core:" \
        "$(inside apt-get -s install -q --no-install-recommends gnome-core | awk '$1 == "Remv" { n++ } END { print n + 0 }') packages"
    if inside bash -c 'cd /src && source scripts/packages.sh && install_missing pulseaudio' </dev/null >"$work/refused" 2>&1; then
        echo "FAIL: pulseaudio was installed over pipewire-audio"
        exit 1
    fi
    grep -A3 'would remove' "$work/refused"
    inside QT_QPA_PLATFORM=xcb bash -c 'cd /src &&
        cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLIKKOMAT_BUILD_TESTS=ON \
            -DKOLIKKOMAT_REQUIRE_ALL_TESTS=ON >/dev/null && cmake --build build/release >/dev/null &&
        xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
            ctest --test-dir build/release --output-on-failure -R "^(orca_session|moneyvalue_atspi.*)\$"' </dev/null
    ;;
esac
minutes=$(awk -v s=$((${end:-$SECONDS} - start)) 'BEGIN { printf "%.1f", s / 60 }')
# The processor time of what ran in the root and has ended, which other
# work on a shared machine does not lengthen.
times >"$work/times-after"
cpu=$(tail -q -n 1 "$work/times-before" "$work/times-after" | awk '{ split($1, u, "m"); split($2, s, "m")
    t[NR] = u[1] + s[1] + (u[2] + s[2]) / 60 } END { printf "%.1f", t[2] - t[1] }')
installed=$(($(dpkg-query --admindir="$root/var/lib/dpkg" -W | wc -l) - before))
megabytes=$(awk '{ n += $1; if ($2 ~ /\/dists\//) l += $1 } END { printf "%.0f MB (%.0f MB of it package lists)", n / 1e6, l / 1e6 }' \
    "$work/fetched")
echo "$what: $installed packages installed, $megabytes downloaded, $minutes minutes ($cpu minutes of" \
    "processor time); load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
