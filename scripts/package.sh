#!/bin/sh
# Builds the release into build-package/ (stripped, no tests) and makes the Debian
# package build-package/karvon-calc_<version>_amd64.deb with CPack.
set -eu
cd "$(dirname "$0")/.."
# The icon tool draws the SVG with Qt's SVG module; CPack's DEB generator asks
# dpkg-shlibdeps for the dependencies.
./scripts/install-deps.sh qt6-svg-dev dpkg-dev file
BUILD_DIR="${1:-build-package}"
# Debian's hardening flags (stack protector, fortified functions, read-only relocations bound at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARVON_PACKAGING=ON \
    -DKARVON_BUILD_TESTS=OFF -DKARVON_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$BUILD_DIR"
(cd "$BUILD_DIR" && cpack -G DEB)
