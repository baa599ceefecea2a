# Sourced by the scripts: a private X display and a Wine server kept alive for a run.
# Every display and server started here is ended by stop_helpers when the shell exits. A shell
# that sets HELPER_RECORD to a file also writes them there, so that another shell (the parent of
# a subshell that is stopped early) can end them with stop_recorded_helpers.

record_helper() {
    [ -z "${HELPER_RECORD:-}" ] || echo "$1 $2" >>"$HELPER_RECORD"
}

# A Wine session (its display, its Wine server and its programs) started while WINE_SESSION_CPU
# names a CPU runs on that CPU alone. Wine's programs talk to its server and to the display
# in round trips, one waiting for the other; on one CPU each hands over to the other without
# waking a second CPU, which on virtual machines costs more than the work itself (docs/wine.md).
WINE_SESSION_CPU=${WINE_SESSION_CPU:-}

# session_pin: the words to put before a session's command (none without WINE_SESSION_CPU);
# taskset execs the command, so a job started so has the command's own PID.
session_pin() {
    SESSION_PIN=()
    [ -z "$WINE_SESSION_CPU" ] || SESSION_PIN=(taskset -c "$WINE_SESSION_CPU")
}

# allowed_cpus: the CPUs this shell may run on, one number a line.
allowed_cpus() {
    local list part parts
    list=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
    IFS=, read -ra parts <<<"$list"
    for part in "${parts[@]}"; do
        case $part in
            *-*) seq "${part%-*}" "${part#*-}" ;;
            *) echo "$part" ;;
        esac
    done
}

# start_xvfb VAR: starts an Xvfb on a free display and stores its number in VAR (":N").
start_xvfb() {
    local fifo_dir
    fifo_dir=$(mktemp -d)
    session_pin
    "${SESSION_PIN[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo_dir/display" >/dev/null 2>&1 &
    XVFB_PIDS+=("$!")
    record_helper xvfb "$!"
    local i
    for i in $(seq 1 100); do
        [ -s "$fifo_dir/display" ] && break
        sleep 0.1
    done
    [ -s "$fifo_dir/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    printf -v "$1" ':%s' "$(head -n1 "$fifo_dir/display")"
    rm -rf "$fifo_dir"
}

# keep_wineserver PREFIX: one Wine server for the whole run, so each program starts quickly.
# Wine's own background processes start with the first program and keep its standard output
# open; started here, they hold no pipe that ctest or a caller waits on. Start the display
# first: the desktop process binds to the DISPLAY it starts with.
keep_wineserver() {
    start_wineserver "$1"
    hold_desktop "$1"
    warm_wineserver "$1"
}

# start_wineserver PREFIX: the persistent Wine server alone.
start_wineserver() {
    session_pin
    WINEPREFIX="$1" "${SESSION_PIN[@]}" wineserver -p
    WINESERVER_PREFIXES+=("$1")
    record_helper prefix "$1"
}

# warm_wineserver PREFIX: starts Wine's own background processes (see keep_wineserver). It takes
# a few seconds, but once hung for five minutes: past WARM_UP_SECONDS (60) it is ended, and the
# slot goes on without it, its first program starting those processes as it would unwarmed.
warm_wineserver() {
    local status=0
    session_pin
    WINEPREFIX="$1" timeout -k 5 "${WARM_UP_SECONDS:-60}" "${SESSION_PIN[@]}" wine cmd /c exit \
        </dev/null >/dev/null 2>&1 || status=$?
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] ||
        echo "warm_wineserver: the warm-up of $1 did not end within ${WARM_UP_SECONDS:-60} s; going on without it" >&2
}

# hold_desktop PREFIX: keeps the desktop of the server's display open until the server ends.
# Wine closes a desktop about a second after its last program has gone, and the next program
# brings up a new desktop process, started as its own child: a slot's entries come and go, so
# each would meet a desktop just closing or just starting, owned by a program of another entry.
# A program that waits for input is a user of the desktop while it lives: cmd reading a pipe
# that nothing writes to after its first line (one the shell opens both ends of, so that no
# writer process is needed), ended with the server's other programs. That first line brings
# the desktop up: rundll32 without arguments makes a window and ends. A console program alone
# starts no desktop, and Wine's menu builder, which would start one with every new server, does
# not run (wine-env).
hold_desktop() {
    local dir fd
    dir=$(mktemp -d)
    mkfifo "$dir/nothing"
    exec {fd}<>"$dir/nothing"
    rm -rf "$dir"
    printf 'start /wait rundll32.exe\r\n' >&"$fd"
    session_pin
    WINEPREFIX="$1" "${SESSION_PIN[@]}" wine cmd <&"$fd" >/dev/null 2>&1 &
    exec {fd}<&-
}

# The file that marks a finished prefix; its name changes whenever prepare-prefix makes prefixes
# otherwise, so that those made before are made again.
prefix_stamp=.tarnwell-prefix-v3

