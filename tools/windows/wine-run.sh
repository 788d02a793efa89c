#!/usr/bin/env bash
# Runs one Windows program under Wine as the tests need it. It is the emulator that the toolchain
# gives ctest and gtest_discover_tests (cmake/wine-emulator.cmake), and a way to run one by hand:
#
#   tools/windows/wine-run.sh [--prefix WINEPREFIX] [--dlls DIR[:DIR]...] PROGRAM.exe [ARGUMENT]...
#
# The program's stdin, stdout, stderr and exit status are its own. --dlls puts folders (Unix paths)
# on its Windows PATH; --prefix defaults to build-windows/wine in the project (never ~/.wine).
# Everything else that matters is set here, whatever the caller's environment says:
# - WINEDEBUG=-all: Wine's own messages (and Debian's wrapper's hint that wine32 is missing)
#   would land in the stderr that the tests compare; a test that wants them, to tell why Wine
#   failed, sets KIRLAT_WINEDEBUG (say, to -all,err+all, which the wrapper lets pass quietly);
# - LC_ALL=C.UTF-8: under C, or a locale that is not generated, Wine cannot open Cyrillic names;
# - WINEDLLOVERRIDES: no offer to download Mono or Gecko, a dialog that nobody would answer;
# - QT_FORCE_STDERR_LOGGING=1: a Qt program with no console (its streams are pipes or files) sends
#   its messages, and QtTest its whole report, to OutputDebugString, which nobody reads here;
# - QT_QPA_PLATFORM=windows:fontengine=directwrite when it is unset or "windows": Wine draws no
#   text in a line edit through Qt's default GDI font engine;
# - QT_QPA_FONTDIR, unless given: DejaVu's fonts for the offscreen platform, which has none else;
# - every QT_ variable (QT_QPA_PLATFORM, say) also as WINEQT_: Wine passes no QT_ variable of the
#   Linux side to a Windows program, and passes WINEQT_X as QT_X.
# When no wineserver runs for the prefix (a plain ctest, not windows.sh), one is started here and
# the prefix booted (made, the first time), detached from this program's pipes: Wine's own processes
# (services.exe and the rest) that the test's own wine would start keep its stderr open as long as
# the server lives, and ctest would wait for them (windows_wine_ready in setup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/windows/setup.sh"

dlls=
while (($#)); do
  case $1 in
    --prefix) windows_wine_prefix=$(realpath -m "$2"); shift 2 ;;
    --dlls) dlls=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
(($#)) || { echo "usage: $0 [--prefix WINEPREFIX] [--dlls DIR[:DIR]...] PROGRAM [ARGUMENT]..." >&2; exit 2; }

windows_wine_environment
if [[ -n $dlls ]]; then
  WINEPATH=
  IFS=: read -ra folders <<<"$dlls"
  for folder in "${folders[@]}"; do
    [[ -n $folder ]] && WINEPATH+="${WINEPATH:+;}$(windows_wine_path "$folder")"
  done
  export WINEPATH
fi
windows_wine_ready
exec wine "$@"
