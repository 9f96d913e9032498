#!/usr/bin/env bash
# Builds the seed corpora of the fuzzers from the golden scripts: each script translated to its program
# bytes seeds fuzz_program, and each of its statement lines seeds fuzz_line. The hand-made seeds in
# fuzz/seeds/ are copied beside them.
#   make_corpus.sh BASALT SCRIPTS_DIR SEEDS_DIR OUT_DIR
set -euo pipefail
export LC_ALL=C
basalt=$1 scripts=$2 seeds=$3 out=$4

rm -rf "$out"
mkdir -p "$out/program" "$out/line" "$out/expression"
cp "$seeds"/expression/* "$out/expression/"
cp "$seeds"/line/* "$out/line/"

for script in "$scripts"/*/*.bas; do
    family=$(basename "$(dirname "$script")")
    name="${family}_$(basename "$script" .bas)"
    program="$out/program/$name"
    ASAN_OPTIONS=detect_leaks=0 "$basalt" tokens --bytes "$script" >"$program"
    n=0
    while IFS= read -r line || [ -n "$line" ]; do
        line=${line%$'\r'}
        case "$line" in '' | "'") continue ;; esac
        n=$((n + 1))
        printf '%s' "$line" >"$out/line/${name}_$n"
    done <"$program"
done
