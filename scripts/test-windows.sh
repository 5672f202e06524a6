#!/bin/sh
# The window for Windows. Builds it with MinGW-w64 (its pictures drawn by the
# native build's karvon-win-art), checks that both programs import only
# Windows' own DLLs, runs the window's tests under wine on a virtual X display
# of its own (one process at 96 dpi, one at 192), packages the zip and the
# .msi, runs the zip's programs from another folder, and installs the .msi,
# starts the installed window (--version, and from its Start-menu entry) and
# removes it, which must leave nothing behind.
# Usage: scripts/test-windows.sh [--screenshots]
#   --screenshots  also writes docs/windows.png and docs/windows-scale2.png
# Build directory: build-mingw, shared with scripts/test-cross.sh.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine64 icoutils unzip
screenshots=false
[ "${1:-}" = --screenshots ] && screenshots=true

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

ROOT=$PWD
OUT=$ROOT/build-mingw/windows-checks
# The mingw preset takes its pictures' tool from the default build.
[ -f build/build.ninja ] || cmake --preset default
cmake --build --preset default --target karvon-win-art
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target karvon-calc karvon-calc-cli win_window_tests
rm -rf "$OUT"
mkdir -p "$OUT"

echo "== only Windows' own DLLs"
for exe in build-mingw/win/karvon-calc.exe build-mingw/cli/karvon-calc-cli.exe; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z'); do
        case $dll in
        kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | shell32.dll | msvcrt.dll | advapi32.dll) ;;
        *) fail "$exe imports $dll, which Windows does not bring" ;;
        esac
    done
done

echo "== packages"
./scripts/package-windows.sh build-mingw >"$OUT/packages"
zip=$(sed -n 1p "$OUT/packages")
msi=$(sed -n 2p "$OUT/packages")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-mingw/CMakeCache.txt)
unzip -Z1 "$zip" | sort >"$OUT/zip-files"
printf '%s\n' "karvon-calc-$version-win64/" "karvon-calc-$version-win64/LICENSE.txt" \
    "karvon-calc-$version-win64/README.md" "karvon-calc-$version-win64/karvon-calc-cli.exe" \
    "karvon-calc-$version-win64/karvon-calc.exe" | sort >"$OUT/zip-expected"
cmp -s "$OUT/zip-files" "$OUT/zip-expected" || { diff "$OUT/zip-expected" "$OUT/zip-files" >&2; fail "the zip's files"; }

# One virtual display and one wine prefix for everything below.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
xvfb=$!
WINE=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver
export DISPLAY=":$display" WINEPREFIX="$ROOT/build-mingw/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's server lingers a few seconds after its last program; nothing outlives the script.
trap '$WINESERVER -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
sleep 1
dpi() { $WINE reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null; }
# Wine draws the windows' frames itself (no window manager here), and uses its
# own Tahoma, the face the windows are designed in.
$WINE reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
dpi 96

echo "== the window's tests under wine"
(cd "$OUT" && KARVON_SCREENSHOT="$OUT/windows.bmp" timeout 600 $WINE "$ROOT/build-mingw/tests/win/win_window_tests.exe") ||
    fail "the window's tests at 96 dpi"
# At twice the density: the layout again, and the screenshot.
dpi 192
(cd "$OUT" && KARVON_SCREENSHOT="$OUT/windows-scale2.bmp" timeout 300 $WINE "$ROOT/build-mingw/tests/win/win_window_tests.exe" \
    --gtest_filter='WindowTest.StartsAsDesigned:WindowTest.ControlsStandAtTheirDesignedPlaces:*Screenshot*') ||
    fail "the window's tests at 192 dpi"
dpi 96
for shot in windows windows-scale2; do
    convert "$OUT/$shot.bmp" "$OUT/$shot.png"
    if $screenshots; then cp "$OUT/$shot.png" docs/; fi
done

