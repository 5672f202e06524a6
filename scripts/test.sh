#!/bin/sh
# Builds and runs the whole test suite, two tests at a time.
set -eu
cd "$(dirname "$0")/.."
# The JSON schema test reads docs/cli-json.schema.json with python3-jsonschema.
./scripts/install-deps.sh python3-jsonschema
./scripts/build.sh
ctest --preset default
