#!/bin/sh
# Starts the real calculator on a virtual X display, does the typical run with
# the keyboard (oscillator 16, bus 40), takes a screenshot of the window, opens
# the bus list and checks that it pops up about 8 rows tall, closes the window
# as a window manager would and expects exit code 0. QT_SCALE_FACTOR, when set
# to a whole number, scales the expected sizes.
# Usage: smoke_test.sh KARVON-CALC CLOSE-WINDOW SCREENSHOT.png
set -eu
scale=${QT_SCALE_FACTOR:-1}
if [ -z "${KARVON_SMOKE_DISPLAY:-}" ]; then
    KARVON_SMOKE_DISPLAY=1 exec xvfb-run -a -s "-screen 0 $((640 * scale))x$((520 * scale))x24" sh "$0" "$@"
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
for _ in $(seq 300); do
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

# SYNR then shows 0x44: the box holds dark text pixels, not only its white ground.
# A loaded machine (a sanitized build, say) may take a while to get there: look
# again for up to 20 s rather than once after a fixed pause.
shows_result() {
    import -window "$window" "$screenshot"
    size=$(identify -format '%wx%h' "$screenshot")
    [ "$size" = "$expected" ] || fail "screenshot is $size, not $expected"
    darkest=$(convert "$screenshot" -crop "$((32 * scale))x$((13 * scale))+$((265 * scale))+$((33 * scale))" \
        -colorspace Gray -format '%[fx:minima]' info:)
    awk "BEGIN { exit !($darkest < 0.6) }"
}
expected="$((342 * scale))x$((371 * scale))"
shown=false
for _ in $(seq 40); do
    if shows_result; then shown=true; break; fi
    sleep 0.5
done
$shown || fail "SynEdit shows no result after the typical run"

# The focus is in the bus list: Alt+Down opens it. Its pop-up is the program's other visible window.
xdotool key alt+Down
popup_height=""
for _ in $(seq 40); do
    sleep 0.5
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        [ "$id" = "$window" ] && continue
        popup_height=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
    done
    [ -z "$popup_height" ] || break
done
[ -n "$popup_height" ] || fail "the bus list did not pop up"
# 8 rows of about 17 pixels and a frame, not the 3748 entries as tall as the screen.
[ "$popup_height" -le $((200 * scale)) ] || fail "the bus list pops up $popup_height pixels tall"
xdotool key Escape
sleep 0.3

"$closer" "$window"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running after its window was closed"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
echo "smoke test: window shown, typical run done, bus list $popup_height pixels tall, closed with exit code 0"
