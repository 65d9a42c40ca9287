# Sourced by the scripts that make throwaway Debian 12 roots with mmdebstrap,
# run from the project's root. A root comes from this machine's apt sources as
# apt itself reads them (sources.list and sources.list.d, one-line and deb822
# files), with the keyrings apt checks them with, through the machine's apt
# proxy. What the roots download is kept in build/apt-cache for the next
# run, one cache for all: each root starts with all of it.
#
#   root_options
# sets three arrays for mmdebstrap: root_options, its options; root_sources,
# its mirror arguments, given after the suite and the target; and
# root_keep_downloads, customize hooks that save the downloads, given after
# the hooks that install.
root_options() {
    local cache=$PWD/build/apt-cache list parts trusted trusted_parts file option
    eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d \
        trusted Dir::Etc::trusted/f trusted_parts Dir::Etc::trustedparts/d)"
    root_sources=()
    for file in "$list" "$parts"*.list "$parts"*.sources; do
        [ ! -s "$file" ] || root_sources+=("$file")
    done
    [ ${#root_sources[@]} -gt 0 ] || { echo "FAIL: this machine has no apt sources" >&2; return 1; }

    # The root's own apt checks the sources again, with the same keys.
    root_options=()
    local keys
    keys=$({
        grep -hoiE 'signed-by=[^] [:space:]]+' "${root_sources[@]}" | cut -d= -f2-
        grep -hiE '^[[:space:]]*signed-by:' "${root_sources[@]}" | cut -d: -f2-
        echo "$trusted"
        find "$trusted_parts" -maxdepth 1 -type f \( -name '*.gpg' -o -name '*.asc' \)
    } | tr ', ' '\n\n' | grep '^/' | sort -u || true)
    local quoted folder folders=" "
    while read -r file; do
        [ -f "$file" ] || continue
        printf -v quoted %q "$file"
        printf -v folder %q "$(dirname "$file")"
        [[ "$folders" == *" $folder "* ]] || root_options+=(--setup-hook="mkdir -p \"\$1\"$folder")
        folders+="$folder "
        root_options+=(--setup-hook="copy-in $quoted $folder")
    done <<<"$keys"

    # The proxy, and whether the sources' Release files may be past their date.
    while read -r option; do
        [ -z "$option" ] || root_options+=(--aptopt="$option")
    done < <(apt-config dump | grep -E '^Acquire::([^: ]+::Proxy(::[^ ]+)?|Check-Valid-Until|Check-Date) ' || true)

    # Downloaded packages and lists in, at the start; apt fetches only what is
    # new. Kept for the next run, less what the archive no longer has.
    mkdir -p "$cache/archives" "$cache/lists"
    printf -v cache %q "$cache"
    root_options+=(--skip=essential/unlink
        --setup-hook='mkdir -p "$1/var/cache/apt/archives" "$1/var/lib/apt/lists"'
        --setup-hook="sync-in $cache/archives /var/cache/apt/archives"
        --setup-hook="sync-in $cache/lists /var/lib/apt/lists")
    root_keep_downloads=(--customize-hook='chroot "$1" apt-get autoclean -q >/dev/null'
        --customize-hook="rm -rf $cache && mkdir -p $cache/archives $cache/lists"
        --customize-hook="sync-out /var/cache/apt/archives $cache/archives"
        --customize-hook="sync-out /var/lib/apt/lists $cache/lists"
        --customize-hook="chown -R $(id -u):$(id -g) $cache")
}
