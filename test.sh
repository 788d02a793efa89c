#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test; then builds the headless part
# once more with sanitizers and runs it with the fuzzers. Fails when any test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
targets=
source "$root/tools/setup.sh"
status=0
(cd "$root/build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600) || status=1
echo "--- with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzzers"
"$root/tools/sanitize.sh" || status=1
# What the robustness tests and the fuzzers counted: kill points, concurrent runs, fuzz inputs.
echo "--- figures"
{ grep -h '^\[ figures  \]' "$root/build/Testing/Temporary/LastTest.log" | grep -v fuzzer
  grep -h '^\[ figures  \].*fuzzer' "$root/build-sanitize/Testing/Temporary/LastTest.log"; } 2>/dev/null | sort || true
exit "$status"
