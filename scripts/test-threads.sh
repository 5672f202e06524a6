#!/bin/sh
# Builds the core tests with ThreadSanitizer into build-tsan/ and runs those
# that share work with the helper thread: the helper itself, the shared sort
# and texts, and the choices that use them.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

BUILD_DIR=build-tsan
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVON_BUILD_UI=OFF \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build "$BUILD_DIR" --parallel 2 --target core_tests fast_path_tests

TSAN_OPTIONS="halt_on_error=1"
export TSAN_OPTIONS
"$BUILD_DIR"/tests/core/core_tests
"$BUILD_DIR"/tests/core/fast_path_tests \
    --gtest_filter='*SortCandidates*:*BuildBusTable*:*WriteBusListText*:*SearchAgainst*:*ZeroWrittenSlots*'
