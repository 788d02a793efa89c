#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
targets=
source "$root/tools/setup.sh"
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
