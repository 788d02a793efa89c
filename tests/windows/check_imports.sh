#!/usr/bin/env bash
# Checks that the Windows programs and DLLs given import only Windows' own DLLs (those that Wine
# carries too, such as KERNEL32.dll or msvcrt.dll, and the API sets api-ms-win-*) and Qt's, never a DLL of mingw's run-time
# (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll): the toolchain links those in, so that
# nothing of the compiler's has to be shipped. Prints each file's imports.
#
#   check_imports.sh OBJDUMP FILE|QT_PREFIX...    for a folder: its bin/*.dll and plugins/*/*.dll
set -euo pipefail
objdump=$1; shift
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
[[ -d $wine_dlls ]] || { echo "no Wine DLLs in $wine_dlls" >&2; exit 1; }

files=()
for argument in "$@"; do
  if [[ -d $argument ]]; then
    files+=("$argument"/bin/*.dll "$argument"/plugins/*/*.dll)
  else
    files+=("$argument")
  fi
done

bad=0
for file in "${files[@]}"; do
  imports=$("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -fu)
  [[ -n $imports ]] || { echo "$file: no imports found" >&2; bad=1; continue; }
  echo "$(basename "$file"): $(echo $imports)"
  while read -r dll; do
    lower=${dll,,}
    if [[ $lower == qt6*.dll ]]; then continue; fi
    if [[ $lower != lib*.dll && -f $wine_dlls/$lower ]]; then continue; fi
    # Windows' API sets, which its loader (and Wine's) maps onto its own DLLs.
    if [[ $lower == api-ms-win-*.dll || $lower == ext-ms-win-*.dll ]]; then continue; fi
    echo "$file imports $dll, which is neither Windows' nor Qt's" >&2
    bad=1
  done <<<"$imports"
done
exit "$bad"
