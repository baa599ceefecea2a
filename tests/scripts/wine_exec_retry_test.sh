#!/usr/bin/env bash
# scripts/wine-exec on a Wine slot tries a start again only when Wine's start.exe said nothing
# but that its process start failed with ERROR_INTERNAL_ERROR, up to three times; a program's
# own failure, or another failure to start, is final at once. Seen through a wine before the
# real one on PATH that fails as each row asks.
#   wine_exec_retry_test.sh SCRIPTS-DIR
scripts=$(cd "$1" && pwd)
. "$(dirname "$0")/check.sh"

mkdir -p "$work/bin" "$work/slots" "$work/prefix"
printf 'slot_display=:99\nslot_shared_prefix=/none\nslot_prefix=/none\nslot_cpu=\n' >"$work/slots/wine-0"
cat >"$work/bin/wine" <<EOF
#!/bin/sh
n=\$((\$(cat "$work/calls" 2>/dev/null || echo 0) + 1))
echo \$n >"$work/calls"
case "\$WINE_EXEC_TEST" in
    fails-once) [ \$n -ge 2 ] && { echo ran; exit 0; } ;;
    program-fails) echo "the program's own error"; exit 3 ;;
    says-it-too) echo ran; printf 'ShellExecuteEx failed: Internal error.\\r\\n'; exit 1 ;;
    other-start-failure) printf 'ShellExecuteEx failed: Path not found.\\r\\n'; exit 1 ;;
esac
printf 'Application could not be started, or no application associated with the specified file.\\n'
printf 'ShellExecuteEx failed: Internal error.\\r\\n\\n'
exit 1
EOF
chmod +x "$work/bin/wine"

# case, exit status, starts, what the output shows
while read -r case status starts shown; do
    rm -f "$work/calls"
    got=0
    out=$(WINE_EXEC_TEST=$case PATH=$work/bin:$PATH WINEPREFIX=$work/prefix TARNWELL_WINE_SLOTS=$work/slots \
          CTEST_RESOURCE_GROUP_COUNT=1 CTEST_RESOURCE_GROUP_0=wine CTEST_RESOURCE_GROUP_0_WINE=id:0,slots:1 \
          "$scripts/wine-exec" program.exe 2>"$work/$case.err") || got=$?
    [ "$got" -eq "$status" ] || fail "$case: exit $got, not $status"
    [ "$(cat "$work/calls")" -eq "$starts" ] || fail "$case: $(cat "$work/calls") starts, not $starts"
    grep -q "$shown" <<<"$out" || fail "$case: the output does not show '$shown': $out"
    [ "$(grep -c "trying again" "$work/$case.err")" -eq $((starts - 1)) ] ||
        fail "$case: the tries again are not each said: $(cat "$work/$case.err")"
done <<'CASES'
fails-once 0 2 ran
fails-always 1 3 Internal.error
program-fails 3 1 own.error
says-it-too 1 1 ran
other-start-failure 1 1 Path.not.found
CASES

finish "wine-exec: a start that start.exe failed with an internal error is tried again, up to three times; nothing else is"
