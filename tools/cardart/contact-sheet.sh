#!/bin/sh
# Puts every face of the three sets at 100 px, the back, the previews and the icons at
# their real sizes (on a light and a dark strip) on one page for looking over by eye.
#   tools/cardart/contact-sheet.sh OUT.png [DATA_DIR]
set -eu

out=$1
data=${2:-$(cd "$(dirname "$0")/../../data" && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for s in 1 2 3; do
    convert "$data/kartix$s.bmp" -crop 100x100 +repage "$work/set${s}_%02d.png"
done
montage "$work"/set*.png -tile 9x6 -geometry 100x100+3+3 -background '#808080' "$work/faces.png"
montage "$data/pozadie.bmp" "$data"/preview[123].bmp -tile 4x1 -geometry 100x100+3+3 \
    -background '#808080' "$work/extra.png"
icons=""
for size in 16 32 48 64 128 256; do
    icons="$icons $data/icons/project1-$size.png"
done
# shellcheck disable=SC2086
convert -background '#f0f0f0' $icons -gravity east -splice 12x0 -gravity south +append -alpha remove "$work/light.png"
# shellcheck disable=SC2086
convert -background '#303030' $icons -gravity east -splice 12x0 -gravity south +append -alpha remove "$work/dark.png"
convert "$work/faces.png" "$work/extra.png" "$work/light.png" "$work/dark.png" \
    -background '#808080' -gravity west -append +repage "$out"
