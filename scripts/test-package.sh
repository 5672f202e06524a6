#!/bin/sh
# Builds the Debian packages and checks them as a user's machine would meet them:
# the files of each package, the fields, the desktop and AppStream files,
# lintian, the manual pages, the programs run from a fresh root, the example
# firmware built with Make and CMake on the command line's package, an install of
# the command line alone and then of the window that leaves nothing behind on
# removal, and that the packaging step gives the same bytes twice.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh file lintian desktop-file-utils appstream man-db zsh bash-completion \
    x11-utils
OUT=build-debian
./scripts/package.sh "$OUT"

scratch=$(mktemp -d)
installed_here=""
# A failed check must not leave the packages on the system.
trap '[ -z "$installed_here" ] || dpkg -P karvon-calc karvon-calc-cli >/dev/null; rm -rf "$scratch"' EXIT
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg --print-architecture)
deb() { echo "$OUT/${1}_${version}_${arch}.deb"; }
for package in karvon-calc karvon-calc-cli karvon-calc-dbgsym karvon-calc-cli-dbgsym; do
    [ -f "$(deb "$package")" ] || { echo "no $(deb "$package")"; exit 1; }
done
step() { echo "== $*"; }

step "each package holds exactly its lines of packaging/installed-files.txt, owned by root"
for package in karvon-calc karvon-calc-cli; do
    dpkg-deb -c "$(deb "$package")" | awk -v p="$package" '$1 !~ /^d/ { sub(/^\.\//, "", $6); print p, $6 }'
done | grep -v -E ' usr/share/(doc|lintian)/' | LC_ALL=C sort >"$scratch/packaged"
diff -u packaging/installed-files.txt "$scratch/packaged"
for package in karvon-calc karvon-calc-cli; do
    dpkg-deb -c "$(deb "$package")" | awk '$2 != "root/root" { print "not owned by root: " $0; bad = 1 } END { exit bad }'
done

