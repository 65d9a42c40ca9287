#!/usr/bin/env bash
# The update at its default address, offline. In private mount and network
# namespaces, /etc/hosts sends pxdata.stat.fi to 127.0.0.1 and /etc/ssl/certs
# also trusts a certificate authority made for this run; the test program
# serves HTTPS on 127.0.0.1:443 there with that authority's certificate for
# pxdata.stat.fi, and runs `kolikkomat --päivitä-indeksi` and the window's
# button, neither given an address. Nothing of the program is told to trust
# anything. Needs root, or a user allowed user namespaces (`unshare --user`,
# as Debian 12 allows), in which the namespaces are made as root there.
# Usage: default_address_test.sh TEST_PROGRAM KOLIKKOMAT
set -euo pipefail

if [ "${1:-}" = --inside ]; then
    scratch=$2
    shift 2
    ip link set lo up
    mount --bind "$scratch/hosts" /etc/hosts
    mount --bind "$scratch/certs" /etc/ssl/certs
    exec "$@"
fi

test_program=$1
program=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

namespaces=(unshare --mount --net)
[ "$(id -u)" -eq 0 ] || namespaces=(unshare --user --map-root-user --mount --net)
"${namespaces[@]}" true 2>/dev/null || {
    echo "FAIL: cannot make private mount and network namespaces: run as root, or allow user namespaces"
    exit 1
}

# The authority, and the server's certificate from it.
ec=(-newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes)
openssl req -x509 "${ec[@]}" -days 1 -subj "/CN=Kolikkomat test authority" -keyout "$scratch/ca.key" \
    -out "$scratch/ca.pem" -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign 2>/dev/null
openssl req -new "${ec[@]}" -subj "/CN=pxdata.stat.fi" -keyout "$scratch/server.key" -out "$scratch/server.csr" \
    2>/dev/null
printf 'subjectAltName=DNS:pxdata.stat.fi\nextendedKeyUsage=serverAuth\n' >"$scratch/server.ext"
openssl x509 -req -in "$scratch/server.csr" -CA "$scratch/ca.pem" -CAkey "$scratch/ca.key" -CAcreateserial \
    -days 1 -extfile "$scratch/server.ext" -out "$scratch/server.pem" 2>/dev/null

# The system's authorities and this one, found by its hash as by the bundle.
mkdir "$scratch/certs"
[ -d /etc/ssl/certs ] && cp -a /etc/ssl/certs/. "$scratch/certs/"
cp "$scratch/ca.pem" "$scratch/certs/kolikkomat-test-authority.pem"
ln -s kolikkomat-test-authority.pem "$scratch/certs/$(openssl x509 -hash -noout -in "$scratch/ca.pem").0"
cat "$scratch/ca.pem" >>"$scratch/certs/ca-certificates.crt"
printf '127.0.0.1 localhost pxdata.stat.fi\n::1 localhost\n' >"$scratch/hosts"

# No proxy: the network namespace has no other host to reach.
env -u https_proxy -u HTTPS_PROXY -u http_proxy -u HTTP_PROXY -u all_proxy -u ALL_PROXY \
    KOLIKKOMAT_TEST_CERTIFICATE="$scratch/server.pem" KOLIKKOMAT_TEST_KEY="$scratch/server.key" \
    KOLIKKOMAT_EXECUTABLE="$program" "${namespaces[@]}" bash "$0" --inside "$scratch" "$test_program"
