#!/bin/sh
# Builds the core tests with ThreadSanitizer into build-tsan/ and runs those
# that share work with the helper thread (label threads): the helper itself,
# the shared sort and texts, and the choices that use them.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --workflow --preset threads
