#!/usr/bin/env bash
# take_wine_slot (scripts/lib.sh), as scripts/wine-exec uses it for entries side by side: two
# holders get different slots, a third waits while both are held and gets the slot that is
# given back, and a slot is given back when its holder ends.
#   wine_slots_test.sh SCRIPTS-DIR
. "$1/lib.sh"
. "$(dirname "$0")/check.sh"

mkdir "$work/slots"
for k in 0 1; do
    printf 'slot_display=:%s\nslot_shared_prefix=/shared\nslot_prefix=/slot%s\n' "$k" "$k" >"$work/slots/$k"
done

# hold NAME: a holder that takes a slot, writes its display to NAME, and ends once NAME.end exists.
hold() {
    (
        take_wine_slot "$work/slots"
        echo "$slot_display $slot_prefix" >"$work/$1.part" && mv "$work/$1.part" "$work/$1"
        until [ -e "$work/$1.end" ]; do sleep 0.05; done
    ) &
    started_jobs+=("$!")
}
taken() {  # taken NAME...: each holder named has written its slot, within 10 s
    local name _
    for name in "$@"; do
        for _ in $(seq 1 200); do
            [ -e "$work/$name" ] && break
            sleep 0.05
        done
        [ -e "$work/$name" ] || return 1
    done
}

hold a
hold b
taken a b || fail "two holders did not both get a slot"
[ "$(cat "$work/a")" != "$(cat "$work/b")" ] || fail "two holders got the same slot: $(cat "$work/a")"

hold c
sleep 0.5
[ -e "$work/c" ] && fail "a third holder got a slot while both were held: $(cat "$work/c")"
touch "$work/a.end"
taken c || fail "the third holder did not get the slot given back"
[ "$(cat "$work/c" 2>/dev/null)" = "$(cat "$work/a")" ] ||
    fail "the third holder got another slot than the one given back"

touch "$work/b.end" "$work/c.end"
wait "${started_jobs[@]}"
started_jobs=()
finish "take_wine_slot: holders side by side get slots of their own, and wait for one given back"
