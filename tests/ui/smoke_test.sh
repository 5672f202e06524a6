#!/bin/sh
# Starts the real calculator on a virtual X display, does the typical run with
# the keyboard (oscillator 16, bus 40), takes a screenshot of the window, closes
# it as a window manager would and expects exit code 0.
# Usage: smoke_test.sh KARVON-CALC CLOSE-WINDOW SCREENSHOT.png
set -eu
if [ -z "${KARVON_SMOKE_DISPLAY:-}" ]; then
    KARVON_SMOKE_DISPLAY=1 exec xvfb-run -a -s "-screen 0 640x520x24" sh "$0" "$@"
fi
program=$(realpath "$1")
closer=$(realpath "$2")
screenshot=$(realpath "$3")

# A directory of its own, so that no myosc.cfg is read.
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"

QT_QPA_PLATFORM=xcb "$program" &
pid=$!

fail() {
    echo "smoke test: $1"
    kill "$pid" 2>/dev/null || true
    exit 1
}

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Karvon vOVU Zeda Beta$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "the window did not appear"

xdotool windowfocus --sync "$window"
sleep 0.5
xdotool type --delay 100 16
sleep 0.5
xdotool key Tab
xdotool type --delay 100 40
sleep 0.5

import -window "$window" "$screenshot"
size=$(identify -format '%wx%h' "$screenshot")
[ "$size" = "342x371" ] || fail "screenshot is $size, not 342x371"
# SYNR now shows 0x44: the box holds dark text pixels, not only its white ground.
darkest=$(convert "$screenshot" -crop 32x13+265+33 -colorspace Gray -format '%[fx:minima]' info:)
awk "BEGIN { exit !($darkest < 0.6) }" || fail "SynEdit shows no result after the typical run"

"$closer" "$window"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running after its window was closed"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
echo "smoke test: window shown, typical run done, closed with exit code 0"
