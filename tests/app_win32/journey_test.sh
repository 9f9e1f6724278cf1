#!/usr/bin/env bash
# journey_test.sh ROOT BIN PREFIX XML TEMPLATE
#
# Horavant's day through the Windows window under Wine
# (scripts/window-journey.sh), checked: Horavant.ini says 1 after both
# launches, the nine tables are in C:\HTEMP, the document is beside the
# school's file; and the tables and the document are byte for byte what
# transtavora.exe makes of the same file with the same template and solution.
# Exit code 77 (skipped) without an X display.
set -euo pipefail
root=$1 bin=$2 prefix=$3 xml=$4 template=$5

if [ -z "${DISPLAY:-}" ]; then
  echo "Sin pantalla X (DISPLAY): no se recorre el día por la ventana."
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The documents' fecha, the same for the window and the tool.
export SOURCE_DATE_EPOCH=1767349230

"$root/scripts/window-journey.sh" "$bin" "$prefix" "$work/ventana" "$xml" "$template"

failures=0
fail() {
  echo "FALLO: $*" >&2
  failures=$((failures + 1))
}

for action in exportar importar; do
  grep -qx 'Transformado: 1' "$work/ventana/launch-$action.out" ||
    fail "launch $action: $(cat "$work/ventana/launch-$action.out")"
  grep -qx 'Proceso finalizado' "$work/ventana/mensaje-$action.txt" ||
    fail "mensaje de $action: $(cat "$work/ventana/mensaje-$action.txt")"
done
for table in ASIGNOMT PROFT AULAT CURSOST GRUPOST ASIGT DIASHORAST DIASHORAST2 PERIODOS; do
  [ -f "$work/ventana/HTEMP/$table.DBF" ] || fail "falta $table.DBF en C:\\HTEMP"
done
document=ResultadoTavoraescuela.xml
[ -f "$work/ventana/$document" ] || fail "falta $document junto al archivo de la escuela"

# The command-line tool on the same input and the window's solution.
tool() { (cd "$work/herramienta" && "$root/scripts/wine-run.sh" "$prefix" "$bin/transtavora.exe" "$@") >/dev/null; }
mkdir -p "$work/herramienta/HTEMP"
cp "$xml" "$work/herramienta/escuela.xml"
tool import escuela.xml --workdir HTEMP --template "$template"
cp "$work/ventana/HTEMP/SOLUC.DBF" "$work/herramienta/HTEMP/"
tool export escuela.xml --workdir HTEMP
# A backup entry's report and record name the paths as each run was given them.
diff -r -x informe.txt -x registro.txt "$work/ventana/HTEMP" "$work/herramienta/HTEMP" >&2 ||
  fail "las tablas de la ventana no son las de transtavora.exe"
cmp "$work/ventana/$document" "$work/herramienta/$document" >&2 ||
  fail "el documento de la ventana no es el de transtavora.exe"

[ "$failures" -eq 0 ]
