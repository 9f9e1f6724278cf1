#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# Runs a Windows program under Wine in the prefix PREFIX, quietly, creating
# the prefix on first use. The windows preset's emulator: the build runs
# make-nivelex.exe and lists the test cases through it, ctest runs the tests.
set -euo pipefail

prefix=$1
shift

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# One locale for every run: Wine resets the user's regional settings when it
# changes. C.UTF-8 is on every machine and reads as en-US, code page 1252.
export LC_ALL=C.UTF-8
# No Mono or Gecko: nothing of ours needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="

if command -v wine >/dev/null; then
  wine=wine
elif [ -x /usr/lib/wine/wine64 ]; then
  wine=/usr/lib/wine/wine64
else
  echo "wine-run.sh: Wine no está instalado (paquetes wine y wine64)" >&2
  exit 127
fi

# A fresh prefix, with the date and time formats the Linux build writes set as
# a user would set them in the regional settings: the documents of both builds
# then compare byte for byte.
create_prefix() {
  local key='HKCU\Control Panel\International'
  rm -rf "$prefix"
  "$wine" wineboot --init &&
    "$wine" reg add "$key" /v sShortDate /d dd/MM/yyyy /f &&
    "$wine" reg add "$key" /v sTimeFormat /d HH:mm:ss /f &&
    wineserver -w # the registry is on disk before anyone else starts
}

# Made once, under a lock: the build and ctest start several programs at once.
if [ ! -e "$prefix/.tt-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -e "$prefix/.tt-ready" ]; then
    if ! create_prefix >"$prefix.log" 2>&1; then
      echo "wine-run.sh: no se puede crear el prefijo de Wine $prefix:" >&2
      cat "$prefix.log" >&2
      exit 1
    fi
    touch "$prefix/.tt-ready"
  fi
  exec 9>&-
fi

exec "$wine" "$@"
