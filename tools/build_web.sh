#!/usr/bin/env bash
# Builds the web version into OUTDIR (default build-web/web): the native build makes the content
# (art rasterised, sounds synthesised), then Emscripten builds escape.js + escape.wasm in
# build-web/ and puts the page and the content beside them, named by their hashes, with
# manifest.json and precompressed copies (tools/publish_web.mjs).
#
#   tools/build_web.sh [OUTDIR]
# environment: ESCAPE_WEB_BUILD (the Emscripten build folder, default build-web),
#              ESCAPE_WEB_BUILD_TYPE (MinSizeRel, Release, ...; default MinSizeRel)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/deps.sh
source "$root/tools/deps.sh"
# shellcheck source=tools/configure.sh
source "$root/tools/configure.sh"

web_build=${ESCAPE_WEB_BUILD:-$root/build-web}
out=${1:-$web_build/web}

escape_deps build web
# Debian's emscripten runs its optimiser on the system's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

escape_configure "$root" "$root/build" "${ESCAPE_MAIN_BUILD_OPTIONS[@]}"
cmake --build "$root/build" --target content -j"$(nproc)"

if [[ ! -f $web_build/CMakeCache.txt ]]; then
  emcmake cmake -S "$root" -B "$web_build" -G Ninja \
    -DCMAKE_BUILD_TYPE="${ESCAPE_WEB_BUILD_TYPE:-MinSizeRel}" -DESCAPE_WEB_CONTENT="$root/build/content"
fi
cmake --build "$web_build" -j"$(nproc)"

if [[ $(realpath -m "$out") != $(realpath -m "$web_build/web") ]]; then
  mkdir -p "$out"
  cp -R "$web_build/web/." "$out/"
fi
echo "web build: $out" >&2
