#!/usr/bin/env bash
# cmake/version.cmake on a small repository: the base version alone on its release tag, the
# commits since the tag (or since the first commit) and the commit's hash elsewhere, "-dirty"
# for changed tracked files only, and no git at all; its files rewritten only when they change.
#   version_test.sh VERSION-CMAKE
script=$1
. "$(dirname "$0")/check.sh"

repo=$work/repo
out=$work/out
git init -q "$repo"
g() { git -C "$repo" -c user.name=t -c user.email=t@t -c commit.gpgsign=false -c tag.gpgsign=false "$@"; }
commit() { echo "$1" >"$repo/file"; g add file; g commit -q -m "$1"; }
version_of() {  # version_of DIR BASE: what the script writes for DIR
    cmake -DSOURCE_DIR="$1" -DBASE_VERSION="$2" -DOUTPUT_DIR="$out" -P "$script" >/dev/null ||
        { echo "(script failed)"; return; }
    cat "$out/version.txt"
}
expect() {  # expect WHAT EXPECTED
    local got
    got=$(version_of "$repo" 1.2.3)
    [ "$got" = "$2" ] || fail "$1: expected $2, got $got"
}
head12() { g rev-parse HEAD | cut -c1-12; }

commit one
commit two
expect "no release tag yet" "1.2.3-2-g$(head12)"
g tag v9.9.9
expect "another version's tag" "1.2.3-2-g$(head12)"
g tag v1.2.3
expect "the release commit" "1.2.3"
grep -qx '#define TARNWELL_VERSION "1.2.3"' "$out/tarnwell_version.h" || fail "header: $(cat "$out/tarnwell_version.h")"
commit three
expect "after the release" "1.2.3-1-g$(head12)"
echo untracked >"$repo/new"
expect "an untracked file" "1.2.3-1-g$(head12)"
echo changed >"$repo/file"
expect "a changed tracked file" "1.2.3-1-g$(head12)-dirty"
g checkout -q file
expect "the change undone" "1.2.3-1-g$(head12)"

# Unchanged, the files keep their times: nothing that includes them is rebuilt.
touch -d @1000000000 "$out/tarnwell_version.h" "$out/version.txt"
version_of "$repo" 1.2.3 >/dev/null
[ "$(stat -c %Y "$out/tarnwell_version.h" "$out/version.txt" | sort -u)" = 1000000000 ] ||
    fail "the files were rewritten though the version stayed"

mkdir "$work/plain"
[ "$(version_of "$work/plain" 1.2.3)" = "1.2.3-unknown" ] || fail "no git: $(version_of "$work/plain" 1.2.3)"

finish "version: release, later and changed commits and no git told apart"
