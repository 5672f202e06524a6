#!/bin/sh
# Installs the Debian packages every build needs, plus any package names given as
# arguments (the extra checks pass their own); touches apt only when something is missing.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-qpa-plugins libgl-dev
libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
clang libclang-rt-14-dev
xvfb xauth imagemagick xdotool libx11-dev fonts-wine fonts-dejavu-core fontconfig
$*"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    # --no-upgrade keeps the system's libc as it is.
    apt-get install -y --no-install-recommends --no-upgrade $missing
fi
