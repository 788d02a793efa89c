#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test; then builds the headless part
# once more with sanitizers and runs it with the fuzzers. Fails when any test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
targets=
source "$root/tools/setup.sh"
summaries=$(mktemp)
trap 'rm -f "$summaries"' EXIT
status=0
# All but the tests of the Windows build's program, which windows.sh runs once it has built it.
(cd "$root/build" && ctest --label-exclude windows --output-on-failure --parallel "$(nproc)" --timeout 600) |
  tee -a "$summaries" || status=1
echo "--- with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzzers"
"$root/tools/sanitize.sh" | tee -a "$summaries" || status=1
# What the robustness tests and the fuzzers counted: kill points, concurrent runs, fuzz inputs.
echo "--- figures"
{ grep -h '^\[ figures  \]' "$root/build/Testing/Temporary/LastTest.log" | grep -v fuzzer
  grep -h '^\[ figures  \].*fuzzer' "$root/build-sanitize/Testing/Temporary/LastTest.log"; } 2>/dev/null | sort || true
# One closing line for both runs.
"$root/tools/test_totals.sh" total "$summaries"
exit "$status"
