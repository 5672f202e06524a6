#!/bin/sh
# Takes the window's screenshots for docs/ on a virtual X display: the typical
# run (oscillator 16, bus 40) at scale factors 1 and 2, and under a dark
# desktop palette. Open and look at them before committing them.
# Usage: scripts/window-screenshots.sh [BUILD-DIR]   (built with the UI tests)
set -eu
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
docs=$(realpath docs)
smoke() {
    sh tests/ui/smoke_test.sh "$build/ui/karvon-calc" "$build/tests/ui/close_window" "$1"
}
LC_ALL=C.UTF-8 smoke "$docs/window.png"
LC_ALL=C.UTF-8 QT_SCALE_FACTOR=2 smoke "$docs/window-scale2.png"
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb KARVON_DARK_SCREENSHOT="$docs/window-dark.png" \
    xvfb-run -a -s "-screen 0 640x520x24" "$build/tests/ui/ui_tests" TWindowDesktopTest DarkDesktopPaletteLeavesTextReadable
