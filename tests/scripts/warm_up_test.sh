#!/usr/bin/env bash
# A slot's warm-up (warm_wineserver, scripts/lib.sh) that does not end is ended at its bound:
# the caller goes on, told so, and nothing of the warm-up is left running. One that ends in
# time is quiet. Seen through a wine before the real one on PATH that hangs or ends as asked.
#   warm_up_test.sh SCRIPTS-DIR
. "$1/lib.sh"
. "$(dirname "$0")/check.sh"

mkdir -p "$work/bin"
cat >"$work/bin/wine" <<EOF
#!/bin/sh
echo \$\$ >"$work/wine.pid"
[ "\$WARM_UP_TEST" = hang ] && exec sleep 300
exit 0
EOF
chmod +x "$work/bin/wine"

for case in hang end; do
    rm -f "$work/wine.pid"
    WARM_UP_TEST=$case WARM_UP_SECONDS=1 PATH=$work/bin:$PATH warm_wineserver "$work/prefix" 2>"$work/$case.err" ||
        fail "$case: warm_wineserver failed"
    [ -s "$work/wine.pid" ] || fail "$case: the warm-up did not run wine"
    ! kill -0 "$(cat "$work/wine.pid" 2>/dev/null || echo 0)" 2>/dev/null || fail "$case: the warm-up is still running"
    if [ "$case" = hang ]; then
        grep -q "did not end within 1 s" "$work/$case.err" || fail "a hung warm-up was not reported: $(cat "$work/$case.err")"
    else
        [ -s "$work/$case.err" ] && fail "a warm-up that ended said: $(cat "$work/$case.err")"
    fi
done

finish "warm_wineserver: a hung warm-up is ended at its bound and said; one that ends is quiet"
