#!/bin/sh
# window_appears.sh COMMAND...: starts COMMAND on $DISPLAY, waits up to 60 s for
# the calculator's window to be shown, then ends the command. Exits 0 when the
# window appeared; otherwise prints what the command wrote.
set -eu
title=$("$(dirname "$0")/window_title.sh")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1 &
command=$!
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$command" 2>/dev/null || break
    sleep 0.1
done
kill "$command" 2>/dev/null || true
wait "$command" 2>/dev/null || true
if [ -z "$window" ]; then
    cat "$log" >&2
    echo "window_appears: no window named \"$title\" from: $*" >&2
    exit 1
fi
echo "the window \"$title\" appeared"
