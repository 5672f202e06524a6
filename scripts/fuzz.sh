#!/bin/sh
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# bounded time: scripts/fuzz.sh [seconds per target, default 10].
# New corpus entries and crash inputs go to build-fuzz/fuzz-scratch/, never into fuzz/corpus/.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

SECONDS_PER_TARGET="${1:-10}"
BUILD_DIR=build-fuzz
TARGETS="parse_number_text_fuzzer user_osc_load_fuzzer pll_tables_fuzzer fast_plain_fuzzer"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKARVON_FUZZ=ON -DKARVON_BUILD_UI=OFF -DKARVON_BUILD_BENCH=OFF
# shellcheck disable=SC2086
cmake --build "$BUILD_DIR" --parallel 2 --target $TARGETS

failed=""
for target in $TARGETS; do
    scratch="$BUILD_DIR/fuzz-scratch/$target"
    mkdir -p "$scratch/corpus" "$scratch/artifacts"
    log="$scratch/last-run.log"
    echo "== $target: $SECONDS_PER_TARGET s"
    if "$BUILD_DIR/fuzz/$target" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 \
        -artifact_prefix="$scratch/artifacts/" "$scratch/corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
        executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "   $executions executions, no failure"
    else
        tail -n 60 "$log"
        echo "   FAILED: the input is in $scratch/artifacts/"
        failed="$failed $target"
    fi
done

if [ -n "$failed" ]; then
    echo "fuzzing found faults in:$failed"
    exit 1
fi
