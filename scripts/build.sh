#!/bin/sh
# Installs what is missing, configures and builds build/ (the default preset of CMakePresets.json).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
