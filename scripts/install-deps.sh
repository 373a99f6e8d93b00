#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# apt-get runs only when one of them is missing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache
  qt6-base-dev libpng-dev librtmidi-dev libjack-jackd2-dev jackd2
  xvfb x11-apps x11-utils xdotool fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)
# The fuzz targets (fuzz/run.sh) also need clang and its libFuzzer runtime.
[ "${1:-}" = "--fuzz" ] && PACKAGES+=(clang libclang-rt-14-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks about real-time priority; answer it up front so the install never waits.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
