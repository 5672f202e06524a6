#!/bin/sh
# The programs' own options: --version and --help answer without a display, the
# window refuses what it does not know, and --data-home moves it into the user's
# data directory before it opens.
# Usage: program_options_test.sh KARVON-CALC KARVON-CALC-CLI VERSION
set -u
window=$(realpath "$1")
cli=$(realpath "$2")
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# expect NAME WANTED-STATUS WANTED-STDOUT-FIRST-LINE WANTED-STDERR-PATTERN COMMAND...
# Runs COMMAND without any display, as a build machine or a login shell would.
expect() {
    name=$1 status=$2 first=$3 errors=$4
    shift 4
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$scratch/out" 2>"$scratch/err"
    got=$?
    [ "$got" -eq "$status" ] || fail "$name: exit status $got, wanted $status ($(head -c 300 "$scratch/err"))"
    line=$(head -n 1 "$scratch/out")
    [ "$line" = "$first" ] || fail "$name: first line '$line', wanted '$first'"
    if [ -z "$errors" ]; then
        [ ! -s "$scratch/err" ] || fail "$name: wrote to standard error: $(head -c 300 "$scratch/err")"
    else
        grep -q -- "$errors" "$scratch/err" || fail "$name: standard error lacks '$errors': $(head -c 300 "$scratch/err")"
    fi
}

expect "cli --version" 0 "karvon-calc-cli $version" "" "$cli" --version
expect "window --version" 0 "karvon-calc $version" "" "$window" --version
expect "window --version after a Qt option" 0 "karvon-calc $version" "" "$window" -style fusion --version
expect "window --help" 0 "Usage: karvon-calc [--data-home] [Qt options]" "" "$window" --help
expect "window -h" 0 "Usage: karvon-calc [--data-home] [Qt options]" "" "$window" -h
expect "window, unknown argument" 2 "" "unknown argument '--bogus'" "$window" -platform offscreen --bogus
expect "window, stray word" 2 "" "unknown argument 'myosc.cfg'" "$window" -platform offscreen myosc.cfg
"$window" --help | grep -q -- '--data-home' || fail "window --help does not name --data-home"

# working_directory NAME WANTED-DIRECTORY ENVIRONMENT...: starts the window offscreen
# with --data-home and reads the directory it works in while its window is open.
working_directory() {
    name=$1 wanted=$2
    shift 2
    (cd "$scratch" && exec env -u XDG_DATA_HOME "$@" QT_QPA_PLATFORM=offscreen "$window" --data-home) \
        >"$scratch/out" 2>"$scratch/err" &
    pid=$!
    cwd=""
    for _ in $(seq 100); do
        cwd=$(readlink "/proc/$pid/cwd" 2>/dev/null || true)
        [ "$cwd" = "$wanted" ] && break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ "$cwd" = "$wanted" ] || fail "$name: works in '$cwd', wanted '$wanted' ($(head -c 300 "$scratch/err"))"
    [ -d "$wanted" ] || fail "$name: $wanted was not created"
}

mkdir -p "$scratch/home"
working_directory "--data-home under XDG_DATA_HOME" "$scratch/data/karvon-calc" \
    HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
working_directory "--data-home under HOME" "$scratch/home/.local/share/karvon-calc" HOME="$scratch/home"
working_directory "--data-home, relative XDG_DATA_HOME ignored" "$scratch/home/.local/share/karvon-calc" \
    HOME="$scratch/home" XDG_DATA_HOME=relative

[ "$failures" -eq 0 ] || exit 1
echo "program options: all cases pass"