step "cmake --install installs the same files, each package's from its component"
build_tree="$OUT/source/build-deb"
cmake --install "$build_tree" --prefix "$scratch/prefix/usr" >/dev/null
(cd "$scratch/prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/installed"
# The packages' manual pages are compressed by dh_compress.
awk '{ sub(/\.gz$/, "", $2); print $2 }' packaging/installed-files.txt | LC_ALL=C sort | diff -u - "$scratch/installed"

step "fields: the command line without Qt, the window on the command line of its own version"
for package in karvon-calc-cli karvon-calc; do
    dpkg-deb -f "$(deb "$package")" Package Version Depends Recommends
done
! dpkg-deb -f "$(deb karvon-calc-cli)" Depends | grep -i -E 'qt|icu' || { echo "karvon-calc-cli depends on Qt"; exit 1; }
dpkg-deb -f "$(deb karvon-calc)" Depends | grep -q "karvon-calc-cli (= $version)" ||
    { echo "karvon-calc does not depend on karvon-calc-cli (= $version)"; exit 1; }
dpkg-deb -f "$(deb karvon-calc)" Depends | grep -q 'libqt6widgets6' || { echo "karvon-calc lacks the Qt libraries"; exit 1; }

for package in karvon-calc karvon-calc-cli; do
    dpkg-deb -x "$(deb "$package")" "$scratch/root"
done
root="$scratch/root"

step "the command line links nothing from Qt; both programs stripped, .comment too"
if readelf -d "$root/usr/bin/karvon-calc-cli" | grep -i -E 'NEEDED.*(qt|icu)'; then
    echo "karvon-calc-cli links Qt"; exit 1
fi
for program in karvon-calc karvon-calc-cli; do
    file "$root/usr/bin/$program" | grep -q ', stripped' || { echo "$program is not stripped"; exit 1; }
    ! readelf -S -W "$root/usr/bin/$program" | grep -q ' \.comment ' || { echo "$program keeps .comment"; exit 1; }
done
du -h "$root/usr/bin/"* "$OUT"/*.deb

step "desktop-file-validate, appstreamcli validate; the metainfo's releases are debian/changelog's"
desktop-file-validate "$root/usr/share/applications/"*.desktop
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/"*.metainfo.xml
dpkg-parsechangelog -l debian/changelog --all -S Version | sed 's/^/version="/; s/$/"/' >"$scratch/changelog-versions"
grep -o 'release version="[^"]*"' "$root/usr/share/metainfo/"*.metainfo.xml | sed 's/^release //' |
    diff -u "$scratch/changelog-versions" -

step "lintian --pedantic -I: no tag, and each override says why"
# Debian 13's lintian no longer checks the misspelling that Debian 12's finds,
# and calls its override mismatched (the one unused override of its summary);
# on Debian 12 an override it does not use still fails.
lintian --pedantic -I --fail-on error,warning,info,pedantic "$OUT"/karvon-calc_"${version}"_"${arch}".changes |
    grep -v -e '^W: karvon-calc: mismatched-override spelling-error-in-binary allready already \[usr/bin/karvon-calc\] ' \
        -e '^N: [0-9]* hints* overridden.*; 1 unused override$' | tee "$scratch/lintian"
[ ! -s "$scratch/lintian" ] || { echo "lintian has tags to fix or to override with a reason"; exit 1; }
for overrides in debian/*.lintian-overrides; do
    awk '/^#/ { reason = 1; next } NF && !reason { print FILENAME ": no comment above: " $0; bad = 1 } { reason = 0 }
         END { exit bad }' "$overrides"
done

step "manual pages: no warnings, and the command line's against the program"
for page in "$root/usr/share/man/man1/"*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done
sh tests/packaging/manual_test.sh "$root/usr/share/man/man1/karvon-calc-cli.1.gz" "$root/usr/bin/karvon-calc-cli"

step "completions"
bash tests/packaging/completion_test.sh "$root/usr/share/bash-completion/completions/karvon-calc-cli" \
    "$root/usr/bin/karvon-calc-cli"
zsh -n "$root/usr/share/zsh/vendor-completions/_karvon-calc-cli"

step "the programs run from the fresh root"
sh tests/packaging/program_options_test.sh "$root/usr/bin/karvon-calc" "$root/usr/bin/karvon-calc-cli" "$version"
# The window starts and stays up, quietly, offscreen; on an X display it shows its
# main window (not an error box), through the platform plugin the package depends
# on, with the X11 class its desktop entry names (so that the desktop matches them).
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
status=0
(cd "$scratch" && QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/karvon-calc") 2>"$scratch/window-errors" || status=$?
[ "$status" -eq 124 ] || { echo "offscreen window ended with $status"; cat "$scratch/window-errors"; exit 1; }
[ ! -s "$scratch/window-errors" ] || { echo "offscreen window wrote:"; cat "$scratch/window-errors"; exit 1; }
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/"*.desktop)
[ -n "$wm_class" ] || { echo "the desktop entry has no StartupWMClass"; exit 1; }
title=$(./scripts/window_title.sh)
(cd "$scratch" && xvfb-run -a sh -c '
    QT_QPA_PLATFORM=xcb "$0" & pid=$!
    found=1
    for _ in $(seq 100); do
        window=$(xdotool search --name "^$2\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && { found=0; break; }
        sleep 0.1
    done
    [ "$found" -eq 0 ] && xprop -id "$window" WM_CLASS >"$1"
    kill "$pid"
    exit "$found"' "$root/usr/bin/karvon-calc" "$scratch/wm-class" "$title") || { echo "the main window did not appear on X"; exit 1; }
grep -q "\"$wm_class\"\$" "$scratch/wm-class" || { echo "WM_CLASS is not the entry's $wm_class: $(cat "$scratch/wm-class")"; exit 1; }
# The manual's typical run, byte for byte.
sed -n '/^\$ karvon-calc-cli settings --family karvon --osc 16 --bus 40$/,/^\$ /p' docs/cli.md | sed '1d;$d' >"$scratch/readme-settings"
[ -s "$scratch/readme-settings" ] || { echo "docs/cli.md has no settings block"; exit 1; }
"$root/usr/bin/karvon-calc-cli" settings --family karvon --osc 16 --bus 40 >"$scratch/settings"
diff -u "$scratch/readme-settings" "$scratch/settings"

step "the example firmware, with Make and with CMake on the package's KarvonCalc"
sh tests/packaging/firmware_example_test.sh "$root/usr"

step "apt-get install of the command line alone, then the window; removal leaves nothing"
if [ "$(id -u)" -ne 0 ] || dpkg-query -W -f='${Status}' karvon-calc karvon-calc-cli 2>/dev/null | grep -q installed; then
    echo "skipped: needs root and no karvon-calc installed already"
else
    # Every path the packages hold, and of those the ones this system lacks before the install.
    for package in karvon-calc karvon-calc-cli; do dpkg-deb -c "$(deb "$package")"; done |
        awk '{ print substr($6, 2) }' | sed 's|/$||' | grep -v '^$' | sort -u >"$scratch/paths"
    while read -r path; do [ -e "$path" ] || echo "$path"; done <"$scratch/paths" >"$scratch/new-paths"
    installed_here=yes
    # The README's command for a build machine: no Qt comes with it.
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "./$(deb karvon-calc-cli)" >/dev/null
    (cd "$scratch" && /usr/bin/karvon-calc-cli settings --family karvon --osc 16 --bus 40) | diff -u "$scratch/readme-settings" -
    man -w karvon-calc-cli | grep -q '^/usr/share/man/man1/karvon-calc-cli.1.gz$'
    LC_ALL=C.UTF-8 MANWIDTH=80 man karvon-calc-cli | grep -q 'EXIT STATUS'
    # As bash-completion loads it on the first <TAB> after the command's name.
    bash -c '. /usr/share/bash-completion/bash_completion && __load_completion karvon-calc-cli &&
             complete -p karvon-calc-cli' | grep -q _karvon_calc_cli || { echo "bash does not find the completion"; exit 1; }
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "./$(deb karvon-calc)" >/dev/null
    [ -x /usr/bin/karvon-calc ] || { echo "karvon-calc is not installed"; exit 1; }
    DEBIAN_FRONTEND=noninteractive apt-get purge -y karvon-calc karvon-calc-cli >/dev/null
    while read -r path; do [ ! -e "$path" ] || echo "left behind: $path"; done <"$scratch/new-paths" >"$scratch/left"
    [ ! -s "$scratch/left" ] || { cat "$scratch/left"; exit 1; }
    installed_here=""
    for package in karvon-calc karvon-calc-cli; do
        if dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q -v 'not-installed'; then
            echo "dpkg still knows $package"; exit 1
        fi
        ! ls /var/lib/dpkg/info/"$package".* 2>/dev/null || { echo "dpkg keeps files of $package"; exit 1; }
    done
fi

step "the packaging step again gives the same bytes"
# From the compiled tree: the icons, manual pages, completions and programs made
# again by the build's own tools and linker, then installed, stripped, compressed
# and archived again, later, under another umask. This catches what varies
# between runs after the compiler: file times not clamped to the changelog's
# date, time stamps in gzip and ar headers, modes from the umask, the order of
# files and generated files that differ run to run. It does not compile again:
# that two compilers' runs of one source agree, and that the build's folder does
# not leak into the bytes, is what two whole builds in two folders show (see
# docs/packaging.md).
(cd "$OUT" && sha256sum ./*.deb) >"$scratch/first"
(
    cd "$OUT/source"
    # debhelper keeps the -dbgsym packages' staging folders, control files
    # included, which a clean build does not have: dpkg-gencontrol would count
    # those files into Installed-Size.
    rm -rf debian/.debhelper/*/dbgsym-root
    rm -rf build-deb/packaging/icons build-deb/packaging/karvon-calc-cli.1 build-deb/packaging/karvon-calc-cli.bash \
        build-deb/packaging/_karvon-calc-cli \
        build-deb/ui/karvon-calc build-deb/cli/karvon-calc-cli
    umask 002
    ninja -C build-deb >/dev/null
    # -nc: on the compiled tree, without cleaning it.
    DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=2}" dpkg-buildpackage -b -nc -us -uc >/dev/null
)
(cd "$OUT" && sha256sum -c "$scratch/first")
echo "package checks: all pass"
