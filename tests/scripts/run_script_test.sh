#!/usr/bin/env bash
# Runs one golden script test.
#   usage: run_script_test.sh [--platform NAME] [--runtime RUNTIME] [--launcher COMMAND... --] BASALT SCRIPT.bas
# Builds SCRIPT.bas with `basalt build`, runs the executable in a fresh temporary directory with SCRIPT.in
# (or nothing) on standard input, and compares its standard output with SCRIPT.out and its standard error
# with SCRIPT.err (which must be empty when there is no SCRIPT.err), byte for byte. The run-time always
# exits with status 0, so any other status (a crash, a sanitizer report) fails the test too.
#
# The options name the platform (native or win32), the run-time to bind into and the command that starts
# the program (for the win32 build, Wine). A script that cannot hold on a platform says so in a comment
# line of its own, `' skip-NAME: reason`; the test then reports the reason and exits with 77, which CTest
# counts as skipped.
set -uo pipefail

platform=
runtime_options=()
launcher=()
while [ "${1:-}" != "" ] && [ "${1#--}" != "$1" ]; do
    case "$1" in
        --) shift; break ;;
        --platform) platform=$2; shift 2 ;;
        --runtime) runtime_options=(--runtime "$2"); shift 2 ;;
        --launcher)
            shift
            while [ "$1" != "--" ]; do launcher+=("$1"); shift; done
            shift
            ;;
        *) echo "run_script_test.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

basalt=$1
script=$2
base=${script%.bas}
name=$(basename "$base")

if [ -n "$platform" ]; then
    reason=$(grep -m1 -i "^' *skip-$platform:" "$script" | sed "s/^' *skip-$platform: *//I")
    if [ -n "$reason" ]; then
        echo "SKIP on $platform: $reason"
        exit 77
    fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/basalt-script.XXXXXX")
trap 'rm -rf "$work"' EXIT

if [ ! -f "$base.out" ]; then
    echo "FAIL: $name.out is missing (expected standard output, empty when the script prints nothing)"
    exit 1
fi
if ! "$basalt" build "$script" -o "$work/program" "${runtime_options[@]}"; then
    echo "FAIL: basalt build $script"
    exit 1
fi

input=/dev/null
[ -f "$base.in" ] && input=$base.in
mkdir "$work/run"
(cd "$work/run" && "${launcher[@]}" "$work/program" <"$input" >"$work/stdout" 2>"$work/stderr")
status=$?

expected_err=/dev/null
[ -f "$base.err" ] && expected_err=$base.err

failed=0
if [ "$status" -ne 0 ]; then
    echo "FAIL: exit status $status (the run-time always exits with 0)"
    failed=1
fi
# cat -A makes trailing blanks, CRs and other invisible bytes visible in the difference.
if ! cmp -s "$base.out" "$work/stdout"; then
    echo "FAIL: standard output differs from $name.out (- expected, + actual; \$ marks a line end):"
    diff -u --label expected --label actual <(cat -A "$base.out") <(cat -A "$work/stdout") | head -n 60
    failed=1
fi
if ! cmp -s "$expected_err" "$work/stderr"; then
    echo "FAIL: standard error differs from ${expected_err##*/} (- expected, + actual):"
    diff -u --label expected --label actual <(cat -A "$expected_err") <(cat -A "$work/stderr") | head -n 60
    failed=1
fi
exit "$failed"
