#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kirlat with the given arguments.
#   ./run.sh                       the window
#   ./run.sh fromsw 1251 FILE...   convert the files in place (tosw for the other direction)
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
targets="kirlat kirlat-window"
source "$root/tools/setup.sh"
exec "$root/build/kirlat" "$@"
