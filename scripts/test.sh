#!/bin/sh
# Builds and runs the whole test suite.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh build
ctest --test-dir build --output-on-failure
