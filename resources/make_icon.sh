#!/usr/bin/env bash
# Regenerates app.ico (16x16 and 32x32): a sheet of paper with a heading band
# and text lines, the icon of the main window.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# 32x32: the sheet from x 5 to 26, y 2 to 29.
convert -size 32x32 xc:none +antialias \
  -fill white -stroke '#404040' -strokewidth 1 -draw 'rectangle 5,2 26,29' \
  -stroke none -fill '#1f5fbf' -draw 'rectangle 8,5 23,9' \
  -fill '#808080' \
  -draw 'rectangle 8,12 13,13' -draw 'rectangle 15,12 23,13' \
  -draw 'rectangle 8,16 13,17' -draw 'rectangle 15,16 21,17' \
  -draw 'rectangle 8,20 13,21' -draw 'rectangle 15,20 23,21' \
  -draw 'rectangle 8,24 13,25' -draw 'rectangle 15,24 20,25' \
  "PNG32:$tmp/32.png"

# 16x16: the sheet from x 2 to 13, y 1 to 14.
convert -size 16x16 xc:none +antialias \
  -fill white -stroke '#404040' -strokewidth 1 -draw 'rectangle 2,1 13,14' \
  -stroke none -fill '#1f5fbf' -draw 'rectangle 4,3 11,4' \
  -fill '#808080' \
  -draw 'rectangle 4,7 6,7' -draw 'rectangle 8,7 11,7' \
  -draw 'rectangle 4,9 6,9' -draw 'rectangle 8,9 10,9' \
  -draw 'rectangle 4,11 6,11' -draw 'rectangle 8,11 11,11' \
  "PNG32:$tmp/16.png"

convert "$tmp/16.png" "$tmp/32.png" "$here/app.ico"
