#!/bin/sh
# Builds the Debian packages from debian/ with dpkg-buildpackage: karvon-calc-cli,
# karvon-calc and their -dbgsym packages, into build-debian/ (or $1), which holds
# only this build's packages afterwards. The build runs in a copy of the tree
# inside that folder, so that nothing is written beside the repository.
set -eu
cd "$(dirname "$0")/.."
OUT="${1:-build-debian}"
./scripts/install-deps.sh

rm -rf "$OUT"
mkdir -p "$OUT/source"
# The files of the working tree that git keeps or would keep, edits included.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard | xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\n" "$f"; done' sh |
        tar -c -T - | tar -x -C "$OUT/source"
else
    tar -c --exclude=./.git --exclude='./build*' . | tar -x -C "$OUT/source"
fi
# -b: binary packages only; dpkg-buildpackage takes SOURCE_DATE_EPOCH from
# debian/changelog, so that two builds of one tree give the same bytes.
# Two jobs unless the caller says otherwise.
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=2}"
(cd "$OUT/source" && dpkg-buildpackage -b -us -uc)
ls -l "$OUT"/*.deb
