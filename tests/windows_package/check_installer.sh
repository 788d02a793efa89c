#!/usr/bin/env bash
# The installer as a user runs it silently (/S), in a Wine prefix of its own, new each time, with a
# PATH of the user's own (REG_EXPAND_SZ, a variable in it): it installs the shipped files into
# %LOCALAPPDATA%\Programs\Kirlat, where kirlat.com converts and tells its version, with the Start
# menu's entry and the uninstall key, the PATH left as it was; with /PATH the folder is put on the
# PATH. The uninstaller, as the system's list of programs runs it silently, takes off all it put
# there: the files, the entry, the key, the folder on the PATH, whether the user had a PATH or not.
#
#   check_installer.sh SETUP.exe SHIPPED_FILES.txt PROJECT_FOLDER VERSION PUBLISHER
set -euo pipefail
setup=$1 shipped=$2 root=$3 version=$4 publisher=$5
windows_wine_prefix=$(mktemp -d)/prefix
source "$root/tools/windows/setup.sh"
trap 'windows_wine_stop; rm -rf "$(dirname "$windows_wine_prefix")"' EXIT
windows_wine_environment
windows_wine_ready

fail() { echo "FAIL: $*" >&2; exit 1; }
# A folder that Windows names by a variable, as Windows names it and as a Unix path.
windows_folder_of() { wine cmd /c echo "%$1%" | tr -d '\r'; }
folder_of() { winepath -u "$(windows_folder_of "$1")" 2>/dev/null | sed 's:/$::'; }
# "TYPE DATA" of a registry value, or nothing when it is not there.
value_of() {
  { wine reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
    sed -n "s/^ *$2 *\(REG_[A-Z_]*\) *\(.*\)$/\1 \2/p"
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kirlat'
programs=$(folder_of LOCALAPPDATA)/Programs/Kirlat
start_menu_entry="$(folder_of APPDATA)/Microsoft/Windows/Start Menu/Programs/Kirlat.lnk"
profile=$(folder_of USERPROFILE)
windows_programs="$(windows_folder_of LOCALAPPDATA)\\Programs\\Kirlat"

# What the user's side of the prefix holds: its files and folders, but for the Temp folder, where an
# uninstaller runs from a copy of its own that it cannot take away (NSIS's does so, to take away its
# own folder), and the user's registry keys the installer writes in.
state() {
  (cd "$profile" && find . -path "*/Temp" -prune -o -print | sort)
  echo "Path: $(value_of 'HKCU\Environment' Path)"
  { wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null || true; } | tr -d '\r'
}

# Installs with the options, checks what is installed, uninstalls and checks that all of it went.
install_and_uninstall() {
  local before expected_path=$1; shift
  before=$(state)
  wine "$setup" /S "$@" || fail "setup $* exited with status $?"
  diff <(cd "$programs" && find . -type f | sed 's:^\./::' | sort) <(sort "$shipped" <(echo uninstall.exe)) ||
    fail "the installed files are not the shipped ones and the uninstaller"
  [[ -f $start_menu_entry ]] || fail "no Start menu entry $start_menu_entry"
  { strings -a "$start_menu_entry"; strings -el "$start_menu_entry"; } | grep -ixF "$windows_programs\\kirlat.exe" >/dev/null ||
    fail "the Start menu entry leads elsewhere"
  [[ $(value_of "$uninstall_key" DisplayName) == "REG_SZ Kirlat" ]] || fail "DisplayName"
  [[ $(value_of "$uninstall_key" DisplayVersion) == "REG_SZ $version" ]] || fail "DisplayVersion"
  [[ $(value_of "$uninstall_key" Publisher) == "REG_SZ $publisher" ]] || fail "Publisher"
  [[ $(value_of "$uninstall_key" UninstallString) == "REG_SZ \"$windows_programs\\uninstall.exe\"" ]] || fail "UninstallString"
  [[ $(value_of "$uninstall_key" QuietUninstallString) == "REG_SZ \"$windows_programs\\uninstall.exe\" /S" ]] ||
    fail "QuietUninstallString"
  local size estimated
  size=$(du -sk --apparent-size "$programs" | cut -f1)
  estimated=$(($(value_of "$uninstall_key" EstimatedSize | cut -d' ' -f2)))
  ((estimated > size * 9 / 10 && estimated < size * 11 / 10)) || fail "EstimatedSize $estimated KB for $size KB"
  [[ $(value_of 'HKCU\Environment' Path) == "$expected_path" ]] ||
    fail "Path is '$(value_of 'HKCU\Environment' Path)', not '$expected_path'"
  check_installed_program
  wine "$programs/uninstall.exe" /S || fail "the uninstaller exited with status $?"
  # It hands its work to a copy of itself and ends; the copy's last step takes the key away.
  for ((i = 0; i < 100; i++)); do [[ $(state) == "$before" ]] && break; sleep 0.2; done
  diff <(echo "$before") <(state) || fail "the uninstaller left the above"
}

check_installed_program() {
  [[ $(wine "$programs/kirlat.com" --version | tr -d '\r') == "kirlat ${version%.*}" ]] || fail "kirlat.com --version"
  local work
  work=$(mktemp -d)
  printf '\\UNICODE{0x414}\\UNICODE{0x430}\r\n' >"$work/paper.tex"
  (cd "$work" && wine "$programs/kirlat.com" fromsw 1251 paper.tex) || fail "kirlat.com fromsw exited with status $?"
  [[ $(od -An -tx1 "$work/paper.tex" | tr -d ' \n') == c4e00d0a ]] || fail "paper.tex was not converted"
  rm -rf "$work"
}

user_path='%USERPROFILE%\bin;C:\mine'
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$user_path" /f >/dev/null
install_and_uninstall "REG_EXPAND_SZ $user_path"
install_and_uninstall "REG_EXPAND_SZ $user_path;$windows_programs" /PATH
wine reg delete 'HKCU\Environment' /v Path /f >/dev/null
install_and_uninstall "REG_EXPAND_SZ $windows_programs" /PATH
echo "the installer and its uninstaller: ok"
