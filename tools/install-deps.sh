#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the program need, when any of
# them is missing. Quick when everything is there: it only asks dpkg.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev libgl-dev qt6-qpa-plugins
  libxlsxwriter-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  poppler-utils
  python3-xlrd python3-olefile
  python3-numpy python3-iapws python3-fluids
  fontconfig fonts-liberation2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
