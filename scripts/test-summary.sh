# Sourced by scripts/test: the summary of a run, from what each preset's run left in the work
# folder (PRESET.status, PRESET.log, PRESET.build-seconds, PRESET.test-seconds) and in its
# build folder's ctest logs.

# entry_output LOG NAME: the whole output of one entry, from ctest's log of the last run.
entry_output() {
    awk -v name="$2" '
        { line = $0; header = sub(/^[0-9]+\/[0-9]+ Test: /, "", line) }
        header && line == name { inside = 1 }
        inside { print }
        inside && index($0, "\"" name "\" end time") == 1 { inside = 0 }
    ' "$1"
}

# outcome_line WORK PRESET OUTCOME: what a preset's run came to, with its times and ctest's
# count as far as it got (a run stopped early has none).
outcome_line() {
    local work=$1 preset=$2 line="[$2] $3" count
    [ -f "$work/$preset.build-seconds" ] && line+=": built in $(cat "$work/$preset.build-seconds") s"
    [ -f "$work/$preset.test-seconds" ] && line+=", tested in $(cat "$work/$preset.test-seconds") s"
    if [ -f "$work/$preset.log" ]; then
        count=$(grep -E 'tests passed|No tests were found' "$work/$preset.log" | tail -n1 || true)
        line+="; ${count:-no count from ctest}"
    fi
    echo "$line"
}

# print_outcomes WORK ROOT PRESET...: a line per preset, then the whole output of each entry that
# failed; sets summary_status to 0 when every preset passed, else 1.
print_outcomes() {
    local work=$1 root=$2 preset outcome failed_log entry name
    shift 2
    summary_status=0
    for preset in "$@"; do
        outcome=$(cat "$work/$preset.status")
        outcome_line "$work" "$preset" "$outcome"
        [ "$outcome" = passed ] && continue
        summary_status=1
        [ "$outcome" = FAILED ] || continue
        failed_log="$root/build/$preset/Testing/Temporary/LastTestsFailed.log"
        if [ ! -f "$failed_log" ]; then
            tail -n 20 "$work/$preset.log" | sed "s/^/[$preset] /"
            continue
        fi
        while IFS= read -r entry; do
            name=${entry#*:}
            echo "---- [$preset] $name failed; its output:"
            entry_output "$root/build/$preset/Testing/Temporary/LastTest.log" "$name"
        done <"$failed_log"
    done
}
