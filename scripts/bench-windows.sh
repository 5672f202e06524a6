#!/bin/sh
# The window for Windows under wine, on a virtual X display of its own and the
# warm wine prefix of scripts/test-windows.sh (which builds build-mingw/ and
# must have run once): the start, from launching karvon-calc.exe until its
# window is on the screen, five times; and the pick of Karvon 50.0000 to the
# filled bus list, inside the window's process (win_pick_bench).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh wine64
ROOT=$PWD
title=$(./scripts/window_title.sh)
cmake --build build-mingw --target karvon-calc win_pick_bench >/dev/null
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
WINE=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver
export DISPLAY=":$display" WINEPREFIX="$ROOT/build-mingw/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '$WINESERVER -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
sleep 1
work=$(mktemp -d)
# The prefix warm: its server running, as on a desktop where wine is in use.
$WINE "$ROOT/build-mingw/win/karvon-calc.exe" --version >/dev/null
times=""
for run in 1 2 3 4 5; do
    start=$(date +%s%N)
    (cd "$work" && $WINE "$ROOT/build-mingw/win/karvon-calc.exe") &
    window=$!
    xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null
    end=$(date +%s%N)
    $WINE taskkill /im karvon-calc.exe >/dev/null 2>&1
    wait $window
    times="$times $(((end - start) / 1000000))"
done
echo "start to the window on the screen (ms):$times"
(cd "$work" && $WINE "$ROOT/build-mingw/win/win_pick_bench.exe")
rm -rf "$work"
