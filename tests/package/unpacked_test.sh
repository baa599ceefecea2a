#!/usr/bin/env bash
# This build's release zip (scripts/package-zip), unzipped under C:\users\Zoë Müller\Downloads\
# "Łódź tarnwell 1.0" of the prefix and run from there by tarnwell_unpacked_test under Wine;
# first, the zip's name and the tour's /? name the build's version. "Ł" is in no Western code
# page, so that a file name taken through an ANSI call would not survive.
#   unpacked_test.sh SCRIPTS-DIR BUILD-DIR ARCH CHECKER-EXE     (run by scripts/with-display)
set -euo pipefail
scripts=$1 build=$2 arch=$3 checker=$4
: "${WINEPREFIX:?run through scripts/with-display}"
# Wine names Unix files in the locale's character set: letters outside ASCII need UTF-8.
export LC_ALL=C.UTF-8

zip=$("$scripts/package-zip" "$build" "$arch" "$build/package-test")
version=$(cat "$build/version/version.txt")
[ "$(basename "$zip")" = "tarnwell-$version-windows-$arch.zip" ] || { echo "FAIL: the zip is named $zip" >&2; exit 1; }
user="$WINEPREFIX/drive_c/users/Zoë Müller"
downloads="$user/Downloads/Łódź tarnwell 1.0"
rm -rf "$user"
mkdir -p "$downloads"
unzip -q "$zip" -d "$downloads"
folder="$downloads/tarnwell-$version"
[ -d "$folder" ] || { echo "FAIL: the zip does not unpack into tarnwell-$version" >&2; exit 1; }

# The shell manifest it carries is the one this prefix's Windows folder got from prepare-prefix.
cmp -s "$folder/windowsshell.manifest" "$WINEPREFIX/drive_c/windows/windowsshell.manifest" ||
    { echo "FAIL: the zip's windowsshell.manifest is not the prefix's" >&2; exit 1; }

help=$(wine "$folder/tarnwell-tour.exe" /? | tr -d '\r' | head -n1)
[ "$help" = "tarnwell-tour $version" ] || { echo "FAIL: /? begins with '$help'" >&2; exit 1; }

cd "$folder"
wine "$checker" "--folder=$(winepath -w "$folder")"
