#!/bin/sh
# The software extended type against the x87 unit on this machine: builds the
# core benchmark twice with optimisation (build-release-x87/, build-release-soft/)
# and runs the Karvon 50.0000 choice and the 528-item sweep in both, one after
# the other, then prints the soft build's median over the x87 build's (CPU time).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for kind in x87 soft; do
    dir="build-release-$kind"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARVON_EXTENDED="$kind" \
        -DKARVON_BUILD_UI=OFF -DKARVON_BUILD_TESTS=OFF >/dev/null
    cmake --build "$dir" --parallel 2 --target karvon_core_bench
done
for kind in x87 soft; do
    echo "== $kind"
    "build-release-$kind"/bench/karvon_core_bench --benchmark_filter='^(ChoiceFast/Karvon_50|SweepFast)$' \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true |
        sed -n "s/^\([A-Za-z_/0-9]*\)_median/$kind \1 &/p" | tee -a "$results"
done

echo
echo "soft build's median over the x87 build's (CPU time):"
awk '
    function ms(value, unit) { return unit == "us" ? value / 1000 : unit == "s" ? value * 1000 : value }
    { cpu[$1 " " $2] = ms($6, $7) }
    END {
        split("ChoiceFast/Karvon_50 SweepFast", cases, " ")
        for (i = 1; i <= 2; ++i) {
            c = cases[i]
            printf "  %-22s x87 %9.3f ms  soft %9.3f ms  %5.2fx\n", c, cpu["x87 " c], cpu["soft " c], cpu["soft " c] / cpu["x87 " c]
        }
    }' "$results"
