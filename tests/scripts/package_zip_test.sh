#!/usr/bin/env bash
# scripts/package-zip on a stand-in build: the same zip, byte for byte, whatever the file times,
# umask, time zone and folders of the run; members in order under one top folder, with the given
# time; README.txt and LICENSE.txt with Windows line endings; the programs and the shell
# manifest unaltered; nothing
# written for an incomplete build.
#   package_zip_test.sh SCRIPTS-DIR
scripts=$1
. "$(dirname "$0")/check.sh"

version=1.2.3-4-g0123456789ab
top=tarnwell-$version
zip_name=$top-windows-i686.zip
export SOURCE_DATE_EPOCH=1700000000  # even: a zip keeps times to two seconds
epoch=$SOURCE_DATE_EPOCH
build=$work/build
mkdir -p "$build/version"
fake_image() {  # fake_image FILE MACHINE SIZE: MZ, the PE header at 0x40 with its Machine field
    { printf 'MZ'; head -c 58 /dev/zero; printf '\x40\0\0\0PE\0\0'; printf "$2"; head -c "$3" /dev/urandom; } >"$1"
}
fake_image "$build/tarnwell.exe" '\x4c\x01' 3000
fake_image "$build/tarnwell-tour.exe" '\x4c\x01' 5000
echo "$version" >"$build/version/version.txt"

make_zip() {  # make_zip OUT UMASK TZ: the zip's path, or nothing when it failed
    mkdir -p "$work/tmp-$1" "$(dirname "$work/$1.err")"
    (umask "$2" && TZ=$3 TMPDIR=$work/tmp-$1 \
        "$scripts/package-zip" "$build" i686 "$work/$1") 2>"$work/$1.err"
}
first=$(make_zip out1 022 UTC)
touch -d @1234567890 "$build/tarnwell.exe" "$build/version/version.txt"
second=$(make_zip "other place/out2" 077 Pacific/Kiritimati)
[ "$first" = "$work/out1/$zip_name" ] || fail "first zip: '$first' ($(cat "$work/out1.err"))"
[ -f "$second" ] || fail "second zip: '$second' ($(cat "$work/other place/out2.err"))"
cmp -s "$first" "$second" || fail "two runs gave different zips"

members=$(zipinfo -1 "$first")
[ "$members" = "$(LC_ALL=C sort <<<"$members")" ] || fail "members out of order: $members"
grep -v "^$top/" <<<"$members" && fail "members outside $top/"
for member in tarnwell.exe tarnwell-tour.exe README.txt LICENSE.txt windowsshell.manifest records/; do
    grep -qx "$top/$member" <<<"$members" || fail "no $member"
done
grep -q "^$top/records/[^/]*/record.json$" <<<"$members" || fail "no record.json under records/"
grep -q "^$top/records/[^/]*/pictures/[0-9a-f]*\.png$" <<<"$members" || fail "no pictures under records/"
# Extra fields would carry the packager's user and group ids.
zipinfo -v "$first" | grep 'length of extra field' | grep -qv ' 0 bytes' && fail "members with extra fields"
times=$(zipinfo -T "$first" | awk '$NF ~ /^tarnwell-/ { print $(NF - 1) }' | sort -u)
[ "$times" = "$(TZ=UTC date -d "@$epoch" +%Y%m%d.%H%M%S)" ] || fail "member times: $times"

for exe in tarnwell.exe tarnwell-tour.exe; do
    unzip -p "$first" "$top/$exe" | cmp -s - "$build/$exe" || fail "$exe altered"
done
# The one copy, byte for byte (package_unpacked finds it in a prefix's Windows folder too).
unzip -p "$first" "$top/windowsshell.manifest" | cmp -s - "$scripts/../docs/release/windowsshell.manifest" ||
    fail "windowsshell.manifest is not the one prepare-prefix writes"
for text in README.txt LICENSE.txt; do
    unzip -p "$first" "$top/$text" >"$work/$text"
    [ -s "$work/$text" ] || fail "$text empty"
    grep -qv $'\r$' "$work/$text" && fail "$text has a line without CR LF"
done
grep -q "$version" "$work/README.txt" || fail "README.txt does not name the version"
grep -q '@[A-Z]*@' "$work/README.txt" && fail "README.txt keeps a placeholder"
grep -q '^MIT License' "$work/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"

# Programs for another machine, an incomplete build, or no such architecture: an error, and no zip.
[ -z "$("$scripts/package-zip" "$build" x86_64 "$work/out5" 2>/dev/null)" ] && [ ! -e "$work/out5" ] ||
    fail "i686 programs were packaged as x86_64"
rm "$build/tarnwell-tour.exe"
make_zip out3 022 UTC >/dev/null && fail "a build without tarnwell-tour.exe was packaged"
[ -e "$work/out3" ] && [ -n "$(ls -A "$work/out3")" ] && fail "an incomplete build left files"
status=0
"$scripts/package-zip" "$build" arm "$work/out4" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown architecture gave $status"

finish "package-zip: the same bytes from any run, members and texts as a Windows user gets them"
