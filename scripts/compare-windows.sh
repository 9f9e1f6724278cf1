#!/usr/bin/env bash
# The Windows programs under Wine against the Linux ones, on the sample school:
# the same tables, the same solution, the same document, the same exit codes
# and messages. Needs both builds (build/default and build/windows, with its
# Wine prefix); CI runs it after both test suites.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux=$root/build/default/bin
windows=$root/build/windows/bin
prefix=$root/build/windows/wineprefix
sample=$root/data/sample/exportacion_ies_rio_albeda.xml
template=4401
for program in "$linux/transtavora" "$linux/horavant-standin" "$windows/transtavora.exe" \
  "$windows/horavant-standin.exe"; do
  [ -x "$program" ] || { echo "compare-windows.sh: falta $program: compile los presets default y windows" >&2; exit 2; }
done

# 2026-01-02 10:20:30 UTC: the document's fecha is the same on both.
export SOURCE_DATE_EPOCH=1767349230
unset TRANSTAVORA_WORKDIR
work=$(mktemp -d)
htemp=$prefix/drive_c/HTEMP
cleanup() {
  rm -rf "$work" "$htemp"
  WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
}
trap cleanup EXIT

failures=0
fail() {
  echo "DISTINTO: $*" >&2
  failures=$((failures + 1))
}

wine_run() { "$root/scripts/wine-run.sh" "$prefix" "$@"; }

# run SIDE NAME PROGRAM ARGS...: runs a tool of one side (linux or windows) in
# that side's folder, keeping its exit code, stdout and stderr under NAME.
# Paths in the arguments are relative, so both sides print the same text but
# for the separator after the folders named here.
run() {
  local side=$1 name=$2 program=$3
  shift 3
  local out=$work/out/$side/$name
  mkdir -p "$out"
  local code=0
  if [ "$side" = linux ]; then
    (cd "$work/$side" && "$linux/$program" "$@") >"$out/stdout" 2>"$out/stderr" || code=$?
  else
    (cd "$work/$side" && wine_run "$windows/$program.exe" "$@") >"$out/stdout" 2>"$out/stderr" || code=$?
    sed -i 's#\(HTEMP\|sin-periodos\|vacia\|TransTavora-copias\)\\#\1/#g' "$out/stdout" "$out/stderr"
  fi
  echo "$code" >"$out/code"
}

# both NAME PROGRAM ARGS...: the same command on both sides, compared.
both() {
  local name=$1
  run linux "$@"
  run windows "$@"
  local what
  for what in code stdout stderr; do
    if ! cmp -s "$work/out/linux/$name/$what" "$work/out/windows/$name/$what"; then
      fail "$name: $what"
      diff "$work/out/linux/$name/$what" "$work/out/windows/$name/$what" | head -20 >&2 || true
    fi
  done
  echo "$name: código $(cat "$work/out/linux/$name/code")"
}

# same_folder WHAT: the working folders of both sides, byte for byte.
same_folder() {
  # A backup entry's report names the paths as each run was given them.
  if ! diff -r -x informe.txt -x registro.txt "$work/linux/HTEMP" "$work/windows/HTEMP" >"$work/diff" 2>&1; then
    fail "carpeta de trabajo tras $1"
    head -20 "$work/diff" >&2
  fi
}

for side in linux windows; do
  mkdir -p "$work/$side/HTEMP" "$work/$side/vacia"
  cp "$sample" "$work/$side/escuela.xml"
  printf '<SERVICIO><BLOQUE_DATOS><grupo_datos seq="MATERIAS">' >"$work/$side/rota.xml"
  printf '<?xml version="1.0"?><HORARIOS><BLOQUE_DATOS/></HORARIOS>' >"$work/$side/ajena.xml"
done

