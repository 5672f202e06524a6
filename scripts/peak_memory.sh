#!/bin/sh
# Starts the calculator on a virtual X display, does the typical run with the
# keyboard (Karvon, oscillator 16.0000, bus 40.00000) and prints the process's
# peak resident size while the window is open, then closes it.
# Usage: peak_memory.sh KARVON-CALC
set -eu
if [ -z "${KARVON_MEMORY_DISPLAY:-}" ]; then
    KARVON_MEMORY_DISPLAY=1 exec xvfb-run -a -s "-screen 0 640x520x24" sh "$0" "$@"
fi
program=$(realpath "$1")
title=$("$(dirname "$0")/window_title.sh")

# A directory of its own, so that no myosc.cfg is read.
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"

QT_QPA_PLATFORM=xcb "$program" &
pid=$!

window=""
for _ in $(seq 300); do
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "peak memory: the window did not appear"
    kill "$pid"
    exit 1
fi

xdotool windowfocus --sync "$window"
sleep 0.5
xdotool type --delay 100 16
sleep 0.5
xdotool key Tab
xdotool type --delay 100 40
sleep 1

echo "after the typical run, window open:"
grep -E '^(VmHWM|VmRSS)' "/proc/$pid/status"
kill "$pid"
wait "$pid" 2>/dev/null || true
