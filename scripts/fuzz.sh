#!/bin/sh
# Builds the libFuzzer targets with clang into build-fuzz/ (the fuzz preset) and
# runs each for a bounded time, two at a time (each holds itself to one core):
# scripts/fuzz.sh [seconds per target, default 10], or scripts/fuzz.sh --build
# to build them only.
# New corpus entries and crash inputs go to build-fuzz/fuzz-scratch/, never into fuzz/corpus/.
set -eu
cd "$(dirname "$0")/.."
# clang's sanitizer and fuzzer runtimes come with the release's own clang.
./scripts/install-deps.sh clang libclang-rt-dev

cmake --workflow --preset fuzz
[ "${1:-}" != --build ] || exit 0

SECONDS_PER_TARGET="${1:-10}"
BUILD_DIR=build-fuzz
TARGETS=$(cd fuzz && ls -- *_fuzzer.cpp | sed 's/\.cpp$//')

# One target's run; its summary goes to its log's last line, its exit status is the run's.
fuzz() {
    scratch="$BUILD_DIR/fuzz-scratch/$1"
    mkdir -p "$scratch/corpus" "$scratch/artifacts"
    "$BUILD_DIR/fuzz/$1" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 \
        -artifact_prefix="$scratch/artifacts/" "$scratch/corpus" "fuzz/corpus/$1" >"$scratch/last-run.log" 2>&1
}

failed=""
set -- $TARGETS
while [ $# -gt 0 ]; do
    first=$1 second=${2:-}
    shift $(( $# >= 2 ? 2 : 1 ))
    echo "== $first${second:+ and $second}: $SECONDS_PER_TARGET s"
    fuzz "$first" & pid=$!
    second_status=0
    [ -z "$second" ] || fuzz "$second" || second_status=$?
    first_status=0
    wait "$pid" || first_status=$?
    for target in $first $second; do
        scratch="$BUILD_DIR/fuzz-scratch/$target"
        if [ "$target" = "$first" ]; then status=$first_status; else status=$second_status; fi
        if [ "$status" -eq 0 ]; then
            executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/last-run.log")
            echo "   $target: $executions executions, no failure"
        else
            tail -n 60 "$scratch/last-run.log"
            echo "   $target FAILED: the input is in $scratch/artifacts/"
            failed="$failed $target"
        fi
    done
done

if [ -n "$failed" ]; then
    echo "fuzzing found faults in:$failed"
    exit 1
fi
