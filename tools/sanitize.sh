#!/usr/bin/env bash
# The second build: the engine, the program and every test that needs no window, built by clang
# with AddressSanitizer and UndefinedBehaviorSanitizer and with assertions on, plus the fuzzers;
# runs them all. Any sanitizer report or failed assertion fails its test. Called by test.sh, after tools/setup.sh has installed clang.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=$root/build-sanitize
if [[ ! -f $sanitize/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
    -DKIRLAT_FUZZERS=ON >/dev/null
fi
cmake --build "$sanitize" --parallel "$(nproc)" --target headless_tests >/dev/null ||
  cmake --build "$sanitize" --target headless_tests
cd "$sanitize"
ctest --label-regex headless --output-on-failure --parallel "$(nproc)" --timeout 900
