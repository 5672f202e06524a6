#!/bin/sh
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test but the exhaustive ones (the normal run
# has them), with the sanitizers' options of the preset: leaks are reported
# except those scripts/lsan-suppressions.txt names in third-party libraries.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --workflow --preset sanitizers