# The day's journey.
both importacion transtavora import escuela.xml --workdir HTEMP --template "$template"
same_folder "la importación"
both solucion horavant-standin solve --workdir HTEMP
same_folder "la solución"
both exportacion transtavora export escuela.xml --workdir HTEMP
same_folder "la exportación"
if ! cmp -s "$work/linux/ResultadoTavoraescuela.xml" "$work/windows/ResultadoTavoraescuela.xml"; then
  fail "documento exportado"
fi

# The same day through the Windows window, as Horavant and a person do it
# (scripts/window-journey.sh, in a Wine prefix of its own): the tables and
# the document are the Linux tool's. Needs an X display.
if [ -n "${DISPLAY:-}" ]; then
  "$root/scripts/window-journey.sh" "$windows" "$root/build/windows/wineprefix-viaje" "$work/ventana" "$sample" \
    "$template" >/dev/null
  # A backup entry's report names the paths as each run was given them.
  if ! diff -r -x informe.txt -x registro.txt "$work/linux/HTEMP" "$work/ventana/HTEMP" >"$work/diff" 2>&1; then
    fail "carpeta de trabajo tras el día por la ventana"
    head -20 "$work/diff" >&2
  fi
  if ! cmp -s "$work/linux/ResultadoTavoraescuela.xml" "$work/ventana/ResultadoTavoraescuela.xml"; then
    fail "documento exportado por la ventana"
  fi
  echo "ventana: el día por horavant-standin launch"
else
  echo "compare-windows.sh: sin pantalla X (DISPLAY) no se compara el día por la ventana" >&2
fi

# What stops a run, and the command line's own answers.
for side in linux windows; do
  cp -r "$work/$side/HTEMP" "$work/$side/sin-periodos"
  rm "$work/$side/sin-periodos/PERIODOS.DBF"
done
both sin-argumentos transtavora
both version transtavora --version
both ayuda transtavora --help
both opcion-desconocida transtavora import escuela.xml --nada
both sin-archivo transtavora import no-existe.xml --workdir HTEMP
both xml-roto transtavora import rota.xml --workdir HTEMP
both xml-ajeno transtavora import ajena.xml --workdir HTEMP
both sin-plantilla transtavora import escuela.xml --workdir HTEMP
both plantilla-desconocida transtavora import escuela.xml --workdir HTEMP --template 9999
both sin-nivelex transtavora import escuela.xml --workdir HTEMP --template "$template" --app-dir vacia
both sin-periodos transtavora export escuela.xml --workdir sin-periodos
both sin-tablas transtavora export escuela.xml --workdir vacia
both exportar-sin-archivo transtavora export no-existe.xml --workdir HTEMP
same_folder "las paradas"

# The lookup table each build ships, but for the date of its making (bytes 1-3).
if ! cmp -s <(head -c 1 "$linux/NIVELEX.DBF"; tail -c +5 "$linux/NIVELEX.DBF") \
  <(head -c 1 "$windows/NIVELEX.DBF"; tail -c +5 "$windows/NIVELEX.DBF"); then
  fail "NIVELEX.DBF"
fi

# Horavant's C:\HTEMP is the same folder for both: the Windows import writes it
# by default, and the Linux export finds it through the Wine prefix.
rm -rf "$htemp"
mkdir -p "$htemp"
(cd "$work/windows" && wine_run "$windows/transtavora.exe" import escuela.xml --template "$template") >/dev/null
cp "$work/linux/HTEMP/SOLUC.DBF" "$htemp/"
mkdir -p "$work/cruce"
cp "$sample" "$work/cruce/escuela.xml"
(cd "$work/cruce" && WINEPREFIX=$prefix "$linux/transtavora" export escuela.xml) >/dev/null
if ! cmp -s "$work/linux/ResultadoTavoraescuela.xml" "$work/cruce/ResultadoTavoraescuela.xml"; then
  fail "C:\\HTEMP de Wine y la carpeta por omisión de Linux"
fi

if [ "$failures" -ne 0 ]; then
  echo "compare-windows.sh: $failures diferencias entre Linux y Windows" >&2
  exit 1
fi
echo "compare-windows.sh: Linux y Windows dan lo mismo"
