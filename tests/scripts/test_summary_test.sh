#!/usr/bin/env bash
# scripts/test's summary (scripts/test-summary.sh) under the options scripts/test runs with: a
# line for every preset, whatever its run left behind (a log without ctest's count among them),
# and the whole output of each entry that failed.
#   test_summary_test.sh SCRIPTS-DIR
. "$(dirname "$0")/check.sh"

root=$work/root
temporary=$root/build/failing/Testing/Temporary
mkdir -p "$temporary"
echo passed >"$work/passing.status"
echo 40 >"$work/passing.build-seconds"
echo 30 >"$work/passing.test-seconds"
printf '1/2 Test #1: a ... Passed\n100%% tests passed, 0 tests failed out of 2\n' >"$work/passing.log"
# Stopped before ctest's count: the log ends in the middle of the run.
echo FAILED >"$work/stopped.status"
echo 41 >"$work/stopped.build-seconds"
printf '1/9 Test #1: a ... Passed\n' >"$work/stopped.log"
echo FAILED >"$work/failing.status"
echo 42 >"$work/failing.build-seconds"
echo 31 >"$work/failing.test-seconds"
printf '50%% tests passed, 1 tests failed out of 2\n' >"$work/failing.log"
echo '2:tour_run' >"$temporary/LastTestsFailed.log"
printf '%s\n' '1/2 Test: other' 'other output' '"other" end time: x' '2/2 Test: tour_run' 'what tour_run printed' \
    '"tour_run" end time: y' >"$temporary/LastTest.log"
echo "build failed" >"$work/broken.status"

# In a shell of its own, so that -e holds inside as it does in scripts/test.
status=0
bash -euo pipefail -c '. "$1"; print_outcomes "$2" "$3" passing stopped failing broken; echo "status $summary_status"' \
    _ "$1/test-summary.sh" "$work" "$root" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the summary stopped with $status: $(cat "$work/out")"
expected='[passing] passed: built in 40 s, tested in 30 s; 100% tests passed, 0 tests failed out of 2
[stopped] FAILED: built in 41 s; no count from ctest
[stopped] 1/9 Test #1: a ... Passed
[failing] FAILED: built in 42 s, tested in 31 s; 50% tests passed, 1 tests failed out of 2
---- [failing] tour_run failed; its output:
2/2 Test: tour_run
what tour_run printed
"tour_run" end time: y
[broken] build failed
status 1'
[ "$(cat "$work/out")" = "$expected" ] || fail "the summary reads
$(cat "$work/out")
instead of
$expected"

bash -euo pipefail -c '. "$1"; print_outcomes "$2" "$3" passing; echo "status $summary_status"' \
    _ "$1/test-summary.sh" "$work" "$root" >"$work/out" 2>&1 || true
[ "$(tail -n1 "$work/out")" = "status 0" ] || fail "a passing run's summary: $(cat "$work/out")"

finish "test_summary: every preset summed up"
