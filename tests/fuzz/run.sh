#!/usr/bin/env bash
# Runs one fuzz target for a given time on its seed corpus.
#
#   tests/fuzz/run.sh BIN_DIR NAME SECONDS [WORK_DIR]
#
# BIN_DIR holds the targets (build/linux/fuzz/bin after the Linux build).
# New inputs go to WORK_DIR/NAME (default: BIN_DIR/../corpus), never into the
# seeds; a finding is written to WORK_DIR/NAME-crash-* (or -leak-, -timeout-,
# -oom-) and fails the run. Further arguments go to libFuzzer.
set -euo pipefail
if (($# < 3)); then
  echo "usage: $0 BIN_DIR NAME SECONDS [WORK_DIR] [libFuzzer options]" >&2
  exit 2
fi
bin_dir=$1 name=$2 seconds=$3
work_dir=${4:-$bin_dir/../corpus}
shift $(($# < 4 ? $# : 4))
seeds="$(cd "$(dirname "$0")" && pwd)/corpus/$name"
# Inputs long enough for the INI value limit (4,095 bytes); the escape and
# answer targets repeat their input to reach their buffers' sizes.
case $name in
  ini) max_len=8192 ;;
  *) max_len=4096 ;;
esac
mkdir -p "$work_dir/$name"
exec "$bin_dir/${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 -timeout=10 \
  -rss_limit_mb=4096 -artifact_prefix="$work_dir/$name-" "$@" "$work_dir/$name" "$seeds"
