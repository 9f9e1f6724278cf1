#!/usr/bin/env bash
# The Debian package as a school gets it: built from the default preset,
# checked with lintian, installed on this machine, used on the sample school
# (import, Horavant's part by the stand-in, export) with nothing but what it
# installed, and removed again without leaving anything of ours behind.
# Needs root: it installs and removes the package.
set -euo pipefail
cd "$(dirname "$0")/.."

fallo() {
  echo "test-package: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fallo "hay que ejecutarlo como root: instala y quita el paquete"
if dpkg-query -W -f='${Status}' transtavora 2>/dev/null | grep -q "install ok installed"; then
  fallo "el paquete transtavora ya está instalado en este equipo; quítelo antes (apt-get purge transtavora)"
fi

scripts/bootstrap.sh package
cmake --preset default
cmake --build --preset default
rm -rf build/default/paquetes
cpack --preset deb
PAQUETE="$(ls build/default/paquetes/transtavora_*.deb)"
VERSION="$(dpkg-deb -f "$PAQUETE" Version)"
echo "== Paquete: $PAQUETE"

echo "== lintian"
# Every tag, down to the informational, experimental and pedantic ones: what
# cannot be fixed is overridden, with the reason, in
# packaging/debian/lintian-overrides, so any tag shown is something to fix.
ETIQUETAS="$(lintian -I -E --pedantic --fail-on none "$PAQUETE")" || fallo "lintian no ha podido revisar el paquete"
if [ -n "$ETIQUETAS" ]; then
  echo "$ETIQUETAS" >&2
  fallo "lintian encuentra algo que arreglar en el paquete (arriba)"
fi
echo "   sin etiquetas (lintian -I -E --pedantic)"

PRUEBA="$(mktemp -d "${TMPDIR:-/tmp}/transtavora-paquete.XXXXXX")"
INSTALADO=0
limpiar() {
  if [ "$INSTALADO" -eq 1 ]; then apt-get purge -y -qq transtavora >/dev/null 2>&1 || true; fi
  rm -rf "$PRUEBA"
}
trap limpiar EXIT

echo "== Instalación"
dpkg-deb -c "$PAQUETE" | awk '{ print substr($6, 2) }' | sed 's|/$||' >"$PRUEBA/contenido"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$PWD/$PAQUETE" >/dev/null
INSTALADO=1

# The stand-in for Horavant is for tests and demonstrations: off users' PATH.
if command -v horavant-standin >/dev/null; then
  fallo "horavant-standin está en el PATH ($(command -v horavant-standin))"
fi
[ -x /usr/lib/transtavora/horavant-standin ] || fallo "falta /usr/lib/transtavora/horavant-standin"

# The version the programs show is the package's, without its Debian revision.
[ "$(transtavora --version)" = "transtavora ${VERSION%-*}" ] ||
  fallo "transtavora --version dice \"$(transtavora --version)\"; el paquete es $VERSION"
dpkg -L transtavora | grep -qx /usr/share/man/man1/transtavora.1.gz || fallo "el paquete no trae transtavora(1)"
# Systems that leave manual pages out (dpkg path-exclude) have no file to find.
if [ -e /usr/share/man/man1/transtavora.1.gz ]; then
  man -w transtavora >/dev/null || fallo "man no encuentra la página transtavora(1)"
fi
for archivo in /usr/lib/transtavora/NIVELEX.DBF /usr/lib/transtavora/VELMORA.chm \
  /usr/lib/transtavora/ayuda/index.html /usr/share/applications/transtavora.desktop; do
  [ -f "$archivo" ] || fallo "falta $archivo"
done

echo "== La escuela de ejemplo con los programas instalados"
# As a user would run them: from PATH, without --app-dir, far from the sources.
cp data/sample/exportacion_ies_rio_albeda.xml "$PRUEBA/"
mkdir "$PRUEBA/htemp"
(
  cd "$PRUEBA"
  transtavora import exportacion_ies_rio_albeda.xml --workdir htemp --template 4401 >importacion.txt
  /usr/lib/transtavora/horavant-standin solve --workdir htemp >solucion.txt
  transtavora export exportacion_ies_rio_albeda.xml --workdir htemp >exportacion.txt
) || fallo "la escuela de ejemplo no ha pasado; salida en $PRUEBA"
head -n 1 "$PRUEBA/importacion.txt" | grep -qx "Proceso finalizado" || fallo "la importación no terminó"
grep -q "^  PERIODOS: 1$" "$PRUEBA/importacion.txt" || fallo "la importación no escribió PERIODOS"
grep -q "^Archivo escrito: " "$PRUEBA/exportacion.txt" || fallo "la exportación no escribió su archivo"
[ -s "$PRUEBA/ResultadoTavoraexportacion_ies_rio_albeda.xml" ] || fallo "falta el archivo para Velmora"
sed 's/^/   /' "$PRUEBA/importacion.txt" "$PRUEBA/exportacion.txt"

echo "== NIVELEX.DBF como usuario sin privilegios"
# The installed table is the administrator's: a user's rebuild is refused
# for the folder, without naming a file it never made, and changes nothing.
transtavora nivelex >"$PRUEBA/nivelex.csv"
chmod 755 "$PRUEBA"
chmod 644 "$PRUEBA/nivelex.csv"
ANTES="$(sha256sum /usr/share/transtavora/NIVELEX.DBF)"
if setpriv --reuid=65534 --regid=65534 --clear-groups \
  transtavora nivelex --desde "$PRUEBA/nivelex.csv" >/dev/null 2>"$PRUEBA/nivelex.err"; then
  fallo "un usuario sin privilegios ha podido rehacer NIVELEX.DBF"
fi
grep -q "^No se puede escribir en la carpeta /usr/share/transtavora, la de NIVELEX.DBF: acceso denegado\." \
  "$PRUEBA/nivelex.err" || fallo "nivelex --desde como usuario dice: $(cat "$PRUEBA/nivelex.err")"
[ "$(sha256sum /usr/share/transtavora/NIVELEX.DBF)" = "$ANTES" ] || fallo "NIVELEX.DBF ha cambiado"
sed 's/^/   /' "$PRUEBA/nivelex.err"

echo "== Desinstalación"
apt-get purge -y -qq transtavora >/dev/null
INSTALADO=0
dpkg-query -W transtavora >/dev/null 2>&1 && fallo "dpkg aún conoce el paquete transtavora"
QUEDAN=()
while read -r ruta; do
  [ -n "$ruta" ] || continue
  # Folders the system shares (/usr/bin, /usr/share/man/man1...) stay.
  if [ -L "$ruta" ] || [ -f "$ruta" ]; then QUEDAN+=("$ruta"); fi
done <"$PRUEBA/contenido"
for carpeta in /usr/lib/transtavora /usr/share/transtavora /usr/share/doc/transtavora; do
  [ -e "$carpeta" ] && QUEDAN+=("$carpeta")
done
[ ${#QUEDAN[@]} -eq 0 ] || fallo "quedan archivos del paquete: ${QUEDAN[*]}"
echo "Paquete $VERSION: construido, instalado, probado y quitado sin dejar nada."
