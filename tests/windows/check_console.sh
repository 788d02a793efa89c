#!/usr/bin/env bash
# Runs console_probe under Wine from the Linux side, and checks what arrives here: stdout and
# stderr apart, as files and as pipes, each the UTF-8 the program meant; on a terminal, the UTF-16
# it gave WriteConsoleW, shown in UTF-8; its exit status, 3; and its Cyrillic file in its Cyrillic
# folder, with the text in it.
#
#   check_console.sh PROGRAM.exe EMULATOR...
set -euo pipefail
program=$1; shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# The folder (made with its parents), the file in it and the text written into it.
cases=(
  "Документы/Статьи|статья.tex|Привет, мир"
  "Ёлки и ёж/подпапка с пробелами|№ 1 — Щука.tex|Съешь же ещё этих мягких французских булок"
  "смесь mixed ΩЖ|𝔘 и 😀.tex|вне BMP: 😀 𝔘"
)

# Runs the probe with stdout and stderr sent to the given kinds (file or pipe), and checks both.
run() {
  local folder=$1 file=$2 text=$3 out_kind=$4 err_kind=$5 status=0
  rm -f "$work/out" "$work/err"
  if [[ $out_kind == file ]]; then
    "${emulator[@]}" "$program" "$folder" "$file" "$text" </dev/null >"$work/out" 2> >(cat >"$work/err") || status=$?
  else
    { "${emulator[@]}" "$program" "$folder" "$file" "$text" </dev/null 2>"$work/err" || echo $? >"$work/status"; } |
      cat >"$work/out"
    status=$(cat "$work/status" 2>/dev/null || echo 0)
    rm -f "$work/status"
  fi
  wait   # for the cat that fills err
  [[ $status == 3 ]] || fail "$file: exit status $status, not 3"
  [[ $(<"$work/out") == "создан: $folder|$file|$text"$'\n'"stdout: $out_kind" ]] ||
    fail "$file: stdout on a $out_kind was: $(<"$work/out")"
  [[ $(<"$work/err") == "выход: 3"$'\n'"stderr: $err_kind" ]] ||
    fail "$file: stderr on a $err_kind was: $(<"$work/err")"
  [[ -f $folder/$file && $(<"$folder/$file") == "$text" ]] ||
    fail "$file: not in $folder, or not holding '$text'"
}

emulator=("$@")
for row in "${cases[@]}"; do
  IFS='|' read -r folder file text <<<"$row"
  run "$work/$folder" "$file" "$text" file pipe
  rm -rf "${work:?}/${folder%%/*}"
  run "$work/$folder" "$file" "$text" pipe file
done

# On a terminal (script's), both streams are a console: the program writes UTF-16, and the terminal
# gets it in the locale's UTF-8, between Wine's console's escapes that hide and show the cursor. The
# two streams share the terminal, so only their lines are checked.
IFS='|' read -r folder file text <<<"${cases[0]}"
printf -v command '%q ' "${emulator[@]}" "$program" "$work/tty/$folder" "$file" "$text"
status=0
script -qec "$command" /dev/null </dev/null >"$work/tty.out" || status=$?
[[ $status == 3 ]] || fail "on a terminal: exit status $status, not 3"
shown=$(tr -d '\r' <"$work/tty.out" | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g')
for line in "создан: $work/tty/$folder|$file|$text" "stdout: console" "выход: 3" "stderr: console"; do
  grep -qxF -- "$line" <<<"$shown" || fail "on a terminal: no line '$line' in: $shown"
done

((failures == 0)) && echo "console probe: ${#cases[@]} names, as file, pipe and console: all as meant"
exit $((failures > 0))
