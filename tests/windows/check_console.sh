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

# Runs the probe once with stdout and stderr sent to the given kinds (file or pipe) and sets status
# to its exit status. The stream that is a pipe goes to a cat of the same pipeline, so both files are
# whole when it returns.
probe() {
  local folder=$1 file=$2 text=$3 out_kind=$4
  rm -f "$work/out" "$work/err"
  if [[ $out_kind == file ]]; then
    "${emulator[@]}" "$program" "$folder" "$file" "$text" </dev/null 2>&1 >"$work/out" | cat >"$work/err" &&
      status=0 || status=${PIPESTATUS[0]}
  else
    "${emulator[@]}" "$program" "$folder" "$file" "$text" </dev/null 2>"$work/err" | cat >"$work/out" &&
      status=0 || status=${PIPESTATUS[0]}
  fi
}

# Whether the last run left no trace: not a byte on either stream, no folder made. The probe's own
# failures all say something, so such a run never reached its first line.
left_no_trace() {
  local top=$1
  [[ $status != 3 && ! -s $work/out && ! -s $work/err && ! -e $top ]]
}

# Runs the probe with stdout and stderr sent to the given kinds, and checks both.
#
# Once, in CI, Wine ended the probe with status 1 before its first line ran, leaving no trace, and
# hundreds of runs here did not do it again. Such a run is made once more with Wine's error messages
# on, which are shown and then left out of stderr, so that another time says why; the second run
# is checked as any other, and the first is told on stdout.
run() {
  local folder=$work/$1 top=$work/${1%%/*} file=$2 text=$3 out_kind=$4 err_kind=$5
  probe "$folder" "$file" "$text" "$out_kind"
  if left_no_trace "$top"; then
    echo "$file: Wine ended the probe with status $status before it ran (no output, no folder); again, with Wine's errors shown:"
    KIRLAT_WINEDEBUG=-all,err+all probe "$folder" "$file" "$text" "$out_kind"
    grep -E '^[0-9a-f]+:err:' "$work/err" || echo "(Wine said nothing)"
    sed -i -E '/^[0-9a-f]+:err:/d' "$work/err"
  fi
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
  run "$folder" "$file" "$text" file pipe
  rm -rf "${work:?}/${folder%%/*}"
  run "$folder" "$file" "$text" pipe file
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
