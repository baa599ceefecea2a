#!/usr/bin/env bash
# A Wine session's CPU (scripts/lib.sh): allowed_cpus names exactly the CPUs the shell may run
# on, whatever form the kernel's list takes; a display started with WINE_SESSION_CPU set runs
# on that CPU alone and is recorded under its own PID (so that ending the run ends it), and one
# started without it keeps every CPU.
#   session_cpu_test.sh SCRIPTS-DIR
. "$1/lib.sh"
. "$(dirname "$0")/check.sh"

mapfile -t all < <(allowed_cpus)
[ "${#all[@]}" -eq "$(nproc)" ] || fail "allowed_cpus named ${#all[@]} CPUs where nproc answers $(nproc)"
first=${all[0]}
last=${all[${#all[@]} - 1]}
# A list of a single CPU, and (on a machine with three or more) one with a gap and a range.
sets=("$first")
expected_lists=("$first")
if [ "${#all[@]}" -ge 3 ]; then
    sets+=("$first,${all[2]}-$last")
    expected="$first"
    for c in $(seq "${all[2]}" "$last"); do
        [[ " ${all[*]} " == *" $c "* ]] && expected+=",$c"
    done
    expected_lists+=("$expected")
fi
for i in "${!sets[@]}"; do
    got=$(taskset -c "${sets[$i]}" bash -c '. "$1/lib.sh"; allowed_cpus' - "$1" | paste -sd, -)
    [ "$got" = "${expected_lists[$i]}" ] ||
        fail "under taskset -c ${sets[$i]} allowed_cpus named $got, not ${expected_lists[$i]}"
done

# affinity PID: the CPUs a process may run on, as taskset lists them.
affinity() { taskset -c -p "$1" | sed 's/.*: //'; }
all_list=$(affinity $$)

WINE_SESSION_CPU=$last
start_xvfb display_pinned
pinned=${XVFB_PIDS[-1]}
[ "$(cat "/proc/$pinned/comm")" = Xvfb ] || fail "the display's recorded PID $pinned is $(cat "/proc/$pinned/comm"), not Xvfb"
[ "$(affinity "$pinned")" = "$last" ] || fail "the session's display runs on $(affinity "$pinned"), not CPU $last"

WINE_SESSION_CPU=""
start_xvfb display_free
free=${XVFB_PIDS[-1]}
[ "$(affinity "$free")" = "$all_list" ] || fail "a display without a session CPU runs on $(affinity "$free"), not $all_list"

stop_helpers
for pid in "$pinned" "$free"; do
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the display $pid outlived stop_helpers"
done
finish "session CPU: allowed_cpus names the shell's CPUs; a session's display runs on its CPU alone and is ended by its PID"
