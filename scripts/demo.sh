#!/usr/bin/env bash
# Runs the built programs on the bundled examples and shows what they write.
set -uo pipefail
build=${1:-build/release}
echo "(demo: the programs' examples arrive with their issues)"
