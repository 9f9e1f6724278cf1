#!/usr/bin/env bash
# instalador_test.sh ROOT BIN INSTALLER DELIVERY PREFIX XML TEMPLATE VERSION
#
# The Windows installer under Wine, silently, into a Horavant folder holding
# Horavant.ini and two of Horavant's tables: our files arrive, byte for byte
# the delivery folder's, with the uninstaller and the entry in Add/Remove
# Programs; a second installation over the first removes what the first
# listed and puts the same files back; an installation into a second
# Horavant folder gets an entry of its own, and its uninstaller removes that
# one and leaves the first folder's; the
# installed transtavora.exe imports the sample school into the default
# C:\HTEMP and tells its version; the uninstaller then leaves the folder
# exactly as it was and removes the entry. In a Wine prefix of its own, so
# that its C:\HTEMP and its registry are nobody else's.
set -euo pipefail
root=$1 bin=$2 installer=$3 delivery=$4 prefix=$5 xml=$6 template=$7 version=$8

work=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
}
trap cleanup EXIT
unset TRANSTAVORA_WORKDIR

failures=0
fail() {
  echo "FALLO: $*" >&2
  failures=$((failures + 1))
}
wine_run() { "$root/scripts/wine-run.sh" "$prefix" "$@"; }
keys='Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstaller='Desinstalar TransTavoraVelmora.exe'
list=TransTavoraVelmora-instalados.txt

# Two real tables of Horavant's, made by the build's own tools.
mkdir -p "$work/escuela/tablas"
cp "$xml" "$work/escuela/escuela.xml"
(cd "$work/escuela" && wine_run "$bin/transtavora.exe" import escuela.xml --workdir tablas --template "$template" &&
  wine_run "$bin/horavant-standin.exe" solve --workdir tablas) >/dev/null

# Horavant's folder, C:\Horavant, and nothing of an earlier run.
horavant=$prefix/drive_c/Horavant
rm -rf "$horavant" "$prefix/drive_c/HTEMP"
# entries: every entry of ours in Add/Remove Programs, one line each:
# "ROOT\KEY<TAB>InstallLocation".
entries() {
  local root_key entry
  for root_key in HKCU HKLM; do
    # A root without the folder of entries has none of ours.
    { wine_run reg query "$root_key\\$keys" 2>/dev/null || true; } | tr -d '\r' |
      { grep -E '\\TransTavoraVelmora(-[0-9A-F]{8})?$' || true; } | while read -r entry; do
      printf '%s\t%s\n' "$entry" \
        "$(wine_run reg query "$entry" /v InstallLocation | tr -d '\r' | sed -n 's/^ *InstallLocation *REG_SZ *//p')"
    done
  done
}
entries | cut -f1 | while read -r entry; do
  wine_run reg delete "$entry" /f >/dev/null 2>&1 || true
done
# Horavant makes its working folder; the tool does not.
mkdir -p "$horavant" "$prefix/drive_c/HTEMP"
printf '[Horavant]\r\nIdioma=ES\r\n[Transformadores]\r\nTransformado=0\r\n' >"$horavant/Horavant.ini"
cp "$work/escuela/tablas/PROFT.DBF" "$work/escuela/tablas/SOLUC.DBF" "$horavant/"

# snapshot NAME: every path in the folder, and the bytes of every file.
snapshot() {
  (cd "$horavant" && find . -mindepth 1 | sort >"$work/$1.rutas" &&
    find . -type f -exec sha256sum {} + | sort -k2 >"$work/$1.sumas")
}
snapshot antes

# installed WHAT: the folder holds what it held and the delivery folder, byte
# for byte, with the uninstaller and the list of what was installed.
installed() {
  snapshot instalado
  { cat "$work/antes.rutas"
    (cd "$delivery" && find . -mindepth 1)
    printf './%s\n' "$uninstaller" "$list"
  } | sort >"$work/esperado.rutas"
  diff "$work/esperado.rutas" "$work/instalado.rutas" >&2 || fail "$1: la carpeta no tiene lo esperado"
  (cd "$delivery" && find . -type f) | while read -r file; do
    cmp -s "$delivery/$file" "$horavant/$file" || fail "$1: $file no es el de la entrega"
  done
  [ -z "$(sort "$horavant/$list" | uniq -d)" ] || fail "$1: la lista repite líneas"
}

code=0
wine_run "$installer" /S '/D=C:\Horavant' || code=$?
[ "$code" -eq 0 ] || fail "el instalador terminó con $code"
installed "la instalación"
# As if an earlier version had installed a page this one lacks; and a line
# reaching outside the folder, which must be ignored.
echo fuera >"$horavant/ayuda/vieja.html"
printf 'ayuda\\vieja.html\r\n..\\Horavant\\Horavant.ini\r\n' >>"$horavant/$list"
wine_run "$installer" /S '/D=C:\Horavant' || code=$?
[ "$code" -eq 0 ] || fail "la segunda instalación terminó con $code"
installed "la segunda instalación"

