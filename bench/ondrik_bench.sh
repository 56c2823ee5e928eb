#!/usr/bin/env bash
# Speed and memory of ondrik on the largest real TPTP/TSTP files (the fof axiom sets of
# 600-850 KB and the 3.9 MB TSTP solution) and on a generated 50 MB problem: for each file the
# best of five wall-clock times of ondrik (facts written to /dev/null), its input throughput,
# its peak resident memory, and the best of five times of cat on the same file.
# When cvc5 is installed, the same figures of `cvc5 --parse-only --lang=tptp` stand beside them
# (best of five, peak memory) with the factor by which ondrik is faster.
# Goals, best of five on a quiet machine: at least 25 times faster than cvc5 on every large real
# file, at least 100 MB/s on the generated file, peak memory below cvc5's on every file.
# Usage: bench/ondrik_bench.sh [ondrik binary] [TPTP data folder]
# Defaults: build/release/termtool/ondrik and ../shared/tptp, both relative to the repository.
# Needs only bash 5 (with /proc) and the basic utilities (cat, awk, mkfifo, sleep); GNU time is
# used for the peak memory when it is installed. Set-up for the comparison (not needed by the
# tests or CI): `apt-get install cvc5 time`.
set -u
export LC_ALL=C
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$root/build/release/termtool/ondrik}
data=${2:-$root/../shared/tptp}
if [ ! -x "$bin" ]; then
    echo "no ondrik binary at $bin (build it first, or pass its path)" >&2
    exit 2
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ondrik-bench.XXXXXX")
trap 'exec 3>&- 2>/dev/null; rm -rf "$tmp"' EXIT
# The program is timed as a copy: a file the linker has just written lies in the page cache in
# small pieces, and a program started from it takes about 0.05 ms longer to load than one
# started from a copy, as long as the pieces stay cached. An installed program is such a copy.
cp "$bin" "$tmp/ondrik"
bin=$tmp/ondrik

# Best of five wall-clock seconds of a command line (output discarded), to the microsecond: the
# largest real files take a few milliseconds, where bash's `time` would round to whole ones.
# The runs are timed by the launcher built beside the benchmarks (bench/best_of.cpp), from the
# fork that starts a run to its end: a run that bash starts itself also pays for copying bash,
# about 0.1 to 0.3 ms here, as much for either program. Without the launcher, bash's own clock
# (EPOCHREALTIME, read without starting a process) times the runs.
launcher=$root/build/release/bench/best_of
best_time() {
    if [ -x "$launcher" ]; then
        "$launcher" 5 "$@"
        return
    fi
    local best="" start end i
    for i in 1 2 3 4 5; do
        start=${EPOCHREALTIME/[.,]/}
        "$@" >/dev/null 2>&1
        end=${EPOCHREALTIME/[.,]/}
        if [ -z "$best" ] || [ $((10#$end - 10#$start)) -lt "$best" ]; then
            best=$((10#$end - 10#$start))
        fi
    done
    awk -v us="$best" 'BEGIN { printf "%.6f", us / 1e6 }'
}

# Peak resident memory of ondrik on a file, in KB.
peak_kb() {
    local file=$1
    if [ -x /usr/bin/time ] && /usr/bin/time -f %M true >/dev/null 2>&1; then
        /usr/bin/time -o "$tmp/peak" -f %M "$bin" "$file" >/dev/null 2>&1
        tail -1 "$tmp/peak"
        return
    fi
    # Shell only: feed the file through a FIFO that stays open, so that the process waits at
    # the end of its input with everything read and its high-water mark in /proc.
    local fifo=$tmp/fifo pid hwm
    rm -f "$fifo"
    mkfifo "$fifo"
    "$bin" <"$fifo" >/dev/null 2>&1 &
    pid=$!
    exec 3>"$fifo"
    cat "$file" >&3
    # Wait until it sleeps on its input with an unchanged high-water mark (all is read).
    local prev="" state i
    for i in $(seq 1 1200); do
        sleep 0.05
        state=$(awk '/^State:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
        hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
        if [ "$state" = S ] && [ "$hwm" = "$prev" ]; then
            break
        fi
        prev=$hwm
    done
    exec 3>&-
    wait "$pid" 2>/dev/null
    printf '%s' "${hwm:-?}"
}

# A generated problem of about 50 MB: fof formulas over 500 predicate and function symbols.
generate() {
    awk 'BEGIN {
        n = 0; size = 0
        while (size < 50 * 1024 * 1024) {
            i = n % 500; j = (n * 7) % 500; k = (n * 13) % 500
            line = sprintf("fof(ax_%d, axiom, ! [X, Y] : (p%d(f%d(X, c%d), Y) | ~ q%d(g%d(Y, c%d)) | X = h%d(c%d, Y))).", n, i, j, k, j, k, i, i, j)
            print line
            size += length(line) + 1
            n++
        }
    }' >"$tmp/generated.p"
}

files=(
    "$data/Axioms/GEO010+1.ax"
    "$data/Axioms/CSR004+0.ax"
    "$data/Axioms/PUZ006+0.ax"
    "$data/Axioms/CSR003+3.ax"
    "$data/Solutions/ALG/ALG022+1/Metis---2.3.THM-CRf.s"
)
generate
files+=("$tmp/generated.p")

cvc5=$(command -v cvc5 || true)
gnu_time=$([ -x /usr/bin/time ] && /usr/bin/time -f %M true >/dev/null 2>&1 && echo yes)
printf '%-28s %10s %10s %10s %10s %10s %6s' file "size KB" "ondrik s" "MB/s" "peak KB" "cat s" exit
[ -n "$cvc5" ] && printf ' %10s %10s %10s' "cvc5 s" "faster" "cvc5 KB"
printf '\n'
for f in "${files[@]}"; do
    if [ ! -f "$f" ]; then
        printf '%-28s (missing)\n' "$(basename "$f")"
        continue
    fi
    size=$(wc -c <"$f")
    TPTP=$data "$bin" "$f" >/dev/null 2>&1
    rc=$?
    t=$(TPTP=$data best_time "$bin" "$f")
    c=$(best_time cat "$f")
    m=$(peak_kb "$f")
    mbs=$(awk -v s="$size" -v t="$t" 'BEGIN { if (t > 0) printf "%.1f", s / 1048576 / t; else print "inf" }')
    printf '%-28s %10d %10s %10s %10s %10s %6s' "$(basename "$f")" $((size / 1024)) "$t" "$mbs" \
        "$m" "$c" "$rc"
    if [ -n "$cvc5" ]; then
        v=$(best_time "$cvc5" --parse-only --lang=tptp "$f")
        vk="?"
        if [ -n "$gnu_time" ]; then
            /usr/bin/time -o "$tmp/peak" -f %M "$cvc5" --parse-only --lang=tptp "$f" >/dev/null 2>&1
            vk=$(tail -1 "$tmp/peak")
        fi
        x=$(awk -v a="$v" -v b="$t" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "inf" }')
        printf ' %10s %10s %10s' "$v" "$x" "$vk"
    fi
    printf '\n'
done
