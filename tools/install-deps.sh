#!/usr/bin/env bash
# Installs the Debian packages that are missing for a set of work, asking dpkg first, so that it
# is quick when everything is there:
#   tools/install-deps.sh run    building and running the program (make run)
#   tools/install-deps.sh test   the same, and what the tests and benchmarks need (make test)
# Installs through sudo when not run as root.
set -euo pipefail

set_name="${1:-test}"

# Building and running the program: the compiler and build tools, Qt, the .xlsx library, and a
# proportional sans-serif font family (DejaVu, on every Debian desktop) for the windows; the MIME
# and desktop databases' tools that the README's install and uninstall run.
packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev libgl-dev qt6-qpa-plugins
  libxlsxwriter-dev zlib1g-dev
  fontconfig fonts-dejavu-core fonts-liberation2
  desktop-file-utils shared-mime-info
)
case "$set_name" in
  run) ;;
  test)
    # GoogleTest and Google Benchmark; the readers the tests check written files with (PDF text,
    # .xls and compound documents); the modules that regenerate the standard databases.
    packages+=(
      libgtest-dev libgmock-dev googletest
      libbenchmark-dev
      poppler-utils
      python3-xlrd python3-olefile
      python3-numpy python3-iapws python3-fluids
    )
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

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
