#!/bin/sh
# Builds the benchmarks with optimisation into build-release/ and runs
# them: the core (fast path and plain reference build in the same run), the
# window on the offscreen platform, then the calculator's peak memory after
# the typical run. Medians of 5 repetitions; the ratios compare medians.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_DIR=build-release
cmake --preset release
cmake --build --preset release

results=$(mktemp)
trap 'rm -f "$results"' EXIT
repeat="--benchmark_repetitions=5 --benchmark_report_aggregates_only=true"
"$BUILD_DIR"/bench/karvon_core_bench $repeat | tee "$results"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR"/bench/karvon_window_bench $repeat | tee -a "$results"

# Plain build against fast path, from the medians' wall times.
echo
echo "speed-up (plain build's median / fast path's median):"
awk '
    function ms(value, unit) { return unit == "us" ? value / 1000 : unit == "s" ? value * 1000 : value }
    function ratio(label, fast, plain) {
        if ((fast in time) && (plain in time)) printf "  %-28s %6.1fx\n", label, time[plain] / time[fast]
    }
    $1 ~ /_median$/ { name = $1; sub(/_median$/, "", name); sub(/\/iterations:.*/, "", name); time[name] = ms($2, $3) }
    END {
        ratio("choice, Karvon 50.0000", "ChoiceFast/Karvon_50", "ChoiceReference/Karvon_50")
        ratio("choice, Karvon 16.0000", "ChoiceFast/Karvon_16", "ChoiceReference/Karvon_16")
        ratio("choice, Dorna 1.0000", "ChoiceFast/Dorna_1", "ChoiceReference/Dorna_1")
        ratio("sweep of 528 items", "SweepFast", "SweepReference")
        ratio("window pick, Karvon 50.0000", "WindowPickToFilledList/Karvon_50", "WindowPickOneItemAtATime/Plain_Karvon_50")
    }' "$results"

echo
./scripts/peak_memory.sh "$BUILD_DIR"/ui/karvon-calc
