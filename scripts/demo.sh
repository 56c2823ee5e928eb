#!/usr/bin/env bash
# Runs the built programs on the bundled examples and shows what they write.
set -uo pipefail
build=${1:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qov-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- verifier ------------------------------------------------------------------------------
# The article's environment files are written by the fixture generator (make demo-env).
envdir=${2:-$build/demo-env}
envdir=$(cd "$envdir" && pwd)
echo "== verifier: checking examples/verifier/demo_membership.qov"
cp -r "$root/examples/verifier" "$work/verifier"
cp "$envdir"/demo_membership.* "$work/verifier/"
(
    cd "$work/verifier" || exit 1
    echo "\$ QOVFILES=lib verifier demo_membership"
    QOVFILES=lib "$build/checker/verifier" demo_membership
    echo "(exit code $?)"
    echo "\$ QOVFILES=lib verifier -q demo_membership"
    QOVFILES=lib "$build/checker/verifier" -q demo_membership
    echo "(exit code $?)"
    echo "demo_membership.err (line, column, error number):"
    cat demo_membership.err
    # Each errors-file line names the theorem whose inference was refused.
    while read -r line col code; do
        echo "  line $line: $(sed -n "${line}p" demo_membership.qov | sed 's/^ *//')" \
            "(error $code: the inference is not accepted)"
    done <demo_membership.err
    echo "  Th1 has no line there: its inference is accepted."
    echo "\$ QOVFILES=lib verifier -p demo_membership   (the Parser pass alone)"
    QOVFILES=lib "$build/checker/verifier" -p demo_membership
    echo "(exit code $?)"
    if [ -s demo_membership.err ]; then
        echo "demo_membership.err:"
        cat demo_membership.err
    else
        echo "demo_membership.err is empty: the Parser pass records no errors."
    fi
    echo "written: demo_membership.par ($(wc -c <demo_membership.par) bytes)," \
        "demo_membership.ref, demo_membership.frx ($(grep -c '<Format ' demo_membership.frx)" \
        "formats), demo_membership.idx ($(grep -c '<Symbol ' demo_membership.idx) identifiers)"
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
