#!/usr/bin/env bash
# Renders the main window's two pages and the About box under Wine, as Qt draws them on Windows, to
# docs/images/windows/*.png for the README: the Windows build's test "screenshots", run in a display
# and a wineserver of its own, and its pictures taken. Builds what is missing first (./windows.sh
# build), so that it may run on its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/windows.sh" build
source "$root/tools/windows/setup.sh"
project=$windows_dir/project
windows_in_session ctest --test-dir "$project" --tests-regex '^screenshots$' --output-on-failure >/dev/null
mkdir -p "$root/docs/images/windows"
cp "$project"/screenshots/*.png "$root/docs/images/windows/"
ls -l "$root/docs/images/windows"
