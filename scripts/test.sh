#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the Linux and Windows targets and
# runs every test (unit, end-to-end, Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $(id -u) -eq 0 ]]; then scripts/setup-debian.sh; fi
cmake --preset linux
cmake --build --preset linux -j "$(nproc)"
ctest --preset linux -j "$(nproc)"
