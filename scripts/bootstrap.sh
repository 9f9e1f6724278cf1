#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests, packages and
# demonstrates with.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libxml2-dev libxml2-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libsimpleini-dev libxcb1-dev
  clang libclang-rt-dev
  python3 python3-dbfread
  # Readers nobody here wrote: dbfread reads the tables, XBase walks
  # DIASHORAST2 through its production index.
  libdbd-xbase-perl
  fp-utils-3.2.2
  dpkg-dev file lintian man-db
  xvfb xauth xdotool x11-utils fonts-liberation fonts-dejavu-core
  # The Windows build: the cross compiler, Debian's sources of what it links
  # (googletest, and libxml2 fetched with apt-get and dpkg-source), Wine to
  # run it, what turns the icon into a Windows one, and what makes the
  # installer.
  g++-mingw-w64-x86-64-posix googletest dpkg-dev debian-archive-keyring wine64 wine
  librsvg2-bin icoutils nsis
)

missing=()
for p in "${PACKAGES[@]}"; do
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
