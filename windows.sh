#!/usr/bin/env bash
# Builds Kirlat for Windows 10 and later (x64) on this Debian machine with mingw-w64, and runs the
# tests under Wine. Installs what is missing, builds Qt and GoogleTest for Windows from Debian's
# source once (build-windows/qt, build-windows/gtest), then builds incrementally in build-windows/.
#
#   ./windows.sh          build, then run the tests under Wine
#   ./windows.sh build    build only
#
# First the build's own machinery is built and tested on small programs (tests/windows, in
# build-windows/smoke), then the project (build-windows/project): see the last step below.
# Fails when a build or a test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
case ${1:-test} in
  test) run_tests=1 ;;
  build) run_tests=0 ;;
  *) echo "usage: $0 [build]" >&2; exit 2 ;;
esac
source "$root/tools/windows/setup.sh"
windows_install_missing
windows_build_qt
windows_build_gtest

# gtest_discover_tests lists each test program's cases by running it under Wine as it is built,
# so the display and the wineserver are up from the first build to the last test, and stopped on
# every path out.
trap windows_session_stop EXIT
windows_session_start
mapfile -t toolchain < <(windows_toolchain_arguments)
jobs=$(windows_jobs)

# Configures FOLDER from SOURCE once (with the -D options that follow, if any), then builds the
# given targets (none: all) incrementally.
windows_build() {
  local folder=$1 source=$2 options=(); shift 2
  while (($#)) && [[ $1 == -D* ]]; do options+=("$1"); shift; done
  if [[ ! -f $folder/CMakeCache.txt ]]; then
    cmake -S "$source" -B "$folder" "${toolchain[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
  fi
  nice cmake --build "$folder" --parallel "$jobs" ${1:+--target "$@"} >/dev/null ||
    cmake --build "$folder" ${1:+--target "$@"} -- -j1   # again, one job at a time, to show the error plainly
}

summaries=$(mktemp)
trap 'windows_session_stop; rm -f "$summaries"' EXIT
trap 'exit 130' INT   # through the EXIT trap, so that Wine and the display stop on Ctrl-C too
trap 'exit 143' TERM
status=0
# Runs the tests of the build in FOLDER, under Wine; ctest's own options may follow.
windows_test() {
  ((run_tests)) || return 0
  local folder=$1; shift
  (cd "$folder" && ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@") | tee -a "$summaries" || status=1
}

echo "--- the Windows build on small programs: console, GoogleTest, Qt Widgets, the DLLs imported"
windows_build "$windows_dir/smoke" "$root/tests/windows"
windows_test "$windows_dir/smoke"

# --- The project: kirlat.com, kirlat.exe and the window library with Qt laid out beside them,
# then the zip and the installer of them in build-windows/, then every test under Wine: the
# engine's, the shell's, the window's, and the zip's and the installer's, which try them.
echo "--- Kirlat for Windows: the programs, the zip and the installer, and their tests under Wine"
project=$windows_dir/project
windows_build "$project" "$root" -DKIRLAT_PACKAGE_DIR="$windows_dir"
windows_build "$project" "$root" kirlat_packages
windows_test "$project"

if ((run_tests)); then
  echo "--- kirlat.com against build/kirlat"
  targets="kirlat windows_e2e_tests"
  source "$root/tools/setup.sh"
  (cd "$root/build" && KIRLAT_WINDOWS_PROGRAM=$project/kirlat.com \
     ctest --label-regex windows --output-on-failure --parallel "$jobs" --timeout 600) | tee -a "$summaries" || status=1
fi

if ((run_tests)); then
  # One closing line for the runs.
  "$root/tools/test_totals.sh" windows "$summaries"
fi
exit "$status"
