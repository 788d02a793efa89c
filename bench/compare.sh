#!/usr/bin/env bash
# Times whole conversions by the command line against what a user could run instead: a durable copy
# (cp, then sync of the copy) of a file the size of the larger of input and output, a plain cp,
# iconv, and Perl one-liners that decode or write the escapes. The commands alternate run by run;
# each figure is a median, and each ratio the median of the ratios of the runs taken side by side.
#
#   bench/compare.sh [SIZE_MB [RUNS [STARTUP_RUNS]]]      defaults: 100 5 100
#
# The files live in a new folder under $TMPDIR (or /var/tmp), on a disk, since the flush is part of
# the work; it is removed at the end. Peak memory needs GNU time (the Debian package "time").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size_mb=${1:-100}
runs=${2:-5}
startup_runs=${3:-100}

# The program must take its headless path, whatever session this runs in.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

targets="kirlat kirlat_document"
source "$root/tools/setup.sh"
kirlat=$root/build/kirlat
make_document=$root/build/bench/kirlat_document

work=$(mktemp -d "${TMPDIR:-/var/tmp}/kirlat-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/run" "$work/results"

gnu_time=
[[ -x /usr/bin/time ]] && /usr/bin/time -f %M -o /dev/null true 2>/dev/null && gnu_time=/usr/bin/time
[[ $gnu_time ]] || echo "note: GNU time (/usr/bin/time) is missing, so peak memory is not shown" >&2

# Seconds from the "XmY.YYYs" form of the times builtin.
seconds() { local m=${1%%m*} s=${1#*m}; awk -v m="$m" -v s="${s%s}" 'BEGIN { printf "%.6f", m * 60 + s }'; }

# Runs the command once and appends "wall cpu peak_kb" to results/NAME: wall from the clock around
# it, CPU (user + system) of the processes it waited for, peak from GNU time (with its own small
# overhead, so start-up runs go without it).
timed() {
  local name=$1 with_peak=$2; shift 2
  local line
  line=$(
    peak_file=$work/peak
    start=$EPOCHREALTIME
    if [[ $with_peak == peak && $gnu_time ]]; then
      "$gnu_time" -f %M -o "$peak_file" "$@"
    else
      echo - >"$peak_file"
      "$@"
    fi
    end=$EPOCHREALTIME
    times >"$work/times"  # in this subshell: its children are the command alone
    { read -r _ _; read -r user sys; } <"$work/times"
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')" \
      "$(awk -v u="$(seconds "$user")" -v s="$(seconds "$sys")" 'BEGIN { printf "%.6f", u + s }')" \
      "$(tail -n 1 "$peak_file")"
  )
  echo "$line" >>"$work/results/$name"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_of() { awk -v c="$2" '{ print $c }' "$work/results/$1"; }
# Per run, the first command's figure over the second's, then the median of those ratios.
pair_ratio() { paste <(column_of "$1" "$3") <(column_of "$2" "$3") | awk '$2 > 0 { print $1 / $2 }' | median; }

# The other commands, as sh scripts of an input $1 and an output $2 (sh rather than bash: its own
# memory would be the peak of the small ones).
durable_copy='cp "$1" "$2" && sync "$2"'
plain_copy='exec cp "$1" "$2"'
iconv_1251='exec iconv -f CP1251 -t UTF-8 "$1" >"$2"'
# Decoding and writing escapes, as a user would do it without this program.
perl_decode='exec perl -MEncode -pe '\''s/\\UNICODE\{0x([0-9A-Fa-f]+)\}/encode("cp1251", chr hex $1)/ge'\'' "$1" >"$2"'
perl_encode='exec perl -MEncode -pe '\''s/([\x80-\xFF])/sprintf("\\UNICODE{0x%02X}", ord decode("cp1251", $1))/ge'\'' "$1" >"$2"'

# Clears the run folder, and lets the disk settle, between timed runs.
settle() { rm -f "$work"/run/*; sync; }

kirlat_run() {  # action input
  cp "$2" "$work/run/paper.tex"
  sync
  timed "kirlat-$1" peak "$kirlat" "$1" 1251 "$work/run/paper.tex"
  settle
}
other_run() {  # name script input
  timed "$1" peak sh -c "$2" sh "$3" "$work/run/out"
  settle
}

size_of() { stat -c %s "$1"; }
mb() { awk -v b="$1" 'BEGIN { printf "%.0f MB", b / 1e6 }'; }

# One direction: kirlat against the others, alternating, then the table and the targets.
compare() {  # action input perl-script
  local action=$1 input=$2 perl_script=$3
  cp "$input" "$work/run/paper.tex"
  "$kirlat" "$action" 1251 "$work/run/paper.tex"
  local output_size input_size
  output_size=$(size_of "$work/run/paper.tex")
  input_size=$(size_of "$input")
  # The floor: a durable copy of whichever file is larger.
  if ((output_size > input_size)); then mv "$work/run/paper.tex" "$work/floor"; else cp "$input" "$work/floor"; fi
  settle
  echo "running $action on $(mb "$input_size") ($(mb "$output_size") out), $runs runs..." >&2
  for ((i = 0; i < runs; i++)); do
    kirlat_run "$action" "$input"
    other_run "durable-$action" "$durable_copy" "$work/floor"
    other_run "cp-$action" "$plain_copy" "$input"
    other_run "iconv-$action" "$iconv_1251" "$input"
    other_run "perl-$action" "$perl_script" "$input"
  done
  rm -f "$work/floor"

  echo
  echo "kirlat $action 1251 on $(mb "$input_size") ($(mb "$output_size") written), medians of $runs runs:"
  echo
  echo "| command | wall s | CPU s | peak MB | kirlat/it wall | kirlat/it CPU |"
  echo "|---|---|---|---|---|---|"
  local floor_size
  floor_size=$(mb "$((output_size > input_size ? output_size : input_size))")
  row "kirlat $action 1251" "kirlat-$action"
  row "durable copy of $floor_size" "durable-$action"
  row "cp" "cp-$action"
  row "iconv -f CP1251 -t UTF-8" "iconv-$action"
  row "Perl one-liner" "perl-$action"
  echo
}

row() {  # label name
  local wall cpu peak
  wall=$(column_of "$2" 1 | median)
  cpu=$(column_of "$2" 2 | median)
  peak=$(column_of "$2" 3 | grep -v - | median || true)
  [[ $peak ]] && peak=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }') || peak=-
  local kirlat_name=kirlat-${2#*-}
  printf "| %s | %.3f | %.3f | %s | %.2f | %.2f |\n" "$1" "$wall" "$cpu" "$peak" \
    "$(pair_ratio "$kirlat_name" "$2" 1)" "$(pair_ratio "$kirlat_name" "$2" 2)"
}

# Start-up: a 1 KB file, many runs, kirlat against iconv on the same file, without GNU time.
startup() {  # action form
  local action=$1 form=$2
  "$make_document" "$form" 1K 7 "$work/small.tex"
  for ((i = 0; i < startup_runs; i++)); do cp "$work/small.tex" "$work/run/small$i.tex"; done
  sync
  for ((i = 0; i < startup_runs; i++)); do
    timed "start-kirlat-$action" none "$kirlat" "$action" 1251 "$work/run/small$i.tex"
    timed "start-iconv-$action" none iconv -f CP1251 -t UTF-8 -o "$work/small.out" "$work/small.tex"
  done
  cp "$work/small.tex" "$work/run/peak.tex"
  timed "peak-kirlat-$action" peak "$kirlat" "$action" 1251 "$work/run/peak.tex"
  timed "peak-iconv-$action" peak iconv -f CP1251 -t UTF-8 -o "$work/small.out" "$work/small.tex"
  settle
  local kw iw kc ic
  kw=$(column_of "start-kirlat-$action" 1 | median)
  iw=$(column_of "start-iconv-$action" 1 | median)
  kc=$(column_of "start-kirlat-$action" 2 | median)
  ic=$(column_of "start-iconv-$action" 2 | median)
  printf "| kirlat %s 1251 | %.2f | %.2f | %s | %.2f | %s |\n" "$action" "$(awk -v s="$kw" 'BEGIN { print s * 1000 }')" \
    "$(awk -v s="$kc" 'BEGIN { print s * 1000 }')" "$(peak_mb "peak-kirlat-$action")" \
    "$(pair_ratio "start-kirlat-$action" "start-iconv-$action" 1)" "$(awk -v a="$kc" -v b="$ic" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')"
  printf "| iconv -f CP1251 -t UTF-8 (%s input) | %.2f | %.2f | %s | | |\n" "$action" "$(awk -v s="$iw" 'BEGIN { print s * 1000 }')" \
    "$(awk -v s="$ic" 'BEGIN { print s * 1000 }')" "$(peak_mb "peak-iconv-$action")"
}
peak_mb() { awk '$3 != "-" { printf "%.1f", $3 / 1024; f = 1 } END { if (!f) print "-" }' "$work/results/$1"; }

echo "machine: $(nproc) processors, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), $(uname -r); $(date -u '+%Y-%m-%d %H:%M UTC')"
"$make_document" sw "${size_mb}M" 1 "$work/sw.tex"
"$make_document" tex1251 "${size_mb}M" 1 "$work/tex.tex"
compare fromsw "$work/sw.tex" "$perl_decode"
compare tosw "$work/tex.tex" "$perl_encode"
rm -f "$work/sw.tex" "$work/tex.tex"

echo "Start-up on a 1 KB file, medians of $startup_runs runs (ms):"
echo
echo "| command | wall ms | CPU ms | peak MB | kirlat/iconv wall | kirlat/iconv CPU |"
echo "|---|---|---|---|---|---|"
startup fromsw sw
startup tosw tex1251
