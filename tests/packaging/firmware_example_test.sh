#!/bin/sh
# The example firmware of examples/firmware built as a user builds it, with
# Make and with CMake against an installed command line: it builds, a second
# build makes nothing again, a changed setting makes the header again, and a
# bus frequency no FDIV fits stops the build at the firmware's #error.
# Usage: firmware_example_test.sh PREFIX (the folder holding bin/karvon-calc-cli and share/cmake)
set -eu
prefix=$(realpath "$1")
example=$(realpath "$(dirname "$0")/../../examples/firmware")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
PATH="$prefix/bin:$PATH"
export PATH
# Times to the nanosecond, to tell a rewritten file from one left alone.
stamps() { stat -c '%n %y' "$@"; }
fail() { echo "FAIL: $*"; exit 1; }

echo "-- Make"
cp -R "$example" "$scratch/make"
cd "$scratch/make"
make -s firmware
./firmware | grep -q '^SYNR 0xC2 REFDV 0xC0 POSTDIV 0x01 FDIV 0x0F: bus 24000000 Hz$' || fail "make: $(./firmware)"
before=$(stamps pll.h firmware)
make -s firmware
[ "$(stamps pll.h firmware)" = "$before" ] || fail "make: a second build made files again"
make -s firmware TARGET=32
./firmware | grep -q 'bus 32000000 Hz$' || fail "make TARGET=32: $(./firmware)"
! make -s firmware OSC=2.2 TARGET=24.2 TOLERANCE=100000 >"$scratch/make-errors" 2>&1 || fail "make: no #error"
grep -q 'PLL_FDIV_OUT_OF_RANGE' "$scratch/make-errors" || fail "make: $(cat "$scratch/make-errors")"

echo "-- CMake"
build="$scratch/cmake-build"
cmake -S "$example" -B "$build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$build" >/dev/null
"$build/firmware" | grep -q 'bus 24000000 Hz$' || fail "cmake: $("$build/firmware")"
cmake --build "$build" | grep -q '^ninja: no work to do\.$' || fail "cmake: a second build made files again"
cmake -S "$example" -B "$build" -DPLL_TARGET_MHZ=32 >/dev/null
cmake --build "$build" >/dev/null
"$build/firmware" | grep -q 'bus 32000000 Hz$' || fail "cmake -DPLL_TARGET_MHZ=32: $("$build/firmware")"
# The oscillator from a file of the user's own: the header follows the file.
karvon-calc-cli oscillators --add 27.1234 --osc-file "$scratch/boards.cfg" 2>/dev/null
cmake -S "$example" -B "$build" -DPLL_OSC_FILE="$scratch/boards.cfg" -DPLL_TARGET_MHZ=27.1234 >/dev/null
cmake --build "$build" >/dev/null
"$build/firmware" | grep -q 'bus 27123400 Hz$' || fail "cmake -DPLL_OSC_FILE: $("$build/firmware")"
cmake --build "$build" | grep -q '^ninja: no work to do\.$' || fail "cmake -DPLL_OSC_FILE: a second build made files again"
karvon-calc-cli oscillators --add 31 --osc-file "$scratch/boards.cfg" 2>/dev/null
cmake --build "$build" | grep -q 'Writing the PLL header' || fail "cmake: a changed oscillator file made no header"
cmake -S "$example" -B "$build" -DPLL_OSC_FILE= -DPLL_OSC_MHZ=2.2 -DPLL_TARGET_MHZ=24.2 >/dev/null
! cmake --build "$build" >"$scratch/cmake-errors" 2>&1 || fail "cmake: no #error"
grep -q 'PLL_FDIV_OUT_OF_RANGE' "$scratch/cmake-errors" || fail "cmake: $(cat "$scratch/cmake-errors")"
echo "firmware example: all pass"
