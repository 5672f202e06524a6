#!/bin/sh
# Installs what is missing, builds and runs the whole test suite, two tests at a time.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
ctest --preset default
