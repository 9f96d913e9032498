#!/usr/bin/env bash
# Compares Basalt with other interpreters on the programs of bench/peers/: each workload is written for
# Basalt (.bas), yabasic (.yab), Brandy (.bbc) and Lua 5.4 (.lua), and every one prints the same result.
#   usage: bench/compare.sh [-n RUNS] [--check]
#
# Installs what is missing (scripts/deps.sh --bench), builds Basalt in build/ and the .bas programs with
# `basalt build`, and checks that every program prints its expected result; a wrong or missing result stops
# the comparison. Then it runs every program RUNS times (default 5), round by round so that a change of the
# machine's load falls on all of them alike, and prints Markdown tables of the median whole-process wall time
# and the peak memory of one run. With --check it stops after the check. Not a test: it measures, and its
# figures depend on the machine and what else runs on it.
set -euo pipefail
export LC_ALL=C

root="$(cd "$(dirname "$0")/.." && pwd)"
peers="$root/bench/peers"
runs=5
check_only=0

usage() { sed -n 4p "$0" | sed 's/^#   //'; }
while (($#)); do
    case "$1" in
        -n | --runs)
            [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "compare.sh: $1 needs a number of runs above 0" >&2; exit 2; }
            runs="$2"
            shift 2
            ;;
        --check) check_only=1; shift ;;
        -h | --help) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
    esac
done

"$root/scripts/deps.sh" --bench >&2
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBASALT_TESTS=OFF \
    -DBASALT_SANITIZE=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The workloads every interpreter runs, then the variants only Basalt runs.
workloads=(loop nested fib append array collatz)
basalt_only=(loop_400_globals append_40000 startup)
interpreters=(basalt yabasic brandy lua)
declare -A title=(
    [loop]="counted loop s = s + i, 3,000,000"
    [nested]="nested loops, 1,500 × 1,500"
    [fib]="recursive fib(24)"
    [append]="20,000 appends, count \"e\" with MID\$"
    [array]="array of 100,000, filled and summed 10 times"
    [collatz]="Collatz steps of 1 … 10,000"
    [loop_400_globals]="counted loop behind 400 globals"
    [append_40000]="40,000 appends"
    [startup]="one-line program (start-up)"
)
declare -A expected=(
    [loop]=4500001500000 [nested]=275632 [fib]=46368 [append]=$'20000\n770' [array]=50006000000
    [collatz]=849666 [loop_400_globals]=4500001500000 [append_40000]=$'40000\n1539' [startup]=ok
)

# The variants are made from the plain programs, so that each differs from its model in one thing only: the
# loop finds its two variables among 400 globals (200 declared before them, 200 after, so that a search
# from either end passes them), and the appends go on to 40,000 characters.
globals() { for ((g = $1; g <= $2; g++)); do printf 'DEF g%03d:INT\n' "$g"; done; }
{ globals 1 200; grep '^DEF' "$peers/loop.bas"; globals 201 400; grep -v '^DEF' "$peers/loop.bas"; } \
    >"$work/loop_400_globals.bas"
sed 's/20000/40000/g' "$peers/append.bas" >"$work/append_40000.bas"
cp "$peers/startup.bas" "$work/startup.bas"
for name in "${workloads[@]}"; do cp "$peers/$name.bas" "$work/$name.bas"; done
for name in "${workloads[@]}" "${basalt_only[@]}"; do
    "$root/build/bin/basalt" build "$work/$name.bas" -o "$work/$name"
done

# This Brandy draws into a window of its own; SDL's dummy drivers give it none, so its programs write their
# result to standard error, where it also reports its workspace on lines of its own (heap.c: ...).
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# command_for INTERPRETER NAME: sets cmd to the command that runs one program.
command_for() {
    case "$1" in
        basalt) cmd=("$work/$2") ;;
        yabasic) cmd=(yabasic "$peers/$2.yab") ;;
        brandy) cmd=(brandy -quit "$peers/$2.bbc") ;;
        lua) cmd=(lua5.4 "$peers/$2.lua") ;;
    esac
}

