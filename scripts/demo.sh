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
