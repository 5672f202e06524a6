#!/bin/sh
# Builds the browser page into build-web/: the core and the catalogue in
# WebAssembly (emscripten from the system's packages) and the page's files.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh emscripten
# Debian's emscripten runs its JavaScript tools on node, which finds their
# modules (acorn) only through NODE_PATH. Its system libraries come prebuilt
# in the package's own cache, /usr/share/emscripten/cache.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

OUT=build-web
OBJ=build-web-cmake
emcmake cmake -S . -B "$OBJ" -G Ninja -DKARVON_WEB=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="${KARVON_WEB_CXX_FLAGS:-} -fexceptions" >/dev/null
cmake --build "$OBJ" --target karvon_web

# The app icons, drawn by the desktop icon's own painter in a native Qt tool.
ICONS=build-icons
[ -f "$ICONS/CMakeCache.txt" ] || cmake -S . -B "$ICONS" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKARVON_PACKAGING=ON -DKARVON_BUILD_TESTS=OFF -DKARVON_BUILD_BENCH=OFF >/dev/null
cmake --build "$ICONS" --target karvon-icon-tool

rm -rf "$OUT"
mkdir -p "$OUT"
cp "$OBJ/web/karvon-core.mjs" "$OBJ/web/karvon-core.wasm" web/*.html web/*.css web/*.js web/*.webmanifest "$OUT/"
"$ICONS/packaging/karvon-icon-tool" --web "$OUT"
# The files the service worker keeps for a start without a network: the
# page's own, listed once, here.
files=$(cd "$OUT" && ls | grep -v -x -e service_worker.js)
printf 'const PageFiles = ["./"%s];\n' "$(printf ', "%s"' $files)" >"$OUT/page_files.js"
# The single-file page, for a copy opened from disk.
python3 scripts/bundle_page.py "$OUT" "$OUT/karvon-calc.html"

echo "The page is in $OUT/. Serve it with:"
echo "  python3 -m http.server -d $OUT"
echo "and open http://localhost:8000/"