# check INTERPRETER NAME: runs one program, stops the comparison unless it ends well with its expected
# result, and keeps its peak memory (KB) in memory[INTERPRETER/NAME].
declare -A memory
check() {
    local cmd status=0 output
    command_for "$1" "$2"
    /usr/bin/time -f %M -o "$work/memory" "${cmd[@]}" >"$work/output" 2>&1 </dev/null || status=$?
    if [[ "$1" == brandy ]]; then
        output="$(tr -d '\r' <"$work/output" | grep -v '^heap\.c:' || true)"
    else
        output="$(cat "$work/output")"
    fi
    # Brandy now and then ends in a segmentation fault (status 139) when it quits after a finished program;
    # with the whole result printed, that is a warning, not a failed check.
    if [[ "$1" == brandy && "$status" == 139 && "$output" == "${expected[$2]}" ]]; then
        echo "compare.sh: warning: brandy crashed as it quit after printing the result of $2" >&2
        status=0
    fi
    if ((status)) || [[ "$output" != "${expected[$2]}" ]]; then
        printf 'compare.sh: %s on %s (exit status %d) printed\n%s\ninstead of\n%s\n' \
            "$1" "$2" "$status" "$output" "${expected[$2]}" >&2
        exit 1
    fi
    memory[$1/$2]="$(tail -n 1 "$work/memory")"
}
for name in "${workloads[@]}"; do
    for interpreter in "${interpreters[@]}"; do check "$interpreter" "$name"; done
done
for name in "${basalt_only[@]}"; do check basalt "$name"; done
echo "Every program printed its expected result." >&2
if ((check_only)); then exit 0; fi

# Wall times in microseconds, per INTERPRETER/NAME a list of RUNS values.
declare -A times
timed() {
    local cmd start
    command_for "$1" "$2"
    start=${EPOCHREALTIME/./}
    "${cmd[@]}" >/dev/null 2>&1 </dev/null || true # what ends a run is in its check
    times[$1/$2]+="$((${EPOCHREALTIME/./} - start)) "
}
for ((round = 1; round <= runs; round++)); do
    echo "Round $round of $runs" >&2
    for name in "${workloads[@]}"; do
        for interpreter in "${interpreters[@]}"; do timed "$interpreter" "$name"; done
    done
    for name in "${basalt_only[@]}"; do timed basalt "$name"; done
done

# median INTERPRETER/NAME: the median wall time in microseconds; seconds US: the same in seconds.
median() {
    local -a list
    read -ra list <<<"${times[$1]}"
    printf '%s\n' "${list[@]}" | sort -n |
        awk '{ t[NR] = $1 } END { printf "%d", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}
seconds() { awk -v us="$1" 'BEGIN { printf "%.3f", us / 1e6 }'; }
# ratio A B: A ÷ B with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
megabytes() { awk -v k="${memory[$1]}" 'BEGIN { printf "%.1f", k / 1024 }'; }

echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(. /etc/os-release && echo "$PRETTY_NAME"), $runs runs" \
    "each: the median wall time of the whole process in seconds, and the peak memory of one run in MB."
echo "The last but one column is the faster of yabasic and brandy divided by Basalt: 1.00 or more means Basalt"
echo "is at least as fast as both. Lua is there for scale."
echo
echo "| Workload | Basalt | yabasic | brandy | lua | fastest BASIC peer ÷ Basalt |" \
    "MB: Basalt / yabasic / brandy / lua |"
echo "|---|---:|---:|---:|---:|---:|---|"
for name in "${workloads[@]}"; do
    declare -A m=()
    for interpreter in "${interpreters[@]}"; do m[$interpreter]="$(median "$interpreter/$name")"; done
    peer=$((m[yabasic] < m[brandy] ? m[yabasic] : m[brandy]))
    echo "| ${title[$name]} | $(seconds "${m[basalt]}") | $(seconds "${m[yabasic]}") | $(seconds "${m[brandy]}")" \
        "| $(seconds "${m[lua]}") | $(ratio "$peer" "${m[basalt]}") | $(megabytes "basalt/$name") /" \
        "$(megabytes "yabasic/$name") / $(megabytes "brandy/$name") / $(megabytes "lua/$name") |"
done
echo
echo "Basalt alone: the loop among 400 globals ÷ the plain loop (1.00: the globals cost nothing), 40,000"
echo "appends ÷ 20,000 (2.00: time grows with the length, 4.00: with its square), and the start-up."
echo
echo "| Basalt alone | seconds | ÷ | ratio | MB |"
echo "|---|---:|---|---:|---:|"
basalt_row() {
    local us
    us="$(median "basalt/$1")"
    if [[ -n "$2" ]]; then
        echo "| ${title[$1]} | $(seconds "$us") | ${title[$2]} | $(ratio "$us" "$(median "basalt/$2")")" \
            "| $(megabytes "basalt/$1") |"
    else
        echo "| ${title[$1]} | $(seconds "$us") | | | $(megabytes "basalt/$1") |"
    fi
}
basalt_row loop_400_globals loop
basalt_row append_40000 append
basalt_row startup ""
