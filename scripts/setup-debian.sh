#!/usr/bin/env bash
# Installs what building, the demo and the tests need on a fresh Debian 12
# machine. Run as root; packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build git pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev linux-perf
  libcurl4-openssl-dev curl openssl
  python3 python3-pyftpdlib python3-lxml libxml2-utils
  g++-mingw-w64-i686
  clang-14 libclang-rt-14-dev
  wine wine32:i386
)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif [[ -n "${need_update:-}" ]]; then
  apt-get update -qq
fi
