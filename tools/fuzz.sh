#!/usr/bin/env bash
# Runs one libFuzzer harness for a few seconds, keeping what it finds in its corpus folder for the
# next run, and says how many inputs it tried. Any crash or sanitizer report fails the run.
#   tools/fuzz.sh FUZZER SECONDS CORPUS DICTIONARY
set -euo pipefail
fuzzer=$1 seconds=$2 corpus=$3 dictionary=$4
mkdir -p "$corpus"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$fuzzer" -max_total_time="$seconds" -dict="$dictionary" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$corpus/../" "$corpus" >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
if ((status != 0)); then
  cat "$log"
  exit "$status"
fi
echo "[ figures  ] $(basename "$fuzzer"): ${runs:-?} inputs in $seconds s, no crash or sanitizer report"
