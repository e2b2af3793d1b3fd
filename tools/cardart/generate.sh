#!/bin/sh
# Regenerates the card pictures (at 1x and 2x), their files of face names, the card
# back, the set previews and the application icons in data/. Output is byte-identical
# from run to run on the same Debian release.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../data"

PACKAGES="cmake make g++ qt6-base-dev qt6-qpa-plugins fonts-dejavu-core librsvg2-bin"
# The Noto Emoji artwork as SVG, in one pinned version of its npm package (Apache-2.0;
# the version whose animals are those of Debian 12's Noto Color Emoji font).
NOTO_EMOJI="@iconify-json/noto@1.1.18"
NOTO_EMOJI_SHA256="0a19b68a245c6238211d4ef57e5086143ccf3cd9fb1db459d9d1aa71baeddfdd"
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
# Any npm will do (Debian's, or the one a Node.js install brings).
command -v npm >/dev/null 2>&1 || missing="$missing npm"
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

(cd "$build" && npm pack --silent "$NOTO_EMOJI" >npm-pack.log)
tarball="$build/$(tail -n 1 "$build/npm-pack.log")"
echo "$NOTO_EMOJI_SHA256  $tarball" | sha256sum -c --quiet
mkdir "$build/noto"
tar -xzf "$tarball" -C "$build/noto" --strip-components=1 package/icons.json package/chars.json

mkdir -p "$data/icons"
QT_QPA_PLATFORM=offscreen "$build/cardart" "$(cd "$data" && pwd)" "$build/noto"
