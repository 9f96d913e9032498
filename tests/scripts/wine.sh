#!/usr/bin/env bash
# Runs the win32 build under Wine for the tests, in a Wine prefix of its own.
#   usage: wine.sh start PREFIX          create or update the prefix and keep a Wine server running for it
#          wine.sh stop PREFIX           stop that server
#          wine.sh run PREFIX PROGRAM    run a Windows program with this shell's standard streams
# Wine runs without a display, so a message box cannot be shown and the run-time writes its error report to
# standard error. Wine's own diagnostics and its offers to install Mono and Gecko are switched off, and so is
# its desktop process (explorer.exe): without a display it only fails, and while one lingers, hung for ten
# seconds on services it cannot start, the next program's message box waits for it.
set -euo pipefail

command=$1
export WINEPREFIX=$2
shift 2
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,explorer.exe="
unset DISPLAY WAYLAND_DISPLAY

case "$command" in
    start)
        mkdir -p "$WINEPREFIX"
        # The server stays while tests come and go, and ends by itself a minute after the last one (one that
        # is running already, from an earlier run, serves as well). It and the services wineboot starts
        # outlive this script, so none of them may hold its output open: the test runner waits for that.
        wineserver -p60 </dev/null >/dev/null 2>&1 || true
        wineboot --init </dev/null >/dev/null 2>&1
        ;;
    stop)
        wineserver -k 2>/dev/null || true
        ;;
    run)
        exec wine "$@"
        ;;
    *)
        echo "wine.sh: unknown command '$command'" >&2
        exit 2
        ;;
esac
