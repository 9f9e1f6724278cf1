#!/usr/bin/env bash
# Installs the Debian packages for what is about to be done, and nothing more:
#   scripts/bootstrap.sh [PURPOSE...]     (no PURPOSE: all of them)
# PURPOSE is one of
#   demo         the programs the demo runs: transtavora, horavant-standin
#   demo-window  and the Qt window, with the display the demo answers it on
#   tests        the whole Linux build and its test suite
#   package      the Debian package, checked with lintian and installed
#   fuzz         the libFuzzer targets (clang)
#   windows      the Windows build and its suite under Wine
#   all          everything above (CI)
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

# The Linux programs (src/core, src/cli, the stand-in's X11 launcher).
DEMO=(g++ cmake ninja-build pkg-config libxml2-dev libsimpleini-dev libxcb1-dev)
# The window and what the demo answers it with on a display of its own.
DEMO_WINDOW=("${DEMO[@]}" qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
  xvfb xdotool fonts-dejavu-core)
# The whole default preset: tests, the help compiled with chmcmd, the
# benchmark beside xmllint, the tables read by other dBase readers (dbfread;
# XBase walks DIASHORAST2 through its production index), the NIVELEX round
# trip through LibreOffice, the window's tests on xvfb-run.
TESTS=("${DEMO_WINDOW[@]}" libgtest-dev libgmock-dev libxml2-utils
  python3 python3-dbfread libdbd-xbase-perl fp-utils-3.2.2
  xauth x11-utils fonts-liberation libreoffice-calc)
PACKAGE=("${TESTS[@]}" dpkg-dev file lintian man-db)
FUZZ=("${DEMO[@]}" clang libclang-rt-dev)
# The cross compiler, Debian's sources of what it links (googletest, and
# libxml2 fetched with apt-get and dpkg-source), Wine to run it, what turns
# the icon into a Windows one and reads resources back, what makes the
# installer, and the help and the display its tests use.
WINDOWS=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest dpkg-dev debian-archive-keyring
  wine64 wine librsvg2-bin icoutils nsis libsimpleini-dev fp-utils-3.2.2 python3
  xvfb xauth fonts-dejavu-core)

uso() {
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
}

PACKAGES=()
[ $# -gt 0 ] || set -- all
for proposito in "$@"; do
  case "$proposito" in
    demo) PACKAGES+=("${DEMO[@]}") ;;
    demo-window) PACKAGES+=("${DEMO_WINDOW[@]}") ;;
    tests) PACKAGES+=("${TESTS[@]}") ;;
    package) PACKAGES+=("${PACKAGE[@]}") ;;
    fuzz) PACKAGES+=("${FUZZ[@]}") ;;
    windows) PACKAGES+=("${WINDOWS[@]}") ;;
    all) PACKAGES+=("${PACKAGE[@]}" "${FUZZ[@]}" "${WINDOWS[@]}") ;;
    -h | --help) uso; exit 0 ;;
    *) echo "bootstrap.sh: propósito desconocido: $proposito" >&2; uso >&2; exit 2 ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${PACKAGES[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Instalando paquetes: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
