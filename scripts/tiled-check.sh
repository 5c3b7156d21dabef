#!/usr/bin/env bash
# Tiled's own command line on the exported town: Tiled reads the export and writes it again
# as JSON and as TMX, in every layer format, with tilesets external and embedded; each of
# its files must import to the very same map file. Tiled also saves every exported tileset
# again, as TSX and as JSON: each tile's class and properties (what the game does with it)
# must come through that save unchanged, and the map must import to the same bytes from
# Tiled's tilesets. A start object goes through Tiled's save the same way. Then tmxrasterizer
# draws the town as Tiled shows it, into <build>/tiled/town.png, to look at beside the game's
# screenshot.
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
started=0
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

# Every tile's class and properties, one line each, from a .tsx or a JSON tileset.
tile_rules() {
  python3 - "$1" <<'PY'
import json, sys, xml.etree.ElementTree as ET
path = sys.argv[1]
lines = []
if path.endswith(".tsx"):
    for tile in ET.parse(path).getroot().iter("tile"):
        props = tile.find("properties")
        for p in (props if props is not None else []):
            lines.append((int(tile.get("id")), tile.get("type", ""), p.get("name"), p.get("type", "string"), p.get("value")))
else:
    for tile in json.load(open(path)).get("tiles", []):
        for p in tile.get("properties", []):
            value = p["value"]
            value = ("true" if value else "false") if isinstance(value, bool) else str(value)
            lines.append((tile["id"], tile.get("type", ""), p["name"], p["type"], value))
for line in sorted(lines):
    print(*line, sep="|")
PY
}

quiet "$tool" map export "$town" "$work/ours/town.tmx"
mkdir -p "$work/tsx" "$work/tsj"
properties=0
for ours in "$work"/ours/*.tsx; do
  name=$(basename "$ours" .tsx)
  quiet tiled --export-tileset tsx "$ours" "$work/tsx/$name.tsx"
  quiet tiled --export-tileset json "$ours" "$work/tsj/$name.tsj"
  tile_rules "$ours" >"$work/rules-ours"
  [ -s "$work/rules-ours" ] || fail "$name.tsx carries no tile properties"
  for saved in "$work/tsx/$name.tsx" "$work/tsj/$name.tsj"; do
    tile_rules "$saved" >"$work/rules-saved"
    cmp -s "$work/rules-ours" "$work/rules-saved" ||
      fail "$(basename "$saved") as Tiled saves it lost or changed tile properties: $(diff "$work/rules-ours" "$work/rules-saved" | head -3)"
  done
  properties=$((properties + $(wc -l <"$work/rules-ours")))
done
grep -q 'type="blocking ground"' "$work/tsx/tiles-0-49.tsx" || fail "Tiled's tiles-0-49.tsx lost the water's class"
grep -q '"name":"does"' "$work/tsj/flags.tsj" || fail "Tiled's flags.tsj lost what the flags do"
cp "$work/ours/town.tmx" "$work/tsx/town.tmx"
sed 's/\.tsx"/.tsj"/' "$work/ours/town.tmx" >"$work/tsj/town.tmx"
for saved in tsx tsj; do
  quiet "$tool" map import "$work/$saved/town.tmx" "$work/back.HMp"
  cmp -s "$work/back.HMp" "$town" || fail "the town with Tiled's $saved tilesets imports to another map"
done

# The start: a point object put in by hand on the town's middle of cell (24, 24), imported,
# exported and saved by Tiled, must come back to the same map file, which differs from the
# town in its start record alone (bytes 336..347).
quiet "$tool" map export "$town" "$work/town.tmx"
sed 's|</map>| <objectgroup id="9" name="marks"><object id="1" name="start" x="588" y="2292"><point/></object></objectgroup>\n</map>|' \
  "$work/town.tmx" >"$work/started.tmx"
quiet "$tool" map import "$work/started.tmx" "$work/started.HMp"
cmp -l "$work/started.HMp" "$town" >"$work/changed" || true
[ -s "$work/changed" ] || fail "the start object left no start record"
# cmp counts from 1: the record is bytes 336..347 of the file.
[ -z "$(awk '$1 < 337 || $1 > 348' "$work/changed")" ] || fail "the start object changed more than the start record"
quiet "$tool" map export "$work/started.HMp" "$work/started-export.tmx"
for format in json tmx; do
  ext=$([ "$format" = json ] && echo tmj || echo tmx)
  quiet tiled --export-map "$format" "$work/started-export.tmx" "$work/started-tiled.$ext"
  quiet "$tool" map import "$work/started-tiled.$ext" "$work/back.HMp"
  cmp -s "$work/back.HMp" "$work/started.HMp" || fail "the start saved by Tiled as $format imports to another map"
  started=$((started + 1))
done

quiet "$tool" map export --force "$town" "$out/town.tmx"
quiet tmxrasterizer --scale 0.25 "$out/town.tmx" "$out/town.png"
[ -s "$out/town.png" ] || fail "tmxrasterizer drew nothing"
echo "tiled-check: $checked maps written by Tiled import to the town byte for byte, $started with a start object to the town with its start; $properties tile properties come through Tiled's TSX and JSON saves of the tilesets, and the town imports the same from them; Tiled's view in $out/town.png"
