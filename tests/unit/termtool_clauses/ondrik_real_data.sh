#!/usr/bin/env bash
# Runs ondrik on every file of a TPTP/TSTP data folder (Problems, Axioms, Solutions, Other)
# with TPTP pointing at it. A file the tool reads must give exit 0 and one well-formed fact per
# fof statement, named as the statements are, in file and include order; a file it does not
# read (tff, thf, input_clause, an escaped quote, a cnf clause without brackets) must give
# exit 2 and a message with a position. Every run must end within the time limit.
# Usage: ondrik_real_data.sh <ondrik binary> <data folder>; exit 77 (skipped) without data.
set -u
export LC_ALL=C
bin=$1
data=$2
if [ ! -d "$data/Problems" ]; then
    echo "no TPTP data under $data: skipped"
    exit 77
fi
data=$(cd "$data" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ondrik-real.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# Files the tool refuses, with the reason.
declare -A refused=(
    [Axioms/SYN000-0.ax]="cnf clause without brackets around its literals"
    [Axioms/SYN000_0.ax]="tff"
    [Problems/PUZ/PUZ139_1.p]="tff"
    [Problems/SYN/SYN000+1.p]="escaped quote inside a quoted name"
    [Problems/SYN/SYN000-1.p]="escaped quote inside a quoted name"
    [Problems/SYN/SYN000_1.p]="tff"
    [Solutions/AGT/AGT004+2/Z3---4.4.1.THM-Prf.s]="tff"
    [Other/thf/exp42.p]="thf"
    [Other/tptp-v2-syntax/ANA002-1.p]="input_clause"
)

# The fof statement names of a file and (recursively) its includes, in reading order.
fof_names() {
    local file=$1 dir kind name
    dir=$(dirname "$file")
    while read -r kind name; do
        if [ "$kind" = I ]; then
            if [ -f "$dir/$name" ]; then
                fof_names "$dir/$name"
            else
                fof_names "$data/$name"
            fi
        else
            printf '%s\n' "$name"
        fi
    done < <(awk '
        /^[ \t]*include\(/ { s = $0; sub(/^[^\x27]*\x27/, "", s); sub(/\x27.*/, "", s); print "I", s }
        /^[ \t]*fof\(/ { s = $0; sub(/^[ \t]*fof\([ \t]*/, "", s); sub(/[ \t]*,.*/, "", s); print "F", s }
    ' "$file")
}

failures=0
count=0
cd "$data"
while IFS= read -r f; do
    count=$((count + 1))
    TPTP=$data timeout 60 "$bin" "$f" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    if [ -n "${refused[$f]+x}" ]; then
        if [ $rc -ne 2 ] || ! grep -qE '^[^:]+: [^ ]+:[0-9]+:\(Column [0-9]+\):' "$tmp/err"; then
            echo "FAIL $f (${refused[$f]}): exit $rc, expected 2 with a position"
            head -3 "$tmp/err"
            failures=$((failures + 1))
        fi
        continue
    fi
    if [ $rc -ne 0 ]; then
        echo "FAIL $f: exit $rc"
        head -3 "$tmp/err"
        failures=$((failures + 1))
        continue
    fi
    if grep -vqE '^terms\(.+,\[("[^"]*"|"[^"]*"[^"]*"[^"]*")?.*\]\)\.$' "$tmp/out"; then
        echo "FAIL $f: malformed fact"
        grep -vE '^terms\(.+,\[.*\]\)\.$' "$tmp/out" | head -3
        failures=$((failures + 1))
        continue
    fi
    sed -E 's/^terms\(([^,]*),\[.*/\1/' "$tmp/out" >"$tmp/got"
    fof_names "$f" >"$tmp/want"
    if ! cmp -s "$tmp/got" "$tmp/want"; then
        echo "FAIL $f: facts do not match the fof statements (want < > got)"
        diff "$tmp/want" "$tmp/got" | head -5
        failures=$((failures + 1))
    fi
done < <(find Problems Axioms Solutions Other -type f \( -name '*.p' -o -name '*.ax' -o -name '*.s' \) | sort)

echo "$count files, $failures failures"
[ "$count" -gt 0 ] && [ $failures -eq 0 ]
