#!/bin/sh
# Builds the Debian package and checks it as a user's machine would meet it: the
# installed files, the desktop and AppStream files, lintian, the manual pages,
# the programs run from a fresh root, and an install and removal on this system
# that leaves nothing behind.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh qt6-svg-dev dpkg-dev file lintian desktop-file-utils appstream man-db zsh bash-completion
BUILD_DIR=build-package
./scripts/package.sh "$BUILD_DIR"

scratch=$(mktemp -d)
installed_here=""
# A failed check must not leave the package on the system.
trap '[ -z "$installed_here" ] || dpkg -r karvon-calc >/dev/null; rm -rf "$scratch"' EXIT
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
deb="$BUILD_DIR/karvon-calc_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no $deb"; exit 1; }
step() { echo "== $*"; }

step "cmake --install installs exactly packaging/installed-files.txt"
cmake --install "$BUILD_DIR" --prefix "$scratch/prefix" >/dev/null
(cd "$scratch/prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/installed"
diff -u packaging/installed-files.txt "$scratch/installed"

step "the package holds the same files under /usr, owned by root"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort >"$scratch/packaged"
diff -u packaging/installed-files.txt "$scratch/packaged"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print "not owned by root: " $0; bad = 1 } END { exit bad }'

step "fields: dependencies from dpkg-shlibdeps"
dpkg-deb -f "$deb" Package Version Architecture Depends
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "Depends lacks the Qt libraries"; exit 1; }

step "stripped binaries"
dpkg-deb -x "$deb" "$scratch/root"
for program in karvon-calc karvon-calc-cli; do
    file "$scratch/root/usr/bin/$program" | grep -q ', stripped' || { echo "$program is not stripped"; exit 1; }
done
du -h "$scratch/root/usr/bin/"* "$deb"

step "desktop-file-validate, appstreamcli validate"
desktop-file-validate "$scratch/root/usr/share/applications/"*.desktop
appstreamcli validate --no-net --explain "$scratch/root/usr/share/metainfo/"*.metainfo.xml

step "lintian"
lintian --fail-on error,warning "$deb"

step "manual pages: no warnings"
for page in "$scratch/root/usr/share/man/man1/"*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done

step "completions"
bash tests/packaging/completion_test.sh "$scratch/root/usr/share/bash-completion/completions/karvon-calc-cli" \
    "$scratch/root/usr/bin/karvon-calc-cli"
zsh -n "$scratch/root/usr/share/zsh/vendor-completions/_karvon-calc-cli"

step "the programs run from the fresh root"
sh tests/packaging/program_options_test.sh "$scratch/root/usr/bin/karvon-calc" "$scratch/root/usr/bin/karvon-calc-cli" "$version"
# The window starts and stays up, quietly, offscreen; on an X display it shows its
# main window (not an error box), through the platform plugin the package depends on.
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
status=0
(cd "$scratch" && QT_QPA_PLATFORM=offscreen timeout 3 "$scratch/root/usr/bin/karvon-calc") 2>"$scratch/window-errors" || status=$?
[ "$status" -eq 124 ] || { echo "offscreen window ended with $status"; cat "$scratch/window-errors"; exit 1; }
[ ! -s "$scratch/window-errors" ] || { echo "offscreen window wrote:"; cat "$scratch/window-errors"; exit 1; }
(cd "$scratch" && xvfb-run -a sh -c '
    QT_QPA_PLATFORM=xcb "$0" & pid=$!
    found=1
    for _ in $(seq 100); do
        xdotool search --name "^Karvon vOVU Zeda Beta\$" >/dev/null && { found=0; break; }
        sleep 0.1
    done
    kill "$pid"
    exit "$found"' "$scratch/root/usr/bin/karvon-calc") || { echo "the main window did not appear on X"; exit 1; }
# The manual's typical run, byte for byte.
sed -n '/^\$ karvon-calc-cli settings --family karvon --osc 16 --bus 40$/,/^\$ /p' docs/cli.md | sed '1d;$d' >"$scratch/readme-settings"
[ -s "$scratch/readme-settings" ] || { echo "docs/cli.md has no settings block"; exit 1; }
"$scratch/root/usr/bin/karvon-calc-cli" settings --family karvon --osc 16 --bus 40 >"$scratch/settings"
diff -u "$scratch/readme-settings" "$scratch/settings"

step "dpkg -i, run from /usr/bin, man, apt-get remove leaves nothing"
if [ "$(id -u)" -ne 0 ] || dpkg-query -W -f='${Status}' karvon-calc 2>/dev/null | grep -q installed; then
    echo "skipped: needs root and no karvon-calc installed already"
else
    # Every path the package holds, and of those the ones this system lacks before the install.
    dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | sed 's|/$||' | grep -v '^$' >"$scratch/paths"
    while read -r path; do [ -e "$path" ] || echo "$path"; done <"$scratch/paths" >"$scratch/new-paths"
    installed_here=yes
    dpkg -i "$deb" >/dev/null
    (cd "$scratch" && /usr/bin/karvon-calc-cli settings --family karvon --osc 16 --bus 40) | diff -u "$scratch/readme-settings" -
    man -w karvon-calc-cli | grep -q '^/usr/share/man/man1/karvon-calc-cli.1.gz$'
    LC_ALL=C.UTF-8 MANWIDTH=80 man karvon-calc-cli | grep -q 'EXIT STATUS'
    DEBIAN_FRONTEND=noninteractive apt-get remove -y karvon-calc >/dev/null
    while read -r path; do [ ! -e "$path" ] || echo "left behind: $path"; done <"$scratch/new-paths" >"$scratch/left"
    [ ! -s "$scratch/left" ] || { cat "$scratch/left"; exit 1; }
    installed_here=""
    if dpkg-query -W -f='${Status}\n' karvon-calc 2>/dev/null | grep -q -v 'not-installed'; then
        echo "dpkg still knows karvon-calc"; exit 1
    fi
    ls /var/lib/dpkg/info/karvon-calc.* 2>/dev/null && { echo "dpkg keeps files of karvon-calc"; exit 1; }
fi
echo "package checks: all pass"
