#!/usr/bin/env bash
# Tiled's own command line on the exported town: Tiled reads the export and writes it again
# as JSON and as TMX, in every layer format, with tilesets external and embedded; each of
# its files must import to the very same map file. Then tmxrasterizer draws the town as
# Tiled shows it, into <build>/tiled/town.png, to look at beside the game's screenshot.
set -euo pipefail
build=${1:-build}
tool=$build/tools/orvotool/orvotool
town=$build/Parola.HMp
out=$build/tiled
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
fail() { echo "tiled-check: $*"; exit 1; }
quiet() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$* failed"; }; }

checked=0
for data in csv base64 zlib gzip zstd; do
  quiet "$tool" map export --data "$data" "$town" "$work/town-$data.tmx"
  for embed in "" --embed-tilesets; do
    for format in json tmx; do
      ext=$([ "$format" = json ] && echo tmj || echo tmx)
      from_tiled="$work/tiled-$data${embed:+-embedded}.$ext"
      quiet tiled $embed --export-map "$format" "$work/town-$data.tmx" "$from_tiled"
      [ -s "$from_tiled" ] || fail "Tiled wrote no $from_tiled"
      quiet "$tool" map import "$from_tiled" "$work/back.HMp"
      cmp -s "$work/back.HMp" "$town" || fail "$(basename "$from_tiled") from Tiled imports to another map"
      checked=$((checked + 1))
    done
  done
done

quiet "$tool" map export --force "$town" "$out/town.tmx"
quiet tmxrasterizer --scale 0.25 "$out/town.tmx" "$out/town.png"
[ -s "$out/town.png" ] || fail "tmxrasterizer drew nothing"
echo "tiled-check: $checked maps written by Tiled import to the town byte for byte; Tiled's view in $out/town.png"
