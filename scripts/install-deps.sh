#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Safe to run any number of times: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-multimedia-dev qt6-websockets-dev qt6-svg-dev
  libqt6sql6-sqlite libqt6sql6-psql qt6-image-formats-plugins qt6-l10n-tools qt6-translations-l10n qt6-tools-dev
  qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev
  libsodium-dev  # Argon2id for the club server's password hashes
  libboost1.81-dev  # the club server's HTTP front (Boost.Beast, Boost.Asio)
  chromium chromium-driver python3-selenium  # the browser test of the club's web pages
  libsqlite3-dev  # the club server's online backup of a live database
  locales  # locale sources: the club tests make a comma-decimal locale to check the wire numbers
  xvfb xauth espeak-ng sox pulseaudio pulseaudio-utils
  desktop-file-utils appstream groff-base  # checks of the desktop entry, the metainfo and the manual pages
  dpkg-dev file  # make package: dpkg-shlibdeps finds the packages' library dependencies
  fonts-fantasque-sans fonts-comic-neue fonts-sil-andika fonts-liberation2 fonts-dejavu-core iso-flags-svg
  iso-codes  # the country names in Russian, German and French, made into a table at build time
  libxcb1-dev  # korvel-start-bench watches the X server for the first window
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
