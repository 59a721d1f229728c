#!/usr/bin/env bash
# Installs every Debian package Pavonel needs to build, test and run.
# Idempotent: packages already present are left alone.
set -euo pipefail

# What building needs (compilers, libraries, the tools the build runs)...
build_packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-dev mold
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libqt6sql6-sqlite qt6-image-formats-plugins
  libgl-dev libx11-dev zlib1g-dev libid3-3.8.3-dev libtag1-dev libhunspell-dev libhyphen-dev
  libsqlite3-dev sqlite3 libmdb3 libmdbsql3 mdbtools-dev libfreexl-dev libzip-dev libsecret-1-dev
  libcurl4-openssl-dev libcdio-dev libsane-dev libgraphicsmagick++1-dev libtiff-dev
  libfontconfig-dev libfreetype-dev libuemf-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)
# ...and what the program, its tests and benchmarks use when they run.
run_packages=(
  qt6-translations-l10n
  hunspell-fr hunspell-en-gb hunspell-en-us hunspell-de-de hunspell-es hunspell-it hunspell-nl hunspell-sv
  hyphen-fr hyphen-de hyphen-en-us hyphen-es hyphen-it hyphen-nl hyphen-sv
  mdbtools python3-openpyxl graphicsmagick
  fontconfig fonts-liberation fonts-liberation2 fonts-dejavu-core
  xvfb xauth x11-utils openbox xsettingsd xdotool xclip imagemagick poppler-utils xdg-utils shared-mime-info locales libwmf-bin fonts-urw-base35 python3 zbar-tools
  x11-xserver-utils bc file gdb stress-ng
  cups-daemon cups-client cups-filters
  chromium
  desktop-file-utils appstream
  python3-aiosmtpd openssl
  dbus-daemon dbus-bin
)
# "install-deps.sh build" installs the first list only (CI builds with it
# while the second installs); without it, both.
packages=("${build_packages[@]}")
[ "${1:-}" = build ] || packages+=("${run_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests format numbers under LC_NUMERIC=fr_FR.UTF-8 to catch a decimal comma.
[ "${1:-}" = build ] && exit 0
if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
  grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'fr_FR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
