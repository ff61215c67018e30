#!/usr/bin/env bash
# Installs the Debian packages that building, packaging, running and testing Kalimo need
# (LLVM's linker for the builds; clang and clang-tidy for the fuzz targets and the checks
# that CI runs).
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ lld pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6
  libpugixml-dev libmad0-dev portaudio19-dev libsqlite3-dev libelf-dev libsoundtouch-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine
  espeak-ng flite sox lame madplay
  fonts-wine fonts-liberation fonts-dejavu-core fonts-arphic-uming fonts-arphic-gbsn00lp
  xvfb xauth
  clang libclang-rt-14-dev clang-tidy
  dpkg-dev file lintian desktop-file-utils appstream shared-mime-info libglib2.0-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
