#!/bin/sh
# The command line's manual page against the program itself: every option with
# the value name its --help shows, find's column explanations, and every exit
# status the program is seen to end with.
# Usage: manual_test.sh KARVON-CALC-CLI-MANUAL-PAGE KARVON-CALC-CLI
set -u
page=$1
cli=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Counted in a file: a fail inside a loop at the end of a pipe runs in a subshell.
fail() {
    echo "FAIL: $1"
    echo "$1" >>"$scratch/failures"
}

# The page as a reader sees it, without hyphenation or adjustment breaking words.
LC_ALL=C.UTF-8 MANWIDTH=1000 MAN_KEEP_FORMATTING= man -l "$page" 2>/dev/null | col -b >"$scratch/page"
[ -s "$scratch/page" ] || { echo "FAIL: $page renders empty"; exit 1; }
# One paragraph per line: the manual wraps, --help too.
paragraphs() { awk 'NF { printf "%s ", $0; next } { print "" } END { print "" }' | tr -s ' '; }
paragraphs <"$scratch/page" >"$scratch/flat"

commands=$("$cli" --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && /^  [a-z]/ { print $1 }')
for command in $commands; do
    # "  --osc MHZ REQUIRED", "  --count N|all=10", "  --format TEXT:{text,c,json}=text": the
    # name and what it takes, a set of words as the manual writes it ("text|c|json").
    "$cli" "$command" --help | grep -E '^  (-[a-z],)?--[a-z-]+ [A-Z]' | grep -v -E '^ +[-a-z,]+ (Excludes|Needs):' |
        sed -E 's/^  (-[a-z],)?//' |
        awk '{ print $1, $2 }' | sed -E 's/=[^ ]*$//; s/ [A-Z]+:\{([^}]*)\}$/ \1/;' |
        awk '{ gsub(/,/, "|", $2); print }' >"$scratch/options"
    while read -r name value; do
        case $value in *:*) fail "$command $name shows the type $value in --help"; continue ;; esac
        grep -q -F -- "$name $value" "$scratch/flat" || fail "the manual lacks '$name $value' of $command"
    done <"$scratch/options"
    # What --help says below the options, word for word.
    "$cli" "$command" --help | awk 'f && NF { print } /^  -/ { f = 0 } /^$/ && seen { f = 1 } /^  -/ { seen = 1 }' |
        paragraphs | sed 's/ *$//' | while read -r footer; do
            [ -z "$footer" ] || grep -q -F -- "$footer" "$scratch/flat" ||
                fail "the manual lacks what $command --help says below its options: $footer"
        done
done
grep -q -E ' (TEXT|INT|UINT|FLOAT)( |$)' "$scratch/flat" && fail "the manual shows a parser's type name: $(grep -o -E '[-a-z]+ (TEXT|INT|UINT|FLOAT)( |$)' "$scratch/flat" | head -3 | xargs)"

# exit_status WANTED COMMAND...: the program ends so, and the manual's EXIT STATUS names it.
sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$scratch/page" | awk '$1 ~ /^[0-9]+$/ { print $1 }' >"$scratch/documented"
exit_status() {
    wanted=$1
    shift
    (cd "$scratch" && "$cli" "$@" >/dev/null 2>&1)
    got=$?
    [ "$got" -eq "$wanted" ] || fail "karvon-calc-cli $*: status $got, wanted $wanted"
    grep -q -x "$got" "$scratch/documented" || fail "the manual's EXIT STATUS lacks $got (karvon-calc-cli $*)"
}
exit_status 0 buses --family karvon --osc 16
exit_status 1 find --family karvon --osc 16 --target 33.3 --tolerance 1
exit_status 2 buses --family karvon --osc 16 --bogus
exit_status 3 buses --family karvon --osc 16 -o missing-folder/buses.txt
# A bus not listed and a place past the list's end are the same kind of miss.
exit_status 1 settings --family karvon --osc 16 --bus 24.1
exit_status 1 settings --family karvon --osc 16 --index 3748
exit_status 2 settings --family karvon --osc 16 --index -1
# --help lists every exit status the manual does, and no other.
"$cli" --help | sed -n '/^Exit codes:/,/^[^ ]/p' | awk '$1 ~ /^[0-9]+$/ { print $1 }' >"$scratch/helped"
cmp -s "$scratch/helped" "$scratch/documented" ||
    fail "--help lists the exit codes $(xargs <"$scratch/helped"), the manual $(xargs <"$scratch/documented")"

[ ! -s "$scratch/failures" ] || exit 1
echo "manual page: all cases pass"
