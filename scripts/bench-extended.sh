#!/bin/sh
# The software extended type against the x87 unit on this machine: builds the
# core benchmark twice with optimisation (build-release-x87/, build-release-soft/)
# and runs the Karvon 50.0000 choice and the 528-item sweep in both, one after
# the other, then prints the soft build's best time over the x87 build's (CPU time).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for kind in x87 soft; do
    cmake --preset "release-$kind" >/dev/null
    cmake --build --preset "release-$kind"
done
# Three rounds, the builds taking turns, five repetitions each: the machine's
# load drifts over a minute, so each build's best repetition is compared.
for round in 1 2 3; do
    for kind in x87 soft; do
        echo "== $kind, round $round"
        "build-release-$kind"/bench/karvon_core_bench --benchmark_filter='^(ChoiceFast/Karvon_50|SweepFast)$' \
            --benchmark_repetitions=5 | sed -n "s/^\(ChoiceFast\/Karvon_50\|SweepFast\) /$kind &/p" | tee -a "$results"
    done
done

echo
echo "soft build's best over the x87 build's best (CPU time, 15 repetitions each):"
awk '
    function ms(value, unit) { return unit == "us" ? value / 1000 : unit == "s" ? value * 1000 : value }
    {
        key = $1 " " $2
        t = ms($5, $6)
        if (!(key in best) || t < best[key]) best[key] = t
    }
    END {
        split("ChoiceFast/Karvon_50 SweepFast", cases, " ")
        for (i = 1; i <= 2; ++i) {
            c = cases[i]
            printf "  %-22s x87 %9.3f ms  soft %9.3f ms  %5.2fx\n", c, best["x87 " c], best["soft " c], best["soft " c] / best["x87 " c]
        }
    }' "$results"
