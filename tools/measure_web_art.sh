#!/usr/bin/env bash
# Weighs ways of encoding the art for the web against the pictures the game ships (a
# measurement, not a test): for each way, the art's bytes (each file gzip -9, as served) and,
# screen by screen, how far its look is from today's. Every way's pictures are decoded back to
# PNG into a copy of the content folder, `escape screenshots` tours both folders, and butteraugli
# (a perceptual distance: below 1 no one sees a difference, above 2 most do) compares each pair of
# screens; the worst screen is printed.
#
#   tools/measure_web_art.sh [BUILD_DIR]        default: build (its app/escape and content/)
# (after `npm ci` in tests/web, whose playwright-core drives chromium for the last way)
# Ways: the palette PNGs as shipped, the same with pngquant held to quality 80 and 60, WebP
# lossless of the shipped pictures, WebP lossy (quality 85 and 75) of the SVGs rasterised in full
# colour, and the SVGs themselves drawn by the browser (tools/rasterise_svg.mjs: chromium here,
# which has the DejaVu fonts the art's text names; a player's browser may not).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/deps.sh
source "$root/tools/deps.sh"
escape_deps measure
build=$(cd "${1:-$root/build}" && pwd)
escape=$build/app/escape
content=$build/content
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))

# The pictures the art sources make (the build folder may keep pictures of removed sources).
(cd "$root/content" && find art -name '*.svg' | sed 's/\.svg$/.png/') >"$work/pictures.txt"
"$escape" screenshots --scene scene.json --content "$content" --out "$work/shots/today" >/dev/null 2>&1

# Each way: an encoder from a source picture to the web's file, and its decoder back to PNG.
# $1 way name, $2 the source folder (relative paths as in pictures.txt), $3 encode command
# (called with SOURCE OUT), $4 decode command (OUT PNG), or "-" when the file is a PNG.
measure() {
  local way=$1 source=$2 encode=$3 decode=$4
  local out=$work/$way copy=$work/content-$way
  mkdir -p "$out"
  export -f "${encode}"
  [[ $decode == - ]] || export -f "${decode}"
  xargs -P "$jobs" -I{} bash -c 'mkdir -p "$(dirname "$2/$0")" && '"$encode"' "$1/$0" "$2/$0"' {} "$source" "$out" \
    <"$work/pictures.txt"
  local bytes
  bytes=$(xargs -I{} sh -c 'gzip -9c "$0" | wc -c' "$out/{}" <"$work/pictures.txt" | awk '{s += $1} END {print s}')
  cp -RL "$content" "$copy"
  if [[ $decode == - ]]; then
    (cd "$out" && cp --parents $(cat "$work/pictures.txt") "$copy/")
  else
    xargs -P "$jobs" -I{} bash -c "$decode"' "$1/$0" "$2/$0"' {} "$out" "$copy" <"$work/pictures.txt"
  fi
  "$escape" screenshots --scene scene.json --content "$copy" --out "$work/shots/$way" >/dev/null 2>&1
  local worst=0 worst_screen=-
  for shot in "$work/shots/today"/*.png; do
    local name d
    name=$(basename "$shot")
    d=$(butteraugli "$shot" "$work/shots/$way/$name" 2>/dev/null | head -1)
    if awk -v a="$d" -v b="$worst" 'BEGIN { exit !(a > b) }'; then
      worst=$d
      worst_screen=${name%.png}
    fi
  done
  printf '%-22s %8.1f KiB gzip   worst screen %-10s butteraugli %s\n' "$way" "$(echo "$bytes / 1024" | bc -l)" \
    "$worst_screen" "$worst"
}

as_is() { cp "$1" "$2"; }
palette80() { pngquant --nofs --strip --speed 1 --quality 0-80 --force --output "$2" "$1"; }
palette60() { pngquant --nofs --strip --speed 1 --quality 0-60 --force --output "$2" "$1"; }
webp_lossless() { cwebp -quiet -lossless -exact -z 9 "$1" -o "$2"; }
webp85() { cwebp -quiet -q 85 -m 6 -alpha_q 100 "${1%.png}.full.png" -o "$2"; }
webp75() { cwebp -quiet -q 75 -m 6 -alpha_q 100 "${1%.png}.full.png" -o "$2"; }
from_webp() { dwebp -quiet "$1" -o "$2"; }
svg_as_is() { cp "${1%.png}.svg" "$2"; }
from_browser() { cp "$ESCAPE_BROWSER_PICTURES/${1#*/svg-in-browser/}" "$2"; }

# The SVGs in full colour, for the lossy ways (the shipped PNGs are already reduced to a palette).
full=$work/full
xargs -P "$jobs" -I{} sh -c 'svg="$1/content/${0%.png}.svg"; mkdir -p "$(dirname "$2/$0")";
  rsvg-convert -o "$2/${0%.png}.full.png" "$svg"' {} "$root" "$full" <"$work/pictures.txt"

echo "art of the web build, $(wc -l <"$work/pictures.txt") pictures, against today's screens:"
measure shipped "$content" as_is -
measure palette-q80 "$content" palette80 -
measure palette-q60 "$content" palette60 -
measure webp-lossless "$content" webp_lossless from_webp
measure webp-q85 "$full" webp85 from_webp
measure webp-q75 "$full" webp75 from_webp
export ESCAPE_BROWSER_PICTURES=$work/browser
node "$root/tools/rasterise_svg.mjs" "$root/content" "$work/pictures.txt" "$ESCAPE_BROWSER_PICTURES"
measure svg-in-browser "$root/content" svg_as_is from_browser
