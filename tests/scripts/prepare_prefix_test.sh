#!/usr/bin/env bash
# scripts/prepare-prefix called side by side for the template and for a new prefix, as the
# presets of a test run call it, in a copy of the scripts that has a template of its own. While
# another caller holds the template's lock (booting it), neither caller touches the template;
# once it is there, the first caller leaves it as it is and the new prefix becomes a copy of it.
# A prefix that an older script made is made again, as a copy; a folder that is no prefix of
# the scripts' own is never deleted.
#   prepare_prefix_test.sh SCRIPTS-DIR
scripts=$1
. "$(dirname "$0")/check.sh"
stamp=$(. "$scripts/lib.sh" && echo "$prefix_stamp")

checkout=$work/checkout
mkdir -p "$checkout/scripts" "$checkout/build/preset" "$checkout/docs/release"
cp "$scripts/prepare-prefix" "$scripts/lib.sh" "$scripts/wine-env" "$scripts/wine-fonts.conf" "$checkout/scripts/"
cp "$scripts/../docs/release/windowsshell.manifest" "$checkout/docs/release/"
template=$checkout/build/wineprefix-template
prefix=$checkout/build/preset/wineprefix

# The test holds the lock, as the caller that boots the template does. The callers do not
# inherit it, or they would hold it on.
exec 9>"$template.lock"
flock 9
"$checkout/scripts/prepare-prefix" "$template" >"$work/template.log" 2>&1 9>&- &
started_jobs+=("$!")
"$checkout/scripts/prepare-prefix" "$prefix" >"$work/prefix.log" 2>&1 9>&- &
started_jobs+=("$!")

waiting() {  # waiting PGID: a process of the group waits for a lock
    pgrep -g "$1" -x flock >/dev/null
}
for _ in $(seq 1 200); do
    waiting "${started_jobs[0]}" && waiting "${started_jobs[1]}" && break
    sleep 0.05
done
waiting "${started_jobs[0]}" && waiting "${started_jobs[1]}" || fail "the callers did not wait for the lock"
[ -e "$template" ] && fail "a caller touched the template while another held its lock"

# What the holder leaves: a booted template, stamped with the Wine that booted it.
mkdir -p "$template/drive_c/windows/system32"
wine --version >"$template/$stamp"
echo program >"$template/drive_c/windows/system32/comctl32.dll"
echo registry >"$template/system.reg"
exec 9>&-

for k in 0 1; do
    status=0
    wait "${started_jobs[$k]}" || status=$?
    [ "$status" -eq 0 ] || fail "caller $k ended with $status: $(cat "$work"/{template,prefix}.log)"
done
started_jobs=()

[ "$(cat "$template/system.reg" 2>/dev/null)" = registry ] || fail "the booted template was made again"
[ -f "$prefix/$stamp" ] || fail "the new prefix is not stamped as made"
[ "$(cat "$prefix/system.reg" 2>/dev/null)" = registry ] || fail "the new prefix has not the template's registry"
[ "$prefix/system.reg" -ef "$template/system.reg" ] &&
    fail "the new prefix's registry is the template's file, not a copy"
[ "$prefix/drive_c/windows/system32/comctl32.dll" -ef "$template/drive_c/windows/system32/comctl32.dll" ] ||
    fail "the new prefix's program files are not links to the template's"

# A prefix of an older script's: its stamp has another name, and what it holds goes.
older=$checkout/build/preset/older
mkdir -p "$older/drive_c/users"
touch "$older/.tarnwell-prefix-v1" "$older/drive_c/users/left-over"
"$checkout/scripts/prepare-prefix" "$older" >"$work/older.log" 2>&1 || fail "an older prefix: $(cat "$work/older.log")"
[ -e "$older/drive_c/users/left-over" ] && fail "an older prefix was kept, not made again"
[ -f "$older/$stamp" ] || fail "the remade prefix is not stamped as made"
[ "$(cat "$older/system.reg" 2>/dev/null)" = registry ] || fail "the remade prefix is not a copy of the template"

# A template another Wine booted is made again. The boot is only seen, not done: a wine before
# the real one on PATH logs what it is asked, save its version, which the real one gives.
real_wine=$(command -v wine)
mkdir -p "$work/bin"
cat >"$work/bin/wine" <<EOF
#!/bin/sh
[ "\$1" = --version ] && exec "$real_wine" --version
echo "wine \$*" >>"$work/boot.log"
EOF
printf '#!/bin/sh\n' >"$work/bin/wineserver"
chmod +x "$work/bin/wine" "$work/bin/wineserver"
echo "wine-0.0 (another)" >"$template/$stamp"
PATH=$work/bin:$PATH "$checkout/scripts/prepare-prefix" "$template" >"$work/other.log" 2>&1 ||
    fail "a template of another Wine: $(cat "$work/other.log")"
[ -e "$template/system.reg" ] && fail "a template of another Wine was kept, not made again"
grep -q "^wine wineboot" "$work/boot.log" 2>/dev/null || fail "a template of another Wine was not booted again"
[ "$(cat "$template/$stamp" 2>/dev/null)" = "$("$real_wine" --version)" ] ||
    fail "the remade template is not stamped with this Wine's version"

finish "prepare-prefix: callers side by side wait for the template and copy it; an older prefix and a template of another Wine are made again"
