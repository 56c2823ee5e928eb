#!/usr/bin/env bash
# Runs the built programs on the bundled examples and shows what they write.
set -uo pipefail
build=${1:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qov-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- verifier ------------------------------------------------------------------------------
echo "== verifier: checking examples/verifier/demo_inclusion.qov"
cp -r "$root/examples/verifier" "$work/verifier"
(
    cd "$work/verifier" || exit 1
    echo "\$ QOVFILES=lib verifier demo_inclusion"
    QOVFILES=lib "$build/checker/verifier" demo_inclusion
    echo "(exit code $?)"
    echo "\$ QOVFILES=lib verifier -q demo_inclusion"
    QOVFILES=lib "$build/checker/verifier" -q demo_inclusion
    echo "(exit code $?)"
    if [ -s demo_inclusion.err ]; then
        echo "demo_inclusion.err:"
        cat demo_inclusion.err
    else
        echo "demo_inclusion.err is empty: no errors recorded."
    fi
    echo "\$ QOVFILES=lib verifier -p demo_inclusion   (the Parser pass alone)"
    QOVFILES=lib "$build/checker/verifier" -p demo_inclusion
    echo "(exit code $?)"
    echo "written: demo_inclusion.par ($(wc -c <demo_inclusion.par) bytes), demo_inclusion.ref," \
        "demo_inclusion.frx ($(grep -c '<Format ' demo_inclusion.frx) formats)," \
        "demo_inclusion.idx ($(grep -c '<Symbol ' demo_inclusion.idx) identifiers)"
    echo "demo_inclusion.ref (no references to library theorems or schemes):"
    cat demo_inclusion.ref
    echo
)
echo

# --- ondrik --------------------------------------------------------------------------------
echo "== ondrik: the shared terms of examples/ondrik/problem.p (it includes Axioms/GRP_small.ax)"
cp -r "$root/examples/ondrik" "$work/ondrik"
(
    cd "$work/ondrik" || exit 1
    PATH=$build/termtool:$PATH  # so that its messages name it "ondrik"
    echo "\$ ondrik problem.p"
    ondrik problem.p
    echo "(exit code $?)"
    echo "\$ ondrik -o facts.txt problem.p missing.p"
    ondrik -o facts.txt problem.p missing.p
    echo "(exit code $?; facts.txt holds the $(wc -l <facts.txt) facts written before the error)"
)
