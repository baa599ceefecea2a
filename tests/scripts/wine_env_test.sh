#!/usr/bin/env bash
# The environment every Wine run gets (scripts/wine-env) keeps Wine's menu builder from
# running: started as a prefix's boot starts it, it leaves the user's home as it was.
#   wine_env_test.sh SCRIPTS-DIR (after scripts/prepare-prefix has made the template)
. "$1/lib.sh"
. "$1/wine-env"
. "$(dirname "$0")/check.sh"

prefix=$(own_prefix "$1")
start_wineserver "$prefix"

home=$work/home
mkdir -p "$home"
# The menu builder finds the user's folders from HOME unless the XDG variables say otherwise.
# No display: the one ctest has is a Wine slot's, whose desktop belongs to another server.
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u DISPLAY HOME="$home" WINEPREFIX="$prefix" \
    wine winemenubuilder.exe -a -r >"$work/menubuilder.log" 2>&1 || true
made=$(cd "$home" && find . -mindepth 1 | sort | paste -sd' ')
[ -z "$made" ] || fail "Wine's menu builder ran and made in the home: $made"

finish "wine-env: Wine's menu builder does not run"
