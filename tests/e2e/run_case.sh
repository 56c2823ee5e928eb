#!/usr/bin/env bash
# Runs one end-to-end case: copies the case's input files into a fresh temporary directory,
# runs the program there with the case's arguments and environment, and compares standard
# output, standard error, the exit code and the files written with the expected ones.
# Usage: run_case.sh <program binary> <case folder> <fixtures folder>
# The layout of a case folder is described in README.md next to this script.
set -u
export LC_ALL=C

if [ $# -ne 3 ]; then
    echo "usage: $0 <program binary> <case folder> <fixtures folder>" >&2
    exit 2
fi
bin=$1
case_dir=$(cd "$2" && pwd)
fixtures=$(cd "$3" && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/qov-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
work=$tmp/work
out=$tmp/out
mkdir -p "$work" "$out"

expand() {
    local s=$1
    s=${s//@FIXTURES@/$fixtures}
    s=${s//@WORK@/$work}
    printf '%s' "$s"
}

if [ -d "$case_dir/input" ]; then
    cp -a "$case_dir/input/." "$work/"
fi

# Each file environments/<name> is a vocabulary description; the fixture generator named by
# QOV_WRITE_FIXTURES writes <name>.dct, <name>.prf and <name>.frm from it into the work
# directory.
if [ -d "$case_dir/environments" ]; then
    for description in "$case_dir/environments"/*; do
        [ -f "$description" ] || continue
        if ! "${QOV_WRITE_FIXTURES:?QOV_WRITE_FIXTURES names no fixture generator}" \
            "$description" "$work/$(basename "$description")"; then
            echo "FAIL: the fixture generator refused $description"
            exit 1
        fi
    done
fi

# Articles described in the fixture grammar (tests/fixtures_gen/README.md): each NAME.article
# is written as NAME.* (and lib/qax.ini) into the directory by the article fixture writer.
for description in "$case_dir"/*.article; do
    [ -f "$description" ] || continue
    if [ -z "${QOV_ARTICLE_WRITER:-}" ]; then
        echo "FAIL: $description needs QOV_ARTICLE_WRITER (the qov_write_article binary)"
        exit 1
    fi
    if ! "$QOV_ARTICLE_WRITER" "$description" "$work/$(basename "$description" .article)"; then
        echo "FAIL: the article fixture writer refused $description"
        exit 1
    fi
done

args=()
if [ -f "$case_dir/cmd" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
        args+=("$(expand "$line")")
    done <"$case_dir/cmd"
fi

env_args=()
if [ -f "$case_dir/env" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
        case $line in
            '' | '#'*) ;;
            -*) env_args+=(-u "${line#-}") ;;
            *=*) env_args+=("${line%%=*}=$(expand "${line#*=}")") ;;
            *) echo "bad line in $case_dir/env: $line" >&2; exit 2 ;;
        esac
    done <"$case_dir/env"
fi

stdin=/dev/null
[ -f "$case_dir/stdin" ] && stdin=$case_dir/stdin
(cd "$work" && exec env "${env_args[@]}" "$bin" "${args[@]}") >"$out/stdout" 2>"$out/stderr" <"$stdin"
rc=$?

# Replaces the temporary and fixture paths by their placeholders, the binary's path (programs
# that name themselves by argv[0]) by its base name and, unless the case has a file "exact",
# every time text (" 0:03", "12:07", "1.02:03") by "0:00".
normalise() {
    local esc_work esc_fix esc_bin bin_name
    esc_work=$(printf '%s' "$work" | sed 's/[][\/.^$*]/\\&/g')
    esc_fix=$(printf '%s' "$fixtures" | sed 's/[][\/.^$*]/\\&/g')
    esc_bin=$(printf '%s' "$bin" | sed 's/[][\/.^$*]/\\&/g')
    bin_name=$(basename "$bin")
    if [ -f "$case_dir/exact" ]; then
        sed -e "s/$esc_work/@WORK@/g" -e "s/$esc_fix/@FIXTURES@/g" -e "s/$esc_bin/$bin_name/g" "$1"
    else
        sed -e "s/$esc_work/@WORK@/g" -e "s/$esc_fix/@FIXTURES@/g" -e "s/$esc_bin/$bin_name/g" \
            -e 's/[0-9][0-9.]*:[0-9][0-9]/0:00/g' "$1"
    fi
}

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

show_diff() {
    diff <(cat -A "$1") <(cat -A "$2") | head -60
}

compare_stream() {
    local name=$1 expected=$case_dir/$1
    normalise "$out/$name" >"$out/$name.norm"
    if [ -f "$expected" ]; then
        if ! cmp -s "$expected" "$out/$name.norm"; then
            fail "$name differs (expected < > actual, shown with cat -A):"
            show_diff "$expected" "$out/$name.norm"
        fi
    elif [ -s "$out/$name.norm" ]; then
        fail "$name is not empty:"
        cat -A "$out/$name.norm" | head -40
    fi
}

compare_stream stdout
compare_stream stderr

expected_rc=0
[ -f "$case_dir/exit" ] && expected_rc=$(tr -d ' \n' <"$case_dir/exit")
if [ "$rc" != "$expected_rc" ]; then
    fail "exit code $rc, expected $expected_rc"
fi

if [ -d "$case_dir/files" ]; then
    shopt -s globstar nullglob dotglob
    for f in "$case_dir/files"/**; do
        [ -f "$f" ] || continue
        rel=${f#"$case_dir/files/"}
        if [ ! -f "$work/$rel" ]; then
            fail "file $rel was not written"
        elif ! cmp -s "$f" "$work/$rel"; then
            fail "file $rel differs (expected < > actual, shown with cat -A):"
            show_diff "$f" "$work/$rel"
        fi
    done
    shopt -u globstar nullglob dotglob
fi

if [ -f "$case_dir/absent" ]; then
    while IFS= read -r rel || [ -n "$rel" ]; do
        [ -z "$rel" ] && continue
        if [ -e "$work/$rel" ] || [ -L "$work/$rel" ]; then
            fail "file $rel must not exist"
        fi
    done <"$case_dir/absent"
fi

if [ $failed -ne 0 ]; then
    echo "case: $case_dir"
    echo "command: ${env_args[*]} $bin ${args[*]}"
    exit 1
fi
exit 0
