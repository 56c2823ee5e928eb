#!/usr/bin/env bash
# Peak memory of ondrik on one huge fact: a term nested 100,000 levels deep, whose fact is about
# 15 GB (each element's text is one level shorter than the one before), written to /dev/null.
# Goal: peak resident memory under 256 MB, whatever the size of the fact. With a second binary
# (an earlier build), the facts of the 20,000-level version (about 600 MB) are compared byte
# for byte between the two.
# Usage: bench/ondrik_deep_memory.sh [ondrik binary] [earlier ondrik binary]
# Needs GNU time (/usr/bin/time, Debian package "time") for the peak memory.
set -u
export LC_ALL=C
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$root/build/release/termtool/ondrik}
old=${2:-}
if [ ! -x "$bin" ]; then
    echo "no ondrik binary at $bin (build it first, or pass its path)" >&2
    exit 2
fi
if ! [ -x /usr/bin/time ]; then
    echo "GNU time is not installed (apt-get install time)" >&2
    exit 2
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ondrik-deep.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

nested() {
    awk -v n="$1" 'BEGIN {
        printf "fof(deep, axiom, p(";
        for (i = 0; i < n; i++) printf "f(";
        printf "a";
        for (i = 0; i < n; i++) printf ")";
        printf ")).\n";
    }'
}

nested 100000 >"$tmp/deep100k.p"
read -r secs kb < <(/usr/bin/time -f '%e %M' "$bin" "$tmp/deep100k.p" 2>&1 >/dev/null | tail -1)
verdict=$([ "$kb" -lt $((256 * 1024)) ] && echo "under 256 MB" || echo "OVER 256 MB")
printf '100,000 levels: %s s, peak %s KB (%s)\n' "$secs" "$kb" "$verdict"

if [ -n "$old" ]; then
    nested 20000 >"$tmp/deep20k.p"
    new_sum=$("$bin" "$tmp/deep20k.p" | md5sum)
    old_sum=$("$old" "$tmp/deep20k.p" | md5sum)
    [ "$new_sum" = "$old_sum" ] && echo "20,000 levels: same bytes as $old" ||
        echo "20,000 levels: DIFFERENT bytes from $old"
fi
