#!/bin/sh
# Builds the calculator with its oscillator choice sent through the plain forms
# in reference/ (KARVON_PLAIN_PATH) into build-plain/, and runs the core and
# command-line tests on it: the results must not depend on the fast forms.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

BUILD_DIR=build-plain
CORE_TESTS="core_tests"
CLI_TESTS="cli_buses_tests cli_oscillators_tests cli_table_tests cli_settings_tests cli_find_tests
           cli_find_steering_tests cli_settings_format_tests cli_command_line_tests"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKARVON_PLAIN_PATH=ON -DKARVON_BUILD_UI=OFF -DKARVON_BUILD_BENCH=OFF
# shellcheck disable=SC2086
cmake --build "$BUILD_DIR" --parallel 2 --target karvon-calc-cli $CORE_TESTS $CLI_TESTS

"$BUILD_DIR/tests/core/core_tests" --gtest_brief=1
for target in $CLI_TESTS; do
    "$BUILD_DIR/tests/cli/$target" --gtest_brief=1
done
