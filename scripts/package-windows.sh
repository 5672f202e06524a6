#!/bin/sh
# Builds the Windows downloads from a MinGW build directory that holds
# karvon-calc.exe and karvon-calc-cli.exe (scripts/test-windows.sh makes it):
#   karvon-calc-<version>-win64.zip  the window, the command line, README, LICENSE;
#   karvon-calc-<version>-win64.msi  the same installed per machine (wixl).
# Usage: scripts/package-windows.sh [BUILD-DIR]   (default build-mingw)
# KARVON_MSI_VERSION, when set, is the version the .msi installs as (the
# Windows checks build an older one to upgrade from).
# Writes into BUILD-DIR/windows-packages and prints the two files' paths.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh wixl zip binutils-mingw-w64-x86-64

build=$(realpath "${1:-build-mingw}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
title=$(sed -n 's/.*ApplicationTitle = "\([^"]*\)".*/\1/p' session/app_title.h)
[ -n "$version" ] && [ -n "$title" ] || { echo "FAIL: no version in $build or no title in session/app_title.h" >&2; exit 1; }
name="karvon-calc-$version-win64"
out="$build/windows-packages"
stage="$out/$name"
rm -rf "$out"
mkdir -p "$stage"

# Shipped without their debugging symbols; Windows' text files end lines in CR LF.
x86_64-w64-mingw32-strip -o "$stage/karvon-calc.exe" "$build/win/karvon-calc.exe"
x86_64-w64-mingw32-strip -o "$stage/karvon-calc-cli.exe" "$build/cli/karvon-calc-cli.exe"
sed 's/$/\r/' README.md >"$stage/README.md"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
# The release date as every file's time: the same sources give the same zip.
release=$(sed -n 's/^set(KARVON_RELEASE_DATE \(.*\))$/\1/p' CMakeLists.txt)
touch -d "$release 12:00 UTC" "$stage" "$stage"/*
(cd "$out" && zip -q -X -r "$name.zip" "$name")

# wixl takes the files by paths relative to the .wxs file.
mkdir "$out/msi"
cp "$stage"/* "$build/win/art/karvon-calc.ico" win/installer/karvon-calc.wxs "$out/msi/"
(cd "$out/msi" && wixl --arch x64 -D Version="${KARVON_MSI_VERSION:-$version}" -D Title="$title" -D SourceDir=. \
    -D IconFile=karvon-calc.ico -o "../$name.msi" karvon-calc.wxs)
echo "$out/$name.zip"
echo "$out/$name.msi"
