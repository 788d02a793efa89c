#!/usr/bin/env bash
# One closing line for several ctest runs, "LABEL: N passed, F failed", from the summaries
# "N% tests passed, F tests failed out of T" that the runs wrote into FILE.
#   tools/test_totals.sh LABEL FILE
set -euo pipefail
passed=0 failed=0
while read -r _ _ f _ _ _ _ total; do
  failed=$((failed + f)) passed=$((passed + total - f))
done < <(grep -o 'tests passed, [0-9]* tests failed out of [0-9]*' "$2" || true)
echo "$1: $passed passed, $failed failed"
