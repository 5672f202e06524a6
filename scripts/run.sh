#!/bin/sh
# Builds and starts the calculator.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh build
exec build/cli/karvon-calc-cli buses --family karvon --osc 16
