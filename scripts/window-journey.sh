#!/usr/bin/env bash
# window-journey.sh BIN PREFIX WORK XML TEMPLATE
#
# Horavant's day through the Windows window, under Wine, as a person does it:
# in a Horavant folder of its own (WORK/Horavant: TransTavoraVelmora.exe,
# horavant-standin.exe and NIVELEX.DBF from BIN), `horavant-standin launch
# exportar` starts the window inside the stand-in's; tt_persona.exe answers
# the file dialog with WORK/escuela.xml (a copy of XML), "Plantillas
# Horarias" with TEMPLATE and the closing message; `horavant-standin solve`;
# `launch importar` the same way. Runs in the Wine prefix PREFIX (created on
# first use), whose C:\HTEMP it empties first; needs an X display.
#
# Leaves in WORK: HTEMP/ (a copy of C:\HTEMP at the end), the document written
# beside escuela.xml, and for each action launch-ACTION.out (what the
# launcher printed) and mensaje-ACTION.txt (the closing message).
set -euo pipefail

if [ $# -ne 5 ]; then
  echo "Uso: $0 BIN PREFIJO TRABAJO XML PLANTILLA" >&2
  exit 2
fi
bin=$1 prefix=$2 work=$3 xml=$4 template=$5
root=$(cd "$(dirname "$0")/.." && pwd)

wine_run() { "$root/scripts/wine-run.sh" "$prefix" "$@"; }
launcher_pid=""
cleanup() {
  if [ -n "$launcher_pid" ]; then kill "$launcher_pid" 2>/dev/null || true; fi
  # Whatever of ours is still running in the prefix, then its server.
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
}
trap cleanup EXIT

mkdir -p "$work/Horavant"
cp "$bin/TransTavoraVelmora.exe" "$bin/horavant-standin.exe" "$bin/NIVELEX.DBF" "$work/Horavant/"
cp "$xml" "$work/escuela.xml"
xml_windows=$(wine_run winepath -w "$work/escuela.xml") # creates the prefix on first use
htemp=$prefix/drive_c/HTEMP
rm -rf "$htemp"
mkdir -p "$htemp"

start_launch() {
  wine_run "$work/Horavant/horavant-standin.exe" launch "$1" >"$work/launch-$1.out" 2>&1 &
  launcher_pid=$!
}

finish_launch() {
  if ! wait "$launcher_pid"; then
    launcher_pid=""
    echo "window-journey.sh: horavant-standin launch $1 ha fallado:" >&2
    cat "$work/launch-$1.out" >&2
    exit 1
  fi
  launcher_pid=""
}

# A person's answer to one window (tt_persona.exe).
answer() {
  if ! wine_run "$bin/tt_persona.exe" "$@"; then
    echo "window-journey.sh: no se ha podido contestar: $*" >&2
    exit 1
  fi
}

start_launch exportar
answer archivo "$xml_windows"
answer plantilla "$template"
answer mensaje >"$work/mensaje-exportar.txt"
finish_launch exportar

wine_run "$work/Horavant/horavant-standin.exe" solve >"$work/solve.out"

start_launch importar
answer archivo "$xml_windows"
answer mensaje >"$work/mensaje-importar.txt"
finish_launch importar

cp -r "$htemp" "$work/HTEMP"
