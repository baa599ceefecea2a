# Sourced by the scripts' checks: a work folder, the background jobs a check starts (each in a
# process group of its own, ended with its children when the check ends), and failures, counted
# by fail and reported by finish.
set -euo pipefail
set -m
work=$(mktemp -d)
started_jobs=()
# A check that uses scripts/lib.sh sources it first: its displays and servers are ended here too.
trap 'for pid in "${started_jobs[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
      ! declare -F stop_helpers >/dev/null || stop_helpers
      rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# own_prefix SCRIPTS-DIR: prints the full path of $work/prefix, made a prefix of the check's own
# (a copy of the template, which no other server uses).
own_prefix() {
    "$1/prepare-prefix" "$work/prefix" >/dev/null || return
    (cd "$work/prefix" && pwd)
}
# finish MESSAGE: exits 1 after any failure, else prints MESSAGE.
finish() {
    [ "$failures" -eq 0 ] || exit 1
    echo "$1"
}
