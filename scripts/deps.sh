#!/usr/bin/env bash
# Installs what building and testing Basalt needs on a Debian 12 machine, when it is missing.
#   usage: deps.sh [--native | --bench]
#
# Beside the native tool chain this is the win32 build's: the mingw-w64 cross compiler for 32-bit Windows
# and Wine with its 32-bit half, which needs the i386 architecture enabled. With --native (what run.sh
# needs) only the native tool chain is installed; with --bench (what bench/compare.sh needs) the native
# tool chain and the interpreters Basalt is compared with, and GNU time for their peak memory.
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libffi-dev libbenchmark-dev pkg-config)
case "${1:-}" in
    --native) ;;
    --bench) packages+=(yabasic brandy lua5.4 time) ;;
    *) packages+=(g++-mingw-w64-i686 wine wine32:i386) ;;
esac
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${sudo_cmd[@]}" dpkg --add-architecture i386
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
