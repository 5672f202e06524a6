#!/bin/sh
# Builds and starts the calculator window.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to show the window on; use the command-line tool instead: build/cli/karvon-calc-cli --help" >&2
    exit 1
fi
exec build/ui/karvon-calc
