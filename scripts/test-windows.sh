#!/usr/bin/env bash
# Builds the Windows programs (MinGW-w64) and runs the whole test suite under
# Wine, in the build's own Wine prefix (build/windows/wineprefix), on a private
# X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh windows
cmake --preset windows
cmake --build --preset windows

prefix=build/windows/wineprefix
# Wine's server outlives the last program by a few seconds: wait for it, so
# nothing is left running.
trap 'WINEPREFIX=$PWD/$prefix wineserver -w 2>/dev/null || true' EXIT
# Horavant's C:\HTEMP starts out missing: the test of the default working
# folder only runs where it would touch no real one.
rm -rf "$prefix/drive_c/HTEMP"
# Wine itself now and then fails to start a program under load (cmd.exe's
# 9009, "wine client error: recvmsg"): a failed test gets two more tries, and
# the log keeps every failure, so a test that fails for its own reasons
# still fails three times.
scripts/with-xvfb.sh ctest --preset windows --repeat until-pass:3
