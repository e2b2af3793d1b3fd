#!/bin/sh
# Regenerates the card pictures, their files of face names, the card back, the set
# previews and the application icons in data/. Output is byte-identical from run to
# run on the same Debian release.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../data"

PACKAGES="cmake make g++ qt6-base-dev qt6-qpa-plugins fonts-noto-color-emoji fonts-dejavu-core"
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    echo "generate: installing$missing"
    SUDO=""
    [ "$(id -u)" != 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    # shellcheck disable=SC2086
    $SUDO apt-get install -y --no-install-recommends $missing
fi

build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

mkdir -p "$data/icons"
QT_QPA_PLATFORM=offscreen "$build/cardart" "$(cd "$data" && pwd)"
