#!/usr/bin/env bash
# Builds Basalt if needed and runs a program: ./run.sh [FILE]
# With no FILE, runs the bundled demo.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/deps.sh" --native >&2
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBASALT_TESTS=OFF -DBASALT_SANITIZE=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)" >/dev/null

file="${1:-$root/examples/hello.bas}"
case "$file" in
    *.bas) exec "$root/build/bin/basalt" run "$file" ;;
    *)
        # Already-tokenized bytes: bind them and run the result.
        out="$(mktemp -d)/program"
        "$root/build/bin/basalt" bind --raw "$file" -o "$out"
        exec "$out"
        ;;
esac