# clone_prefix SRC DST: makes (once) DST a prefix of its own from the prepared prefix SRC, for a
# second Wine server. The program files under drive_c/windows, which only ever get read, are
# hard links; all else is copied, above all the registry, which Wine rewrites in place.
clone_prefix() {
    local src dst=$2
    [ -f "$dst/$prefix_stamp" ] && return 0
    # The folder itself: cp -a would copy a link to it as a link, and the copies below would land in SRC.
    src=$(cd "$1" && pwd -P)
    rm -rf "$dst" "$dst.part"
    # A prefix on another file system gets copies instead of links.
    cp -al "$src" "$dst.part" 2>/dev/null || { rm -rf "$dst.part"; cp -a "$src" "$dst.part"; }
    # The links of all other files are replaced by copies in one cp, not two programs a file.
    local copy
    copy=$(cd "$dst.part" && pwd)
    (cd "$src" && find . -type f ! \( -path './drive_c/windows/*' \( -iname '*.dll' -o -iname '*.exe' \
        -o -iname '*.drv' -o -iname '*.sys' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' \
        -o -iname '*.ax' -o -iname '*.ds' -o -iname '*.ttf' -o -iname '*.fon' \) \) -print0 |
        xargs -0 -r cp -p --parents --remove-destination -t "$copy")
    mv "$dst.part" "$dst"
}

# stop_wineserver PREFIX: ends the server and waits until it has gone, so that the next run's
# server for the same prefix can start (a server still going down refuses it).
stop_wineserver() {
    WINEPREFIX="$1" wineserver -k 2>/dev/null || true
    WINEPREFIX="$1" wineserver -w 2>/dev/null || true
}

# The servers go down side by side: one after another, a preset's dozen added 8 s to the end of
# a run on 15 cores.
stop_helpers() {
    local prefix pid stopping=()
    for prefix in "${WINESERVER_PREFIXES[@]}"; do
        stop_wineserver "$prefix" &
        stopping+=("$!")
    done
    [ "${#stopping[@]}" -eq 0 ] || wait "${stopping[@]}"
    for pid in "${XVFB_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}

# stop_recorded_helpers FILE...: ends the displays and servers written to the files.
stop_recorded_helpers() {
    local file kind value
    for file in "$@"; do
        [ -f "$file" ] || continue
        while read -r kind value; do
            case $kind in
                xvfb) kill "$value" 2>/dev/null || true ;;
                prefix) stop_wineserver "$value" ;;
            esac
        done <"$file"
    done
}

# given_wine_slot: whether this entry runs under scripts/test's slots (TARNWELL_WINE_SLOTS) and
# ctest gave it one; ctest sets CTEST_RESOURCE_GROUP_COUNT=0 for an entry that asks for none.
given_wine_slot() {
    [ -n "${TARNWELL_WINE_SLOTS:-}" ] && [ "${CTEST_RESOURCE_GROUP_COUNT:-0}" != 0 ]
}

# take_wine_slot DIR: takes the Wine slot that ctest gave this entry (scripts/test's resource
# file: a resource "wine" or "waits" of one slot, named in CTEST_RESOURCE_GROUP_0 and
# CTEST_RESOURCE_GROUP_0_<KIND>), the file DIR/<kind>-<id> that sets slot_display,
# slot_shared_prefix, slot_prefix and slot_cpu, and sources it. ctest starts an entry only once
# its slot is free, so no entry waits here. The lock on the file (descriptor 8, held until the
# shell ends; whatever it runs should not inherit it) turns a slot given twice into a failure
# rather than two entries meeting on one display.
take_wine_slot() {
    local kind=${CTEST_RESOURCE_GROUP_0:-} grant id file
    if [ "${CTEST_RESOURCE_GROUP_COUNT:-0}" != 1 ] || [ -z "$kind" ]; then
        echo "take_wine_slot: ctest gave this entry no Wine slot (scripts/test gives ctest a resource file)" >&2
        return 1
    fi
    grant=CTEST_RESOURCE_GROUP_0_${kind^^}
    grant=${!grant:-}
    id=${grant#id:}
    id=${id%%,*}
    file=$1/$kind-$id
    if [ -z "$grant" ] || [ ! -f "$file" ]; then
        echo "take_wine_slot: ctest gave the slot '$kind' '$grant', which $1 does not have" >&2
        return 1
    fi
    exec 8<"$file"
    if ! flock -n 8; then
        echo "take_wine_slot: the slot $kind-$id is held by another entry" >&2
        exec 8<&-
        return 1
    fi
    . "$file"
}

# wine_slot_resources COUNT WAITS: ctest's resource file for COUNT slots "wine" and WAITS slots
# "waits" (files wine-<id> and waits-<id> for take_wine_slot), one entry at a time on each.
wine_slot_resources() {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"wine": [%s], "waits": [%s]}]}\n' \
        "$(resource_ids "$1")" "$(resource_ids "$2")"
}

# resource_ids N: the ids 0 to N-1 of a resource file's list, one slot each.
resource_ids() {
    local k
    for ((k = 0; k < $1; k++)); do
        [ "$k" -eq 0 ] || printf ', '
        printf '{"id": "%s", "slots": 1}' "$k"
    done
}

XVFB_PIDS=()
WINESERVER_PREFIXES=()
trap stop_helpers EXIT

# configure_preset PRESET DIR [cmake options]: configures PRESET in DIR, quietly. A folder that
# an older checkout configured with another generator is configured afresh (its CMake cache and
# objects go; the Wine prefixes in it stay): CMake refuses to change a folder's generator.
configure_preset() {
    local preset=$1 dir=$2
    shift 2
    forget_other_generator "$dir"
    cmake --preset "$preset" -B "$dir" "$@" >/dev/null
}

# forget_other_generator DIR: removes DIR's CMake cache and objects when they are not Ninja's.
forget_other_generator() {
    [ -f "$1/CMakeCache.txt" ] || return 0
    grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$1/CMakeCache.txt" && return 0
    echo "note: $1 was configured with another generator; configuring it afresh for Ninja" >&2
    rm -rf "$1/CMakeCache.txt" "$1/CMakeFiles"
}

jobs_for_build() {
    local n
    n=$(nproc 2>/dev/null || echo 2)
    echo "$n"
}
