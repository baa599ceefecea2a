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
# finish MESSAGE: exits 1 after any failure, else prints MESSAGE.
finish() {
    [ "$failures" -eq 0 ] || exit 1
    echo "$1"
}
