#!/bin/sh
# Installs what the build needs, which is debian/control's Build-Depends (the
# test-only ones, marked <!nocheck>, included), plus the packages given as
# arguments: those an extra check names in its own script. Touches apt only
# when something is missing.
set -eu
cd "$(dirname "$0")/.."
# What apt says goes to standard error: a caller's output is its own.
exec >&2
apt=./scripts/apt-get.sh
# The script that asked, to name the list a missing package came from.
caller=$(tr '\0' '\n' <"/proc/$PPID/cmdline" 2>/dev/null | grep -m 1 '\.sh$' || echo "the command line")

# dpkg-checkbuilddeps (dpkg-dev, which the Build-Depends bring) says whether they are all in.
build_depends_missing=true
if command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps 2>/dev/null; then
    build_depends_missing=false
fi
extras=""
for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        extras="$extras $p"
    fi
done
if ! $build_depends_missing && [ -z "$extras" ]; then
    exit 0
fi

# A failed update (a mirror that syncs, a network that drops) is tried once more.
$apt update || { echo "install-deps: apt-get update failed; once more in 15 s" >&2; sleep 15; $apt update; }
if $build_depends_missing; then
    echo "installing debian/control's Build-Depends"
    $apt build-dep -y --no-install-recommends ./ ||
        { echo "install-deps: apt cannot install debian/control's Build-Depends (see above)" >&2; exit 1; }
fi
if [ -n "$extras" ]; then
    for p in $extras; do
        apt-cache show "$p" >/dev/null 2>&1 ||
            { echo "install-deps: no package $p in this release's lists; $caller asks for it" >&2; exit 1; }
    done
    echo "installing for $caller:$extras"
    # --no-upgrade keeps the system's libc as it is.
    $apt install -y --no-install-recommends --no-upgrade $extras
fi
