#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, creates a demo installation and
# runs the plug-in in the development host.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $(id -u) -eq 0 ]]; then scripts/setup-debian.sh; fi
cmake --preset linux
cmake --build --preset linux -j "$(nproc)" --target devhost shoplink
bin=build/linux/bin
demo=${DEMO_DIR:-build/demo}
"$bin/devhost" create-demo "$demo"
"$bin/devhost" --root "$demo" bind
