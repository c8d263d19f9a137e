#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# this machine lacks. Safe to run again: it installs nothing that is present.
set -euo pipefail

packages=(
  cmake make ccache g++ googletest libgtest-dev clang libclang-rt-14-dev
  mingw-w64 g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64
  wine wine64 xvfb x11-utils xdotool imagemagick
  cups cups-bsd printer-driver-cups-pdf poppler-utils fonts-liberation2
  nlohmann-json3-dev zip unzip clang-format python3-jsonschema libfreetype-dev
  locales fonts-ipafont-gothic tesseract-ocr tesseract-ocr-jpn
  fonts-wqy-microhei fonts-nanum tesseract-ocr-chi-sim tesseract-ocr-kor
  qemu-system-x86 qemu-utils mmdebstrap e2fsprogs arch-test
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exec "$(dirname "${BASH_SOURCE[0]}")/locale-setup.sh"

echo "setup: installing ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
"$(dirname "${BASH_SOURCE[0]}")/locale-setup.sh"
