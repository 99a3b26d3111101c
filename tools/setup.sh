#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# Idempotent: packages already present are left as they are.
set -euo pipefail
pkgs=(
  build-essential g++ cmake pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libpng-dev zlib1g-dev
  libx11-dev libxt-dev libmotif-dev libxext-dev libxft-dev libxmu-dev libxrender-dev
  libfontconfig-dev libfreetype-dev libjpeg-dev libxau-dev libxdmcp-dev libxcb1-dev libbsd-dev libmd-dev
  libsm-dev libice-dev libexpat1-dev libbrotli-dev uuid-dev libbz2-dev
  # the window tests: their X server, their inputs, xprop for window properties
  xvfb xauth xdotool x11-utils
  xfonts-base xfonts-100dpi xfonts-75dpi pcf2bdf
  # bench/fuzz.sh: clang++ and its runtimes (libFuzzer, ASan, UBSan)
  clang libclang-rt-dev
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
