#!/bin/sh
# The browser page's checks: builds the page into build-web/, compares its
# WebAssembly core under node with the native program over every item of the
# four oscillator lists, and drives the page in headless Chromium (Debian's
# chromium and chromium-driver through Selenium; no browser download).
# KARVON_WEB_SCREENSHOTS names a folder for the page's screenshots (docs/ to renew them).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh emscripten chromium chromium-driver python3-selenium
./scripts/build-web.sh

# The native reference: every table of the four oscillator lists from the
# command line, written by one process, and the command line itself (built in
# build/, which build-web.sh has configured, as the test suite builds it).
cmake --build --preset default --target table_sweep karvon-calc-cli window_script
sweep="$PWD/build/tests/portability/table_sweep"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$sweep" native.tsv)
# What the window's model shows over the page's fixed run, for the page to show the same.
build/tests/session/window_script tests/web/window_sequence.txt >"$work/window.jsonl"
KARVON_WEB_BUILD=build-web node --no-experimental-fetch --test tests/web/page_link_test.mjs
node --no-experimental-fetch tests/web/core_check.mjs build-web "$work/native.tsv" "$work/wasm.tsv"

/usr/bin/python3 tests/web/page_test.py build-web --cli "$PWD/build/cli/karvon-calc-cli" --expected "$work/window.jsonl" \
    ${KARVON_WEB_SCREENSHOTS:+--screenshots "$KARVON_WEB_SCREENSHOTS"}
