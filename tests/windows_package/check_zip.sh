#!/usr/bin/env bash
# The zip, unpacked into a fresh folder whose name holds a blank and Cyrillic letters, as a user
# unpacks it anywhere: it holds the shipped files and nothing else; every DLL that a program or
# another DLL of it imports is there beside it or Windows' own; and the programs run from there:
# kirlat.com converts and tells its version, and both programs open the window (the shell tests'
# WindowStart, run on the unpacked programs).
#
#   check_zip.sh ZIP SHIPPED_FILES.txt OBJDUMP SHELL_TESTS.exe PROJECT_FOLDER VERSION
set -euo pipefail
zip=$1 shipped=$2 objdump=$3 shell_tests=$4 root=$5 version=$6
source "$root/tools/windows/setup.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

unzip -q "$zip" -d "$work/Мои программы"
programs="$work/Мои программы/kirlat-$version"
diff <(cd "$programs" && find . -type f | sed 's:^\./::' | sort) <(sort "$shipped") ||
  fail "the zip does not hold the shipped files alone"

# Windows' own DLLs are those that Wine carries too, and its API sets.
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
while read -r file; do
  while read -r dll; do
    lower=${dll,,}
    [[ -n $(find "$programs" -maxdepth 1 -iname "$dll") ]] && continue
    [[ $lower != lib*.dll && -f $wine_dlls/$lower ]] && continue
    [[ $lower == api-ms-win-*.dll || $lower == ext-ms-win-*.dll ]] && continue
    fail "$file imports $dll, which is neither beside it nor Windows' own"
  done < <("$objdump" -p "$programs/$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(cd "$programs" && find . -type f \( -name '*.dll' -o -name '*.exe' -o -name '*.com' \) | sed 's:^\./::')

run=$root/tools/windows/wine-run.sh
[[ $("$run" "$programs/kirlat.com" --version) == "kirlat ${version%.*}" ]] || fail "kirlat.com --version"
printf '\\UNICODE{0x414}\\UNICODE{0x430}\r\n' >"$work/paper.tex"
(cd "$work" && "$run" "$programs/kirlat.com" fromsw 1251 paper.tex) || fail "kirlat.com fromsw exited with status $?"
[[ $(od -An -tx1 "$work/paper.tex" | tr -d ' \n') == c4e00d0a ]] || fail "paper.tex was not converted"
KIRLAT_PROGRAMS=$(windows_wine_path "$programs") "$run" "$shell_tests" --gtest_filter='BothPrograms/WindowStart.*' ||
  fail "the unpacked programs did not open their window"
echo "the zip: ok"
