#!/usr/bin/env bash
# hold_desktop (scripts/lib.sh): on a display and a Wine server of the check's own, a desktop
# process comes up with the holder (under wine-env no other program of Wine's starts one), it
# is still the one there after a program has come and gone and Wine's close time has passed,
# and ending the server ends the holder and the desktop.
#   desktop_hold_test.sh SCRIPTS-DIR (after scripts/prepare-prefix has made the template)
. "$1/lib.sh"
. "$1/wine-env"
. "$(dirname "$0")/check.sh"

prefix=$(own_prefix "$1")

# of_prefix PATTERN: the PIDs of this prefix's processes whose command line matches PATTERN.
of_prefix() {
    local pid
    for pid in $(pgrep -f "$1" || true); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$prefix" && echo "$pid"
    done
    return 0
}
desktops() { of_prefix 'explorer\.exe /desktop'; }
# wait_until COMMAND...: true once COMMAND succeeds, within 20 s.
wait_until() {
    local _
    for _ in $(seq 1 200); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
one_desktop() { [ "$(desktops | wc -l)" -eq 1 ]; }
no_desktop() { [ -z "$(desktops)" ]; }

start_xvfb DISPLAY
export DISPLAY
start_wineserver "$prefix"
hold_desktop "$prefix"
wait_until one_desktop || fail "no desktop came up with the holder: $(desktops | paste -sd' ')"
first=$(desktops)

# A program that comes and goes, then Wine's close time (about a second) three times over.
WINEPREFIX=$prefix wine cmd /c exit </dev/null >/dev/null 2>&1 || fail "a program did not run beside the holder"
sleep 3
[ "$(desktops)" = "$first" ] || fail "the desktop $first did not stay: now '$(desktops | paste -sd' ')'"

stop_helpers
wait_until no_desktop || fail "the desktop outlived its server: $(desktops | paste -sd' ')"
[ -z "$(of_prefix 'cmd\.exe')" ] || fail "the holder outlived its server: $(of_prefix 'cmd\.exe' | paste -sd' ')"
finish "hold_desktop: one desktop for the server's life, while programs come and go; ended with the server"