echo "== the zip from another folder"
mkdir -p "$OUT/unzipped" "$OUT/elsewhere"
unzip -q "$zip" -d "$OUT/unzipped"
unzipped="$OUT/unzipped/karvon-calc-$version-win64"
# Into a file, and into a character device as a console-less start gives it: never a box that waits.
(cd "$OUT/elsewhere" && timeout 60 $WINE "$unzipped/karvon-calc.exe" --version) >"$OUT/zip-version" ||
    fail "the zip's window --version"
(cd "$OUT/elsewhere" && timeout 60 $WINE "$unzipped/karvon-calc.exe" --help) >/dev/null || fail "--help into a device"
grep -qx "karvon-calc $version" "$OUT/zip-version" || fail "the zip's window says '$(cat "$OUT/zip-version")'"
(cd "$OUT/elsewhere" && $WINE "$unzipped/karvon-calc-cli.exe" buses --family karvon --osc 16) >"$OUT/zip-buses" ||
    fail "the zip's command line"
[ "$(wc -l <"$OUT/zip-buses")" -gt 3000 ] || fail "the zip's command line lists $(wc -l <"$OUT/zip-buses") lines"

echo "== the installer under wine"
# An older version to upgrade from, with the same files.
KARVON_MSI_VERSION=0.1 ./scripts/package-windows.sh build-mingw >"$OUT/older-packages"
cp "$(sed -n 2p "$OUT/older-packages")" "$OUT/older.msi"
./scripts/package-windows.sh build-mingw >/dev/null
installed="$WINEPREFIX/drive_c/Program Files/Karvon Calc"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
entries() { $WINE reg query "$uninstall" /s | tr -d '\r' | grep -c 'DisplayName *REG_SZ *Karvon_vOVU_Calc$' || true; }
# Wine puts a per-machine shortcut into the user's Start menu; Windows into the common one.
shortcuts() { find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Karvon_vOVU_Calc.lnk' | wc -l; }
$WINE msiexec /i "$OUT/older.msi" /qn || fail "msiexec /i of the older version"
$WINE msiexec /i "$msi" /qn || fail "msiexec /i"
[ -f "$installed/karvon-calc.exe" ] && [ -f "$installed/karvon-calc-cli.exe" ] || fail "nothing in $installed"
[ "$(shortcuts)" = 1 ] || fail "$(shortcuts) Start-menu entries"
[ "$(entries)" = 1 ] || fail "$(entries) uninstall entries after the upgrade"
$WINE reg query "$uninstall" /s | tr -d '\r' | grep -q "DisplayVersion *REG_SZ *$version$" ||
    fail "the uninstall entry is not of version $version"
(cd "$OUT/elsewhere" && timeout 60 $WINE 'C:\Program Files\Karvon Calc\karvon-calc.exe' --version) \
    >"$OUT/installed-version" || fail "the installed window's --version"
grep -qx "karvon-calc $version" "$OUT/installed-version" ||
    fail "the installed window says '$(cat "$OUT/installed-version")'"
# The Start-menu entry opens the window; closed as the user closes it, it ends.
caption=$(sed -n 's/.*MainFormCaption = "\(.*\)";/\1/p' layout/form_layout.h)
timeout 120 $WINE start /wait /unix "$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Karvon_vOVU_Calc.lnk')" &
started=$!
timeout 60 xdotool search --sync --onlyvisible --name "^$caption\$" >/dev/null ||
    fail "the Start-menu entry opens no window titled '$caption'"
$WINE taskkill /im karvon-calc.exe >/dev/null 2>&1 || fail "the window started from the Start menu cannot be closed"
wait $started || fail "the window started from the Start menu did not end well"
$WINE msiexec /x "$msi" /qn || fail "msiexec /x"
[ ! -e "$installed" ] || fail "$installed is left after uninstalling"
[ "$(shortcuts)" = 0 ] || fail "the Start-menu entry is left after uninstalling"
[ "$(entries)" = 0 ] || fail "the uninstall entry is left"
if $WINE reg query 'HKLM\Software\Karvon Calc' >/dev/null 2>&1; then fail "HKLM\\Software\\Karvon Calc is left"; fi
echo "Windows: all checks passed"
