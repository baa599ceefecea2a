#!/usr/bin/env bash
# The shipped images carry nothing of where or when they were built: a zero time stamp in the
# PE header, and neither the source nor the build folder's path anywhere in their bytes.
#   image_check_test.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
source=$1 build=$2
failures=0
for image in "$build/tarnwell.exe" "$build/tarnwell-tour.exe"; do
    # TimeDateStamp: 8 bytes into the PE header, whose offset is at 0x3c.
    header=$(od -An -tu4 -j60 -N4 "$image" | tr -d ' ')
    stamp=$(od -An -tu4 -j$((header + 8)) -N4 "$image" | tr -d ' ')
    if [ "$stamp" != 0 ]; then
        echo "FAIL: $(basename "$image") has the time stamp $stamp" >&2
        failures=$((failures + 1))
    fi
    for path in "$source" "$build"; do
        if grep -q -a -F "$path" "$image"; then
            echo "FAIL: $(basename "$image") holds the path $path" >&2
            failures=$((failures + 1))
        fi
    done
done
[ "$failures" -eq 0 ] || exit 1
echo "images: no build time, no build path"
