#!/bin/bash
# The bash completion of karvon-calc-cli, run as bash runs it: it offers the
# commands and options that the program's own --help lists, and the values of an
# option where the program checks them.
# Usage: completion_test.sh BASH-COMPLETION-FILE KARVON-CALC-CLI
set -u
# shellcheck source=/dev/null
source "$1" || exit 1
cli=$2
failures=0

# check WANTED WORD... : completes the last WORD (bash has already split "--x=y"
# into "--x", "=" and "y") and compares the sorted offers with WANTED.
check() {
    local wanted=$1
    shift
    COMP_WORDS=(karvon-calc-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _karvon_calc_cli
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | xargs)
    if [ "$got" != "$wanted" ]; then
        echo "FAIL: karvon-calc-cli $*<TAB> offers '$got', wanted '$wanted'"
        failures=$((failures + 1))
    fi
}

sorted() { printf '%s\n' "$@" | LC_ALL=C sort | xargs; }

# What the program itself says it takes.
commands=$("$cli" --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || { echo "FAIL: no commands in karvon-calc-cli --help"; exit 1; }
options_of() { "$cli" "$@" --help | grep -o -E '^  (-[a-z],)?--[a-z-]+' | tr ',' ' ' | xargs; }

check "$(sorted $commands)" ""
check "$(sorted $(options_of))" "-"
for command in $commands; do
    check "$(sorted $(options_of "$command"))" "$command" "-"
    check "karvon" "$command" "--family" "k"
    check "dorna karvon" "$command" "--family" ""
done

# Values, also in the "--option=value" form that bash splits at "=".
check "c json text" settings --format ""
check "json" settings --format "=" "j"
check "c json text" settings --format "="
check "karvon" settings --osc 16 --family "=" "ka"
# A number is the user's to type: no option names where a value goes.
check "" settings --family karvon --osc ""
check "" find --family dorna --target ""
# File names after -o: each name whole, blanks and all, offered as a file name,
# so that bash puts "/" after a folder and goes on into it instead of a blank.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/headers"
touch "$scratch/my pll.h"
compopt_options=""
compopt() { compopt_options="$compopt_options $*"; }
check_files() {
    local wanted=$1
    shift
    compopt_options=""
    (
        cd "$scratch" || exit 1
        COMP_WORDS=(karvon-calc-cli "$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _karvon_calc_cli
        got=$(printf '[%s]' "${COMPREPLY[@]}")
        [ "$got" = "$wanted" ] || { echo "FAIL: karvon-calc-cli $*<TAB> offers $got, wanted $wanted"; exit 1; }
        [[ $compopt_options == *"-o filenames"* ]] ||
            { echo "FAIL: karvon-calc-cli $*<TAB> does not complete file names as such (compopt:$compopt_options)"; exit 1; }
    ) || failures=$((failures + 1))
}
check_files "[headers]" settings -o hea
check_files "[my pll.h]" settings --output my
check_files "[my pll.h]" find --output "=" "my"

# Options after values, and the command found behind the top-level options.
check "--bus" settings --family karvon --osc 16 --b
check "settings" se
check "$(sorted $(options_of settings))" --help settings "-"

[ "$failures" -eq 0 ] || exit 1
echo "bash completion: all cases pass"
