#!/bin/sh
# Builds the browser page into build-web/: the core and the catalogue in
# WebAssembly (emscripten from the system's packages) and the page's files.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh emscripten

# The wasm preset (build-wasm/, which also holds the command line for node)
# gives Debian's emscripten, whose JavaScript tools run on node, the NODE_PATH
# where their modules (acorn) are; its system libraries come prebuilt in the
# package's own cache, /usr/share/emscripten/cache. CXXFLAGS, when set as
# build-wasm/ is first configured, adds compiler flags.
OUT=build-web
OBJ=build-wasm
cmake --preset wasm >/dev/null
cmake --build --preset web

# The app icons, drawn by the desktop icon's own painter in a native Qt tool
# that the default build makes with the window.
ICONS=build
[ -f "$ICONS/CMakeCache.txt" ] || cmake --preset default >/dev/null
cmake --build --preset default --target karvon-icon-tool

rm -rf "$OUT"
mkdir -p "$OUT"
cp "$OBJ/web/karvon-core.mjs" "$OBJ/web/karvon-core.wasm" web/*.html web/*.css web/*.js web/*.webmanifest "$OUT/"
# The page's title is the window's caption.
title=$(./scripts/window_title.sh)
sed -i "s|<title></title>|<title>$title</title>|" "$OUT/index.html"
grep -q "<title>$title</title>" "$OUT/index.html" || { echo "FAIL: web/index.html has no empty <title> to fill" >&2; exit 1; }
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
