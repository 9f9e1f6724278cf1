#!/usr/bin/env bash
# nivelex_libreoffice_test.sh BIN
#
# NIVELEX.DBF edited in a spreadsheet, as a school does it: `transtavora
# nivelex` writes the CSV; LibreOffice Calc, in a Spanish locale and with a
# fresh profile, opens it with the options its text import dialog proposes
# (',', ';' and tab as separators, '"' around text, UTF-8) and saves it as CSV
# with its own defaults; `transtavora nivelex --desde` reads what it saved, and
# the table prints exactly as before. Skipped (77) without LibreOffice.
set -euo pipefail
bin=$1
if ! command -v soffice >/dev/null; then
  echo "Sin LibreOffice (soffice, paquete libreoffice-calc): se omite."
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/programa" "$work/perfil" "$work/calc"

# The shipped rows, and values a spreadsheet could split, requote or mangle.
{
  "$bin/transtavora" nivelex --app-dir "$bin"
  printf '%s\n' '9001;FPB;"Cocina, y Gastronomía"' '9002;ESO;"Uno; dos"' '9003;"B ""1""";"Dice ""hola"""' \
    '9004; BAC ;1º de Bachillerato' '9005;FP;"Línea con,  comas, y ; puntos y coma"'
} >"$work/origen.csv"
"$bin/transtavora" nivelex --app-dir "$work/programa" --desde "$work/origen.csv" >/dev/null
"$bin/transtavora" nivelex --app-dir "$work/programa" >"$work/nivelex.csv"

inicio=$(date +%s%N)
if ! LANG=es_ES.UTF-8 LC_ALL='' HOME="$work/perfil" timeout 180 soffice --headless \
  "-env:UserInstallation=file://$work/perfil" --infilter="CSV:44/59/9,34,76,1" \
  --convert-to csv --outdir "$work/calc" "$work/nivelex.csv" >"$work/soffice.log" 2>&1 ||
  [ ! -s "$work/calc/nivelex.csv" ]; then
  cat "$work/soffice.log" >&2
  echo "LibreOffice no ha guardado el CSV" >&2
  exit 1
fi
echo "LibreOffice: $((($(date +%s%N) - inicio) / 1000000)) ms para abrir y guardar el CSV"
echo "Lo que guardó (primeras líneas y las añadidas):"
head -n 2 "$work/calc/nivelex.csv"
tail -n 5 "$work/calc/nivelex.csv"
if cmp -s "$work/nivelex.csv" "$work/calc/nivelex.csv"; then
  echo "LibreOffice ha guardado el CSV tal cual: la prueba no ve sus comillas ni su separador" >&2
  exit 1
fi

"$bin/transtavora" nivelex --app-dir "$work/programa" --desde "$work/calc/nivelex.csv"
"$bin/transtavora" nivelex --app-dir "$work/programa" >"$work/despues.csv"
if ! diff "$work/nivelex.csv" "$work/despues.csv"; then
  echo "La tabla no es la misma tras pasar por LibreOffice (arriba, las diferencias)" >&2
  exit 1
fi
echo "La tabla vuelve igual: $(($(wc -l <"$work/despues.csv") - 1)) filas."
