#!/bin/sh
# Runs the tour against the list-view double twice at once, each in a prefix and on a display of
# its own, so that the two take one test entry's place in the run; fails if either fails.
#   double_tours.sh ROOT TOUR_DOUBLE_EXE TARNWELL_EXE BUILD_DIR
root=$1 exe=$2 program=$3 build=$4
for run in a b; do
    "$root/scripts/with-display" "$build/wineprefix-tour-double-$run" "$root/scripts/wine-exec" "$exe" "$program" \
        "$build/tour-double-$run" > "$build/tour-double-$run.log" 2>&1 &
    eval "pid_$run=\$!"
done
status=0
for run in a b; do
    eval "wait \$pid_$run" || { status=1; echo "tour against the double, run $run, failed:"; cat "$build/tour-double-$run.log"; }
done
exit $status