# The entry in Add/Remove Programs: the machine's when the installer ran as an
# administrator (as Wine's user is), else the user's; exactly one of them,
# however often the folder is installed into.
entries >"$work/entradas"
[ "$(wc -l <"$work/entradas")" -eq 1 ] || fail "entradas en Agregar o quitar programas: $(cat "$work/entradas")"
first_entry=$(cut -f1 "$work/entradas" | head -n 1)
wine_run reg query "$first_entry" | tr -d '\r' >"$work/entrada.txt"
grep -Eq "DisplayVersion +REG_SZ +$version\$" "$work/entrada.txt" || fail "la entrada no dice la versión $version"
grep -Eq 'InstallLocation +REG_SZ +C:\\Horavant$' "$work/entrada.txt" || fail "la entrada no dice la carpeta"
grep -Fq 'DisplayName    REG_SZ    TransTavoraVelmora (C:\Horavant)' "$work/entrada.txt" ||
  fail "la entrada no dice su carpeta en el nombre"
grep -Fq "UninstallString    REG_SZ    \"C:\\Horavant\\$uninstaller\"" "$work/entrada.txt" ||
  fail "la entrada no dice el desinstalador"

# A second Horavant folder: an entry of its own beside the first, and its
# uninstaller takes that one away and leaves the first as it was.
otro=$prefix/drive_c/Horavant2
rm -rf "$otro"
mkdir -p "$otro"
cp "$horavant/Horavant.ini" "$otro/"
code=0
wine_run "$installer" /S '/D=C:\Horavant2' || code=$?
[ "$code" -eq 0 ] || fail "la instalación en C:\\Horavant2 terminó con $code"
entries | sort >"$work/entradas-dos"
[ "$(wc -l <"$work/entradas-dos")" -eq 2 ] || fail "tras instalar en dos carpetas: $(cat "$work/entradas-dos")"
[ "$(cut -f2 "$work/entradas-dos" | sort | tr '\n' ' ')" = 'C:\Horavant C:\Horavant2 ' ] ||
  fail "las dos entradas no dicen sus carpetas: $(cat "$work/entradas-dos")"
grep -Fxq "$(cat "$work/entradas")" "$work/entradas-dos" || fail "la segunda carpeta ha cambiado la entrada de la primera"
code=0
wine_run 'C:\Horavant2\'"$uninstaller" /S || code=$?
[ "$code" -eq 0 ] || fail "el desinstalador de C:\\Horavant2 terminó con $code"
WINEPREFIX=$prefix wineserver -w
entries >"$work/entradas-tras"
cmp -s "$work/entradas" "$work/entradas-tras" ||
  fail "quitar C:\\Horavant2 no deja solo la entrada de C:\\Horavant: $(cat "$work/entradas-tras")"
wine_run reg query "$first_entry" | tr -d '\r' | cmp -s - "$work/entrada.txt" ||
  fail "quitar C:\\Horavant2 ha cambiado la entrada de C:\\Horavant"
[ "$(ls -A "$otro")" = Horavant.ini ] || fail "quedan archivos en C:\\Horavant2: $(ls -A "$otro")"
rm -rf "$otro"

# The installed tool, with the working folder it uses by default.
code=0
(cd "$work/escuela" && wine_run 'C:\Horavant\transtavora.exe' import escuela.xml --template "$template") \
  >"$work/importacion.txt" 2>&1 || code=$?
[ "$code" -eq 0 ] || fail "la importación terminó con $code: $(cat "$work/importacion.txt")"
for table in ASIGNOMT PROFT AULAT CURSOST GRUPOST ASIGT DIASHORAST DIASHORAST2 PERIODOS; do
  [ -f "$prefix/drive_c/HTEMP/$table.DBF" ] || fail "falta $table.DBF en C:\\HTEMP"
done
reported=$(wine_run 'C:\Horavant\transtavora.exe' --version | tr -d '\r')
[ "$reported" = "transtavora $version" ] || fail "--version dice \"$reported\""

# The uninstaller as Add/Remove Programs starts it: it copies itself out of
# the folder and starts the copy, which removes the original; Wine's server
# ends once every program of the prefix has.
code=0
wine_run "C:\\Horavant\\$uninstaller" /S || code=$?
[ "$code" -eq 0 ] || fail "el desinstalador terminó con $code"
WINEPREFIX=$prefix wineserver -w
snapshot despues
diff "$work/antes.rutas" "$work/despues.rutas" >&2 || fail "la desinstalación no deja la carpeta como estaba"
diff "$work/antes.sumas" "$work/despues.sumas" >&2 || fail "Horavant.ini o las tablas no son los de antes"
[ -z "$(entries)" ] || fail "quedan entradas en Agregar o quitar programas: $(entries)"

[ "$failures" -eq 0 ]
