#!/bin/bash
# Plants each fault of a list (scripts/mutants.txt, or $1) in turn, builds only
# the test binary named for it, runs only the tests named for it, and expects
# them to fail; then puts the file back. At the end a summary: which faults the
# tests caught, which survived, which did not build and which no longer apply.
# Every file is restored, also on Ctrl+C or a kill; nothing is committed.
#
# Not part of CI: run it on demand, after changing the code or the tests near a
# listed fault, and add a fault to the list when a new test catches one.
#   MUTANTS_BUILD_DIR  build folder (build-mutants)
#   MUTANTS_JOBS       parallel build jobs (2)
#   MUTANTS_TIMEOUT    seconds one run of the tests may take (600); a run cut
#                      short by it counts as caught, and says so
set -euo pipefail
cd "$(dirname "$0")/.."

LIST="${1:-scripts/mutants.txt}"
BUILD_DIR="${MUTANTS_BUILD_DIR:-build-mutants}"
JOBS="${MUTANTS_JOBS:-2}"
TIMEOUT="${MUTANTS_TIMEOUT:-600}"

# The list: blocks of four lines (file:, before:, after:, test:), blank lines
# and lines starting with # between them.
files=() befores=() afters=() tests=()
field() { # the text after "key: " on a line that must start with it
    local key="$1" line="$2" number="$3"
    if [[ "$line" != "$key: "* ]]; then
        echo "$LIST:$number: expected '$key: ', found: $line" >&2
        exit 2
    fi
    printf '%s' "${line#"$key: "}"
}
number=0 step=0
while IFS= read -r line || [[ -n "$line" ]]; do
    number=$((number + 1))
    if [[ $step -eq 0 && ( -z "$line" || "$line" == '#'* ) ]]; then continue; fi
    case $step in
        0) files+=("$(field file "$line" $number)") ;;
        1) befores+=("$(field before "$line" $number)") ;;
        2) afters+=("$(field after "$line" $number)") ;;
        3) tests+=("$(field test "$line" $number)") ;;
    esac
    step=$(((step + 1) % 4))
done <"$LIST"
if [[ $step -ne 0 || ${#files[@]} -eq 0 ]]; then
    echo "$LIST: ends inside a block, or holds none" >&2
    exit 2
fi
count=${#files[@]}

# How often the literal text $2 occurs in file $1.
occurrences() { BEFORE="$2" perl -0777 -ne 'print scalar(() = /\Q$ENV{BEFORE}\E/g)' "$1"; }
# Replaces the one occurrence of $2 in file $1 by $3, in place (same inode and mode).
plant() {
    BEFORE="$2" AFTER="$3" perl -0777 -pe 's/\Q$ENV{BEFORE}\E/$ENV{AFTER}/' "$1" >"$WORK/planted"
    cat "$WORK/planted" >"$1"
}

# The file being changed and its copy. Restoring writes the copy's bytes back,
# which gives the file a new time stamp: the next build recompiles it.
WORK="$(mktemp -d)"
planted=""
restore() {
    if [[ -n "$planted" ]]; then
        cat "$WORK/original" >"$planted"
        if ! cmp -s "$WORK/original" "$planted"; then
            echo "mutants: could not restore $planted; its copy is $WORK/original" >&2
            exit 3
        fi
        planted=""
    fi
}
# The build or test run in progress: the traps stop it before restoring.
child=""
# Runs a command in the background and waits for it, so that a signal runs
# the traps at once rather than after the command has ended on its own.
run() {
    local status=0
    "$@" &
    child=$!
    wait "$child" || status=$?
    child=""
    return $status
}
finish() {
    local status=$?
    if [[ -n "$child" ]]; then
        kill "$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
    fi
    restore
    [[ -z "$planted" ]] && rm -rf "$WORK"
    exit $status
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

for ((i = 0; i < count; i++)); do
    if [[ ! -f "${files[i]}" ]]; then
        echo "mutants: ${files[i]} does not exist" >&2
        exit 2
    fi
done

# The test binaries, their targets, and the filters to run in each.
binary() { echo "${tests[$1]%% *}"; }
filter() { echo "${tests[$1]#* }"; }
targets=()
for ((i = 0; i < count; i++)); do targets+=("$(basename "$(binary $i)")"); done
mapfile -t targets < <(printf '%s\n' "${targets[@]}" | sort -u)

# Runs test i's filter; its exit code (124 when cut short).
run_tests() {
    run timeout "$TIMEOUT" "$BUILD_DIR/$(binary "$1")" --gtest_filter="$(filter "$1")" --gtest_brief=1
}

./scripts/install-deps.sh
cmake --preset mutants -B "$BUILD_DIR" >/dev/null
LOGS="$BUILD_DIR/mutants"
rm -rf "$LOGS"
mkdir -p "$LOGS"
echo "mutants: building ${targets[*]}"
if ! run nice ninja -C "$BUILD_DIR" -j "$JOBS" "${targets[@]}" >"$LOGS/build.log" 2>&1; then
    tail -n 30 "$LOGS/build.log" >&2
    echo "mutants: the unchanged sources do not build (see $LOGS/build.log)" >&2
    exit 1
fi

# Without any fault each named test must pass, or a failure would prove nothing.
for ((i = 0; i < count; i++)); do
    log="$LOGS/unchanged-$((i + 1)).log"
    if ! run_tests $i >"$log" 2>&1; then
        echo "mutants: fault $((i + 1))'s tests fail without it: $(binary $i) --gtest_filter=$(filter $i)" \
            "(see $log)" >&2
        exit 1
    fi
    # A filter that names no test passes, and would let every fault survive.
    if ! grep -q '^\[  PASSED  \] [1-9]' "$log"; then
        echo "mutants: fault $((i + 1))'s filter runs no test: $(binary $i) --gtest_filter=$(filter $i)" >&2
        exit 1
    fi
done

caught=0
missed=()
started=$SECONDS
for ((i = 0; i < count; i++)); do
    file="${files[i]}"
    label="$((i + 1))/$count $file: ${befores[i]} -> ${afters[i]}"
    log="$LOGS/$((i + 1)).log"
    found="$(occurrences "$file" "${befores[i]}")"
    if [[ "$found" != 1 ]]; then
        echo "NOT APPLIED  $label (the text is there $found times, not once)"
        missed+=("not applied: $label")
        continue
    fi
    cp "$file" "$WORK/original"
    planted="$file"
    plant "$file" "${befores[i]}" "${afters[i]}"
    target="$(basename "$(binary $i)")"
    if ! run nice ninja -C "$BUILD_DIR" -j "$JOBS" "$target" >"$log" 2>&1; then
        echo "NO BUILD     $label"
        missed+=("did not build: $label (see $log)")
    else
        status=0
        run_tests $i >>"$log" 2>&1 || status=$?
        if [[ $status -eq 0 ]]; then
            echo "SURVIVED     $label"
            missed+=("survived: $label (passed: $(binary $i) --gtest_filter=$(filter $i))")
        elif [[ $status -eq 124 ]]; then
            echo "CAUGHT       $label (the tests ran out of time)"
            caught=$((caught + 1))
        else
            echo "CAUGHT       $label"
            caught=$((caught + 1))
        fi
    fi
    restore
done

echo
echo "mutants: $caught of $count caught in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s;" \
    "every file restored; logs in $LOGS"
if [[ ${#missed[@]} -gt 0 ]]; then
    printf '  %s\n' "${missed[@]}"
    exit 1
fi
