#!/usr/bin/env bash
# Builds the browser's SDL2, SDL2_ttf, freetype, zlib and libpng as static wasm libraries from Debian's own
# source packages, once, into the cache that scripts/web/env.sh names. A stamp there holds the
# versions built and this recipe's fingerprint: while both still match, nothing happens.
# --force builds them again all the same.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/web/env.sh

force=0
[ "${1:-}" = "--force" ] && force=1
jobs=${ORVO_WEB_JOBS:-4}

# The versions apt-get source would fetch now, as Debian spells them (epoch left off, as in
# the file names).
source_version() {
  local dir
  dir=$(mktemp -d)
  (cd "$dir" && apt-get source --print-uris -qq "$1" 2>/dev/null) |
    awk -v p="$1" '{ f = $2; gsub(/\x27/, "", f) } f ~ "^" p "_.*\\.dsc$" { sub("^" p "_", "", f); sub(/\.dsc$/, "", f); print f; exit }'
  rmdir "$dir"
}

packages=(freetype libsdl2 libsdl2-ttf zlib libpng1.6)
declare -A version
stamp_new=""
for p in "${packages[@]}"; do
  version[$p]=$(source_version "$p")
  if [ -z "${version[$p]}" ]; then
    echo "web deps: apt-get source does not know $p: are Debian's source lines set up? (scripts/web/install-tools.sh adds them)" >&2
    exit 1
  fi
  stamp_new+="$p ${version[$p]}"$'\n'
done
stamp_new+="emscripten $(emcc --version 2>/dev/null | head -n 1 | awk '{print $NF == "()" ? $(NF-1) : $NF}')"$'\n'
# The recipe is this script without its comments: a changed option rebuilds, a reworded note
# does not.
stamp_new+="recipe $(grep -v '^[[:space:]]*#' "$0" | sha256sum | cut -c1-16)"$'\n'

# Two checkouts building at once would share one cache: the second waits, then finds the
# libraries built.
mkdir -p "$ORVO_WEB_DEPS"
exec 9>"$ORVO_WEB_DEPS/lock"
flock 9

stamp=$ORVO_WEB_DEPS/stamp
if [ "$force" = 0 ] && [ -f "$stamp" ] && [ "$(cat "$stamp")"$'\n' = "$stamp_new" ]; then
  echo "web deps: up to date in $ORVO_WEB_DEPS"
  exit 0
fi

echo "web deps: building into $ORVO_WEB_DEPS"
mkdir -p "$ORVO_WEB_DEPS/sources"
rm -rf "$ORVO_WEB_PREFIX" "$ORVO_WEB_DEPS/build" "$stamp"

# Each source package is fetched once per version and unpacked with Debian's patches applied.
source_dir() {
  local p=$1 v=${version[$1]} upstream dir
  upstream=${v%-*}
  dir=$ORVO_WEB_DEPS/sources/$p-$upstream
  if [ ! -f "$ORVO_WEB_DEPS/sources/${p}_$v.dsc" ] || [ ! -d "$dir" ]; then
    # Versions start with a digit, so libsdl2's older trees go and libsdl2-ttf's stay.
    rm -rf "$ORVO_WEB_DEPS/sources/$p"-[0-9]* "$ORVO_WEB_DEPS/sources/${p}"_[0-9]*
    echo "web deps: fetching the source of $p $v" >&2
    # By name: the version just read is apt's candidate, and a pin would need the epoch
    # (zlib's "1:") that the file names leave off.
    (cd "$ORVO_WEB_DEPS/sources" && apt-get source -qq "$p") >"$ORVO_WEB_DEPS/fetch-$p.log" 2>&1 || true
    [ -d "$dir" ] || { cat "$ORVO_WEB_DEPS/fetch-$p.log" >&2; echo "web deps: apt-get source $p=$v left no $dir" >&2; exit 1; }
  fi
  echo "$dir"
}

# The toolchain file roots every search in emscripten's sysroot; the prefix joins it so each
# library finds the ones built before it there and nowhere on the host.
build() {
  local name=$1 dir=$2
  shift 2
  echo "web deps: building $name"
  emcmake cmake -S "$dir" -B "$ORVO_WEB_DEPS/build/$name" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$ORVO_WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$ORVO_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$ORVO_WEB_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$ORVO_WEB_DEPS/build-$name.log" 2>&1 ||
    { tail -n 30 "$ORVO_WEB_DEPS/build-$name.log" >&2; exit 1; }
  if ! { cmake --build "$ORVO_WEB_DEPS/build/$name" -j "$jobs" &&
    cmake --install "$ORVO_WEB_DEPS/build/$name"; } >>"$ORVO_WEB_DEPS/build-$name.log" 2>&1; then
    tail -n 30 "$ORVO_WEB_DEPS/build-$name.log" >&2
    exit 1
  fi
}

freetype_src=$(source_dir freetype)
sdl_src=$(source_dir libsdl2)
ttf_src=$(source_dir libsdl2-ttf)
zlib_src=$(source_dir zlib)
png_src=$(source_dir libpng1.6)

# The pictures' library under the game and the tools, libpng over zlib. Debian's zlib
# source leaves out the Windows files its CMake file names, so zlib's own configure script
# builds it, static, in a copy of the tree (it builds where it stands).
echo "web deps: building zlib"
rm -rf "$ORVO_WEB_DEPS/build/zlib"
mkdir -p "$ORVO_WEB_DEPS/build"
cp -r "$zlib_src" "$ORVO_WEB_DEPS/build/zlib"
if ! (cd "$ORVO_WEB_DEPS/build/zlib" && emconfigure ./configure --static --prefix="$ORVO_WEB_PREFIX" &&
  emmake make -j "$jobs" libz.a && emmake make install) >"$ORVO_WEB_DEPS/build-zlib.log" 2>&1; then
  tail -n 30 "$ORVO_WEB_DEPS/build-zlib.log" >&2
  exit 1
fi
build libpng "$png_src" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$ORVO_WEB_PREFIX"

# The page has one thread, so SDL gets none. Freetype reads the one TrueType font the game
# bundles: png, bzip2, brotli and harfbuzz would each be one more library to build here. It
# takes the zlib above, since its own copy of zlib's code would clash with it in the link.
build freetype "$freetype_src" \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$ORVO_WEB_PREFIX" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build SDL2 "$sdl_src" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
build SDL2_ttf "$ttf_src" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

printf '%s' "$stamp_new" >"$stamp"
echo "web deps: built"
sed 's/^/  /' "$stamp"
