#!/usr/bin/env bash
# Deeply nested formulas must neither overflow the native stack nor take long: 200,000 nested
# negations, 200,000 nested brackets, 100,000 nested quantifiers and a 100,000-deep right-nested
# implication are each read and their fact printed with exit status 0.
# Usage: ondrik_deep_nesting.sh <ondrik binary>
set -u
export LC_ALL=C
bin=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ondrik-deep.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0

repeat() { awk -v n="$2" -v s="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%s", s }'; }

check() {
    local name=$1 expected=$2
    "$bin" "$tmp/$name.p" >"$tmp/$name.out" 2>"$tmp/$name.err"
    local rc=$?
    if [ $rc -ne 0 ] || [ "$(cat "$tmp/$name.out")" != "$expected" ]; then
        echo "FAIL $name: exit $rc"
        head -c 300 "$tmp/$name.out"
        head -3 "$tmp/$name.err"
        failures=$((failures + 1))
    fi
}

{ printf 'fof(neg, axiom, '; repeat '~ ' 200000; printf 'p(a)).\n'; } >"$tmp/neg.p"
check neg 'terms(neg,["p", "p(a)", "a", "a"]).'

{ printf 'fof(par, axiom, '; repeat '(' 200000; printf 'q(b)'; repeat ')' 200000; printf ').\n'; } \
    >"$tmp/par.p"
check par 'terms(par,["q", "q(b)", "b", "b"]).'

{ printf 'fof(qua, axiom, '; repeat '! [X] : ? [Y] : ' 50000; printf 'r(X, Y)).\n'; } >"$tmp/qua.p"
check qua 'terms(qua,["r", "r(X1,X2)"]).'

{ printf 'fof(imp, axiom, '; repeat 's => (' 100000; printf 's'; repeat ')' 100000; printf ').\n'; } \
    >"$tmp/imp.p"
check imp 'terms(imp,["s", "s"]).'

[ $failures -eq 0 ]
