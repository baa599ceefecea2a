#!/usr/bin/env bash
# The Wine slots as scripts/test hands them out: ctest, given the resource file of
# wine_slot_resources (scripts/lib.sh), runs entries side by side, each on a slot that
# take_wine_slot finds and locks, never two on one slot and never more than there are slots;
# the entries that mostly wait go to their own slot, and one that asks for none gets none.
# take_wine_slot refuses an entry that ctest gave no slot, and a slot that another entry holds,
# at once.
#   wine_slots_test.sh SCRIPTS-DIR
. "$1/lib.sh"
. "$(dirname "$0")/check.sh"
scripts=$(cd "$1" && pwd)

mkdir "$work/slots" "$work/entries" "$work/holding" "$work/seen"
for name in wine-0 wine-1 waits-0; do
    printf 'slot_display=:%s\nslot_shared_prefix=/shared\nslot_prefix=/%s\n' "$name" "$name" >"$work/slots/$name"
done
wine_slot_resources 2 1 >"$work/resources.json"

# An entry: takes its slot (none when it asks for none), notes it and how many entries hold a slot of its kind meanwhile.
cat >"$work/hold.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
. "$1/lib.sh"
if [ "$3" = free ]; then
    ! given_wine_slot || { echo "an entry that asks for no slot was given one" >&2; exit 1; }
    exit 0
fi
given_wine_slot
take_wine_slot "$TARNWELL_WINE_SLOTS"
kind=${slot_display#:}
kind=${kind%-*}
touch "$2/holding/$kind.$3"
echo "$slot_display $(find "$2/holding" -name "$kind.*" | wc -l)" >"$2/seen/$3"
sleep 0.4
rm "$2/holding/$kind.$3"
EOF
chmod +x "$work/hold.sh"
{
    for entry in a b c d e f; do
        echo "add_test($entry \"$work/hold.sh\" \"$scripts\" \"$work\" $entry)"
    done
    echo 'set_tests_properties(a b c d e f PROPERTIES RESOURCE_GROUPS wine:1)'
    for entry in w1 w2; do
        echo "add_test($entry \"$work/hold.sh\" \"$scripts\" \"$work\" $entry)"
    done
    echo 'set_tests_properties(w1 w2 PROPERTIES RESOURCE_GROUPS waits:1)'
    echo "add_test(free \"$work/hold.sh\" \"$scripts\" \"$work\" free)"
} >"$work/entries/CTestTestfile.cmake"

TARNWELL_WINE_SLOTS=$work/slots ctest --test-dir "$work/entries" -j 6 --resource-spec-file "$work/resources.json" \
    >"$work/ctest.log" 2>&1 || { cat "$work/ctest.log" >&2; fail "the entries did not all pass on their slots"; }
displays() { for entry in "$@"; do cut -d' ' -f1 "$work/seen/$entry" 2>/dev/null || echo none; done | sort -u | paste -sd' ' -; }
[ "$(displays a b c d e f)" = ":wine-0 :wine-1" ] || fail "the entries used the slots $(displays a b c d e f), not :wine-0 and :wine-1"
[ "$(displays w1 w2)" = ":waits-0" ] || fail "the waiting entries used $(displays w1 w2), not their own slot :waits-0"
most=$(cat "$work"/seen/[a-f] | cut -d' ' -f2 | sort -n | tail -n1)
[ "$most" = 2 ] || fail "at most $most entries held a slot at once, not the two slots"
most=$(cat "$work"/seen/w? | cut -d' ' -f2 | sort -n | tail -n1)
[ "$most" = 1 ] || fail "$most waiting entries held the waits slot at once"

# No slot from ctest, a slot the folder lacks, a slot held: each refused at once.
refused() {  # refused WHAT ENV...: take_wine_slot fails with the environment given, within 5 s
    local what=$1
    shift
    if timeout 5 env -u CTEST_RESOURCE_GROUP_COUNT "$@" bash -c '. "$1/lib.sh"; take_wine_slot "$2"' - "$scripts" "$work/slots" \
        2>"$work/refused.err"; then
        fail "$what: take_wine_slot took a slot"
    elif [ "$?" -eq 124 ]; then
        fail "$what: take_wine_slot waited"
    fi
    grep -q '^take_wine_slot: ' "$work/refused.err" || fail "$what: no reason given: $(cat "$work/refused.err")"
}
refused "no slot"
refused "an unknown slot" CTEST_RESOURCE_GROUP_COUNT=1 CTEST_RESOURCE_GROUP_0=wine CTEST_RESOURCE_GROUP_0_WINE=id:7,slots:1
exec 9<"$work/slots/wine-1"
flock 9
refused "a slot held" CTEST_RESOURCE_GROUP_COUNT=1 CTEST_RESOURCE_GROUP_0=wine CTEST_RESOURCE_GROUP_0_WINE=id:1,slots:1
exec 9<&-
finish "Wine slots: ctest hands entries the slots of the resource file, one entry a slot, the waiting ones their own; take_wine_slot refuses at once what it was not given"
