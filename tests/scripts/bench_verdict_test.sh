#!/usr/bin/env bash
# scripts/bench-verdict on tables in scripts/bench's own forms: exit 0 only when every target
# printed is met or within noise, 1 for a missed target of any section, a bench that did not run,
# a paint that did not draw, or a table with no target at all.
#   bench_verdict_test.sh SCRIPTS-DIR
scripts=$1
. "$(dirname "$0")/check.sh"

all_met='Tarnwell benchmarks: 2026-12-25 10:57 UTC, wine-8.0
1. Start-up [i686]: CreateProcess to first complete paint (100 alternated runs each)
  floor / bare window                          1.066  95% CI 1.047 .. 1.102  the platform'"'"'s share
  tarnwell.exe / floor                         1.001  95% CI 0.973 .. 1.054  target <= 1.02: met
2. Painting [i686]: 952 x 722 client area, 2000 paints each after warm-up (median of 20 batches)
  ratio                                            1.242  95% CI 1.201 .. 1.268  (target <= 1.3: met)
    paint check (stripe and backdrop pixels)   as expected
  allocated per paint (operator new)               0.000 allocations, 0.000 bytes  (target 0: met)
  GDI objects per paint                            0.000  (target 0: met; handle-table probe over 50 paints)
3. Footprint: image size, both built as users get them
  image size i686                              tarnwell.exe   48128 B   floor   24576 B   ratio 1.96 (target <= 2: met)
  GDI objects after start-up                   not measurable here (GetGuiResources answers 0 under Wine)'

# name | sed expression turning the all-met table into the case | expected exit
cases='all met||0
start-up missed|s/target <= 1.02: met/target <= 1.02: MISSED/|1
painting missed|s/(target <= 1.3: met)/(target <= 1.3: MISSED)/|1
start-up within noise|s/target <= 1.02: met/target <= 1.02: within noise/|0
painting within noise|s/(target <= 1.3: met)/(target <= 1.3: within noise)/|0
within noise beside a miss|s/target <= 1.02: met/target <= 1.02: within noise/;s/ratio 1.96 (target <= 2: met)/ratio 2.35 (target <= 2: MISSED)/|1
GDI objects kept|s/0.000  (target 0: met; handle-table probe over 50 paints)/objects kept  (target 0: MISSED; handle-table probe)/|1
image size missed|s/ratio 1.96 (target <= 2: met)/ratio 2.35 (target <= 2: MISSED)/|1
start-up bench did not run|/^  floor \//,/target <= 1.02/c\  start-up bench failed: timeout|1
paint drew nothing|s/as expected/WRONG PIXELS/|1
no target at all|/target/d|1'

while IFS='|' read -r name expression expected; do
    sed "$expression" <<<"$all_met" >"$work/table.txt"
    status=0
    "$scripts/bench-verdict" "$work/table.txt" >"$work/out.txt" || status=$?
    [ "$status" -eq "$expected" ] || fail "$name: exit $status, expected $expected ($(cat "$work/out.txt"))"
    # A row within noise is named as such, never among the rows short of their target.
    case $name in
    *"within noise"*)
        grep -q "within noise" "$work/out.txt" || fail "$name: the row within noise is not named ($(cat "$work/out.txt"))" ;;
    esac
done <<<"$cases"

finish "bench-verdict: 0 only when every printed target is met or within noise"
