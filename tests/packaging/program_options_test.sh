#!/bin/sh
# The programs' own options: --version and --help answer without a display, the
# window refuses what it does not know (before Qt starts, so also without a
# display) and takes Qt's own options, says in one line that it has no display,
# and --data-home moves it into the user's data directory before it opens.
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
expect "window, unknown argument, no display" 2 "" "unknown argument '--bogus'" "$window" --bogus
expect "window, unknown argument after a Qt option, no display" 2 "" "unknown argument '--bogus'" \
    "$window" -style fusion --bogus
expect "window, Qt option without its value" 2 "" "option -style needs a value" "$window" -style
expect "window, no display" 1 "" "^karvon-calc: error: no display to open the window on" "$window"
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "window, no display: wrote more than one line: $(head -c 300 "$scratch/err")"
expect "window, unreachable display" 1 "" "^karvon-calc: error: cannot open the window: .*:7919" \
    env DISPLAY=:7919 "$window" -platform xcb
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "window, unreachable display: wrote more than one line: $(head -c 300 "$scratch/err")"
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

# mode PATH WANTED: the permission bits of PATH.
mode() {
    got=$(stat -c %a "$1")
    [ "$got" = "$2" ] || fail "$1 has mode $got, wanted $2"
}

mkdir -p "$scratch/home"
chmod 755 "$scratch/home"
working_directory "--data-home under XDG_DATA_HOME" "$scratch/data/karvon-calc" \
    HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
working_directory "--data-home under HOME" "$scratch/home/.local/share/karvon-calc" HOME="$scratch/home"
# XDG: the folders made for the user's data are the user's alone; one there already keeps its mode.
for made in "$scratch/data" "$scratch/data/karvon-calc" "$scratch/home/.local" "$scratch/home/.local/share" \
    "$scratch/home/.local/share/karvon-calc"; do
    mode "$made" 700
done
mode "$scratch/home" 755
working_directory "--data-home, relative XDG_DATA_HOME ignored" "$scratch/home/.local/share/karvon-calc" \
    HOME="$scratch/home" XDG_DATA_HOME=relative

# Every Qt option the window passes over before Qt starts is one Qt (with its X11
# platform) takes out of the arguments: otherwise the window refuses what is
# left with status 2. Each runs on a virtual display and must still be up after
# four seconds. The list is the window's own, read from its source.
source_file=$(dirname "$0")/../../ui/window_arguments.cpp
qt_options() { sed -n "/^constexpr std::string_view $1\[\]/,/;\$/p" "$source_file" | grep -o '"-[a-z=]*"' | tr -d '"' | xargs; }
with_value=$(qt_options QtOptionsWithValue)
flags="$(qt_options QtFlags) $(qt_options QtOptionsJoined | sed 's/$/x/')"
[ -n "$with_value" ] && [ -n "$flags" ] || fail "no Qt options read from $source_file"
mkdir -p "$scratch/qt"
xvfb-run -a sh -c '
    window=$1 out=$2 flags=$3; shift 3
    sample() { case $1 in -platform) echo xcb ;; -display) echo "$DISPLAY" ;; -style) echo fusion ;; *) echo x ;; esac; }
    pids=""
    for option in "$@" $flags; do
        case " $flags " in *" $option "*) set -- "$option" ;; *) set -- "$option" "$(sample "$option")" ;; esac
        (cd "$out" && QT_QPA_PLATFORM=xcb timeout 4 "$window" "$@" >/dev/null 2>&1; echo "$? $*" >"$out/status.${option#-}") &
        pids="$pids $!"
    done
    wait $pids' sh "$window" "$scratch/qt" "$flags" $with_value
for option in $with_value $flags; do
    read -r status rest <"$scratch/qt/status.${option#-}" || { fail "Qt option $option: no status"; continue; }
    [ "$status" -eq 124 ] || fail "window $rest: ended with status $status instead of staying up"
done
# And with two dashes, as Qt also takes them.
expect "window --version after a Qt option with two dashes" 0 "karvon-calc $version" "" "$window" --style fusion --version

[ "$failures" -eq 0 ] || exit 1
echo "program options: all cases pass"
