#!/usr/bin/env bash
# Installs what is missing, builds Basalt (the everyday build in build/, the sanitizer build in build-asan/
# and the win32 run-time in build-win32/), and runs every test: the unit and script tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and every script again on the win32 run-time under Wine.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBASALT_TESTS=OFF -DBASALT_SANITIZE=OFF \
    -DBASALT_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBASALT_WERROR=ON >/dev/null
cmake --build build-win32 -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBASALT_SANITIZE=ON -DBASALT_WERROR=ON \
    -DBASALT_WIN32_RUNTIME="$PWD/build-win32/bin/basalt-runtime.exe" >/dev/null
cmake --build build-asan -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
ctest --output-on-failure -j "$jobs"
