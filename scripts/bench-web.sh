#!/bin/sh
# The browser page's figure: builds the page into build-web/ and times, in
# headless Chromium (Debian's chromium and chromium-driver through Selenium),
# the pick of Karvon 50.0000 until the bus list holds all 11607 entries.
# A record of the figure, not a check: scripts/test-web.sh checks what the page shows.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh emscripten chromium chromium-driver python3-selenium
./scripts/build-web.sh
/usr/bin/python3 scripts/page_fill_timing.py build-web
