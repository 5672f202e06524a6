#!/bin/sh
# The same bits whatever holds the extended-precision numbers: builds the suite
# with the software extended type (build-soft/, no window) and runs it, then
# requires that one process writing every table of the four oscillator lists
# gives the native x87 build's hash, and that the CLI prints four sample tables
# byte for byte as the x87 build does. Also checks that nothing outside
# core/extended.h names the processor's own extended type.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

# The type's name, or a floating literal of it (1.5L, .5L, 1e3L; 1L is a long).
if grep -rnE "long double|[0-9]\.[0-9]*L\b|\.[0-9]+L\b|[0-9][eE][-+]?[0-9]+L\b" core catalogue cli tests fuzz bench reference 2>/dev/null |
    grep -v "^core/extended.h:"; then
    echo "FAIL: long double or a literal of it outside core/extended.h" >&2
    exit 1
fi

SAMPLES=$(grep -v "^#" tests/portability/table_samples.txt)
OUT=build-soft/compared
mkdir -p "$OUT"

# The native x87 build is the reference; CI's test step has configured and built it.
[ -f build/build.ninja ] || cmake --preset default
cmake --build --preset default --target table_sweep karvon-calc-cli
# The tests that compare the software type with the x87 unit, and the planted
# faults' checks, do not depend on the build's choice: the native run has them
# (label native-only, left out by the soft preset).
cmake --workflow --preset soft

for sample in $SAMPLES; do
    for build in build build-soft; do
        "$build"/cli/karvon-calc-cli table --family "${sample%%:*}" --osc "${sample#*:}" --format tsv \
            >"$OUT/$(basename "$build")-$sample.tsv"
    done
    cmp "$OUT/build-$sample.tsv" "$OUT/build-soft-$sample.tsv"
done
expected=$(build/tests/portability/table_sweep)
actual=$(build-soft/tests/portability/table_sweep)
if [ "$actual" != "$expected" ]; then
    echo "FAIL: the soft build's table sweep gives '$actual', the x87 build's '$expected'" >&2
    exit 1
fi
echo "soft build: same tables as the x87 build ($actual)"
