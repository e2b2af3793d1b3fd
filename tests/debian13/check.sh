#!/bin/sh
# Runs the suite on today's Debian from a machine of another release: a
# minimal Debian 13 root made with debootstrap from this machine's own Debian
# mirror, a fresh clone of the commit checked out in it, and there `make test`,
# `make test-orca` and `make test-wayland` (or the targets named), each of
# which installs its own packages as on a new machine. Needs the packages of
# `scripts/install-deps debian13` and root.
#
#   tests/debian13/check.sh [TARGET...]
#
# The root is kept between runs in $PROJECT1_CACHE (by default
# ~/.cache/project1) as debian13/, with the packages the runs installed, and
# made again when it is missing or was left half made. The clone and its builds
# are made afresh each run. Everything mounted into the root is unmounted, and
# every process left in it ended, on every way out.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
suite=trixie
cache=${PROJECT1_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/project1}
root=$cache/debian13
[ $# -gt 0 ] || set -- test test-orca test-wayland

say() { echo "debian13: $*" >&2; }

if [ "$(id -u)" != 0 ]; then
    say "needs root (debootstrap, chroot and mounts)"
    exit 2
fi

# The Debian archive this machine installs from: the first deb source whose
# suites include this release's own codename, in the one-line or the deb822
# format. The mirror is used as it stands; only its suite changes.
mirror() {
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    {
        [ -f /etc/apt/sources.list ] && cat /etc/apt/sources.list
        for f in /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && cat "$f"; done
    } | awk -v want="$codename" '
        /^[ \t]*deb[ \t]/ {
            i = 2
            if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
            if ($(i + 1) == want) { print $i; exit }
        }'
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && { cat "$f"; echo; }
    done | awk -v want="$codename" '
        function flush() {
            if (deb && enabled && uris != "" && index(" " suites " ", " " want " ")) {
                split(uris, u, " "); print u[1]; found = 1
            }
            deb = 0; enabled = 1; uris = ""; suites = ""
        }
        BEGIN { enabled = 1 }
        /^[ \t]*$/ { flush(); if (found) exit; next }
        /^#/ { next }
        tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
        tolower($1) == "uris:" { $1 = ""; uris = $0 }
        tolower($1) == "suites:" { $1 = ""; suites = $0 }
        tolower($1) == "enabled:" { enabled = tolower($2) != "no" }
        END { if (!found) flush() }'
}

mounted=""
cleanup() {
    status=$?
    trap - EXIT INT TERM
    # Whatever the runs left behind in the root (an X server, a bus, Orca).
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
    done
    for m in $mounted; do
        umount -R "$m" 2>/dev/null || umount -R -l "$m" 2>/dev/null || say "could not unmount $m"
    done
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$cache"
exec 9>"$cache/debian13.lock"
if ! flock -w 3600 9; then
    say "another run holds $cache/debian13.lock"
    exit 1
fi

if [ ! -f "$root/.project1-root-made" ]; then
    url=$(mirror | head -n 1)
    if [ -z "$url" ]; then
        say "no Debian mirror found in /etc/apt/sources.list or /etc/apt/sources.list.d"
        exit 1
    fi
    say "making a minimal Debian 13 root from $url in $root"
    rm -rf "$root" "$root.part"
    debootstrap --variant=minbase --include=git,make,ca-certificates \
        "$suite" "$root.part" "$url"
    touch "$root.part/.project1-root-made"
    mv "$root.part" "$root"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

for m in proc sys dev; do
    mkdir -p "$root/$m"
    case $m in
    proc) mount -t proc proc "$root/proc" ;;
    *) mount --rbind "/$m" "$root/$m" && mount --make-rslave "$root/$m" ;;
    esac
    mounted="$root/$m $mounted"
done

commit=$(git -C "$repo" rev-parse HEAD)
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
    say "the work tree has changes that are not committed: testing $commit without them"
fi
rm -rf "$root/work/project1"
mkdir -p "$root/work"
git clone -q --no-hardlinks "$repo" "$root/work/project1"
git -C "$root/work/project1" checkout -q --detach "$commit"

say "running make $* on $(. "$root/etc/os-release" && echo "$PRETTY_NAME") at $commit"
for target in "$@"; do
    start=$(date +%s)
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        sh -c 'cd /work/project1 && make "$1"' make "$target"
    say "make $target passed in $(($(date +%s) - start)) s"
done
