#!/bin/sh
# The same bits on other processors and systems. Cross-builds the command line
# and the core tests for 64-bit ARM (Debian's cross compiler, run under
# qemu-user), for Windows (MinGW-w64, run under wine) and for WebAssembly
# (emscripten, run under node), runs the core tests there, and requires that
# each prints the native x87 build's `table --format tsv` byte for byte for four
# samples and that one process writing every table of the four oscillator lists
# gives the native hash. Build directories: build-aarch64, build-mingw, build-wasm.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh g++-aarch64-linux-gnu qemu-user g++-mingw-w64-x86-64-posix wine64 icoutils emscripten

SAMPLES=$(grep -v "^#" tests/portability/table_samples.txt)
OUT=build-cross-compared
rm -rf "$OUT"
mkdir -p "$OUT"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# How each build's programs run here; the native build needs nothing.
QEMU="qemu-aarch64 -L /usr/aarch64-linux-gnu"
WINE=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver
# A prefix of its own (made on the first start, about 10 s), quiet, and no
# offer to download Mono or Gecko.
export WINEPREFIX="$PWD/build-mingw/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
NODE="node --no-experimental-fetch"

ROOT=$PWD
run() {  # build program arguments...
    build=$1 program=$ROOT/$1/$2
    shift 2
    case $build in
    build) "$program" "$@" ;;
    build-aarch64) $QEMU "$program" "$@" ;;
    build-mingw) $WINE "$program.exe" "$@" ;;
    build-wasm) $NODE "$program.js" "$@" ;;
    esac
}

# The native x87 build is the reference; CI's test step has configured and built it.
[ -f build/build.ninja ] || cmake --preset default
cmake --build --preset default --target table_sweep karvon-calc-cli

echo "== aarch64"
# Under qemu the soft type is slow: the aarch64 preset runs the core's tests
# but the exhaustive ones, the proof over every float of the VCO ranges and the
# fast-against-plain run over all 528 items, which the soft build on x86-64 runs
# in full; the sweep below compares every item with the x87 build instead. The
# tests of the sort's and the text writer's portable paths, the search and the
# rest of the core run.
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64
ctest --preset aarch64

echo "== Windows"
cmake --preset mingw >/dev/null
# The fast-against-plain tests are left out: their sort is the SSE2 one of the
# native build, and the sweep below compares every item with the x87 build.
WINDOWS_TESTS="core_tests soft_extended_tests"
cmake --build --preset mingw --target karvon-calc-cli table_sweep $WINDOWS_TESTS
# Wine starts slowly: each test program runs once, with all its tests.
for test in $WINDOWS_TESTS; do
    run build-mingw "tests/core/$test" || fail "$test under wine"
done

echo "== WebAssembly"
cmake --preset wasm >/dev/null
cmake --build --preset wasm

echo "== the same tables everywhere"
for sample in $SAMPLES; do
    for build in build build-aarch64 build-mingw build-wasm; do
        run "$build" cli/karvon-calc-cli table --family "${sample%%:*}" --osc "${sample#*:}" --format tsv \
            >"$OUT/$build-$sample.tsv" || fail "$build: table $sample"
        cmp "$OUT/build-$sample.tsv" "$OUT/$build-$sample.tsv" ||
            fail "$build prints another table for $sample than the x87 build"
    done
done
# The sweep writes its tables relative to the working directory, which every
# runner maps to the same folder.
for build in build build-aarch64 build-mingw build-wasm; do
    (cd "$OUT" && run "$build" tests/portability/table_sweep "$build-sweep.tsv") >"$OUT/$build-sweep.hash" ||
        fail "$build: table sweep"
    if ! cmp -s "$OUT/build-sweep.hash" "$OUT/$build-sweep.hash"; then
        diff "$OUT/build-sweep.tsv" "$OUT/$build-sweep.tsv" | head -20 >&2 || true
        fail "$build's table sweep gives '$(cat "$OUT/$build-sweep.hash")', the x87 build's '$(cat "$OUT/build-sweep.hash")'"
    fi
    echo "$build: $(cat "$OUT/$build-sweep.hash")"
done
# Wine's server lingers a few seconds after its last program; nothing outlives the script.
$WINESERVER -w
