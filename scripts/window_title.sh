#!/bin/sh
# Prints the main window's caption, which layout/form_layout.h holds, for the
# scripts that find the window by it and for the page's title.
set -eu
cd "$(dirname "$0")/.."
sed -n 's/.*MainFormCaption = "\([^"]*\)".*/\1/p' layout/form_layout.h | grep . ||
    { echo "FAIL: layout/form_layout.h no longer defines MainFormCaption as a string literal" >&2; exit 1; }
