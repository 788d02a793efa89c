#!/usr/bin/env bash
# Times whole conversions by the command line against their floors: a durable copy (cp, then sync
# of the copy) of the input for fromsw and of the output for tosw, and, for small documents, the C
# program kirlat_durable_replace, which replaces files durably in place with no conversion. iconv
# and Perl one-liners are timed too, for the record. The commands of a row alternate run by run;
# each figure is a median, and each ratio the median of the ratios of the runs taken side by side.
#
#   bench/compare.sh [SIZE_MB [RUNS [STARTUP_RUNS [LINE_MB]]]]      defaults: 100 3 50 500
#
# SIZE_MB is the size of the large documents, LINE_MB that of the document of one line whose peak
# memory is taken. The files live in a new folder under $TMPDIR (or /var/tmp), on a disk, since the
# flush is part of the work; it is removed at the end. Peak memory needs GNU time (package "time").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size_mb=${1:-100}
runs=${2:-3}
startup_runs=${3:-50}
line_mb=${4:-500}
batch_files=1000

# The program must take its headless path, whatever session this runs in.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

targets="kirlat kirlat_document kirlat_durable_replace"
source "$root/tools/setup.sh"
kirlat=$root/build/kirlat
make_document=$root/build/bench/kirlat_document
floor=$root/build/bench/kirlat_durable_replace

work=$(mktemp -d "${TMPDIR:-/var/tmp}/kirlat-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/run" "$work/results"

gnu_time=
[[ -x /usr/bin/time ]] && /usr/bin/time -f %M -o /dev/null true 2>/dev/null && gnu_time=/usr/bin/time
[[ $gnu_time ]] || echo "note: GNU time (/usr/bin/time) is missing, so peak memory is not shown" >&2

# Seconds from the "XmY.YYYs" form of the times builtin.
seconds() { local m=${1%%m*} s=${1#*m}; awk -v m="$m" -v s="${s%s}" 'BEGIN { printf "%.6f", m * 60 + s }'; }

# Runs the command once and appends "wall cpu peak_kb user system" to results/NAME: wall from the
# clock around it, CPU (user + system) of the processes it waited for, peak from GNU time when asked
# for ("peak"; it has a small overhead of its own, so the runs of small documents go without it),
# and the CPU's two parts apart, since the system's part is the one that this machine's memory moves.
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
      "$(tail -n 1 "$peak_file")" "$(seconds "$user")" "$(seconds "$sys")"
  )
  echo "$line" >>"$work/results/$name"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else if (NR) print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_of() { awk -v c="$2" '{ print $c }' "$work/results/$1"; }
# Per run, the first command's figure over the second's, then the median of those ratios.
pair_ratio() { paste <(column_of "$1" "$3") <(column_of "$2" "$3") | awk '$2 > 0 { print $1 / $2 }' | median; }
# The largest peak of the named results, in MB; "-" without GNU time.
peak_of() { cat "${@/#/$work/results/}" | awk '$3 != "-" && $3 > m { m = $3 } END { if (m) printf "%.2f", m / 1024; else print "-" }'; }

# The other commands, as sh scripts of an input $1 and an output $2 (sh rather than bash: its own
# memory would be the peak of the small ones).
durable_copy='cp "$1" "$2" && sync "$2"'
iconv_1251='exec iconv -f CP1251 -t UTF-8 "$1" >"$2"'
# Decoding and writing escapes, as a user would do it without this program: the plain way, with a
# conversion per escape, and the quicker way, with a table made first. (Encoding per byte is left
# out: it takes minutes.)
perl_decode='exec perl -MEncode -pe '\''s/\\UNICODE\{0x([0-9A-Fa-f]+)\}/encode("cp1251", chr hex $1)/ge'\'' "$1" >"$2"'
perl_decode_table='exec perl -MEncode -pe '\''BEGIN { $d{sprintf "%X", ord decode("cp1251", chr $_)} = chr $_ for 128..255 } s/\\UNICODE\{0x([0-9A-F]{2,4})\}/$d{$1}/g'\'' "$1" >"$2"'
perl_encode_table='exec perl -MEncode -pe '\''BEGIN { $e{chr $_} = sprintf("\\UNICODE{0x%02X}", ord decode("cp1251", chr $_)) for 128..255 } s/([\x80-\xFF])/$e{$1}/g'\'' "$1" >"$2"'

# Clears the run folder, and lets the disk settle, between timed runs.
settle() { rm -rf "$work"/run/*; sync; }

# Makes the memory that the next run writes into as warm as for any other run. This machine is a
# virtual one whose host takes back memory that stays free a while, in large blocks: the first write
# to such memory costs the writer several times the copy. Writes of 256 KiB, kirlat's, fill the
# page cache with large pages, which come from those blocks; cp's smaller ones do not, so without
# this a gigabyte's tosw was seen at 1.2 s of system time against its 0.3 s. Before each timed run
# a file as large as the largest output is written in kirlat's blocks, and deleted.
warm_size=0
warm_memory() {
  dd if=/dev/zero of="$work/run/warm" bs=256K count=$((warm_size >> 18)) status=none
  rm -f "$work/run/warm"
  sync
}

kirlat_run() {  # name action code_page input
  cp "$4" "$work/run/paper.tex"
  sync
  warm_memory
  timed "$1" peak "$kirlat" "$2" "$3" "$work/run/paper.tex"
  settle
}
other_run() {  # name script input
  warm_memory
  timed "$1" peak sh -c "$2" sh "$3" "$work/run/out"
  settle
}

size_of() { stat -c %s "$1"; }
mb() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1e6 }'; }
# The converted form of a document, for the floor of tosw.
converted() {  # action code_page input output
  cp "$3" "$work/run/paper.tex"
  "$kirlat" "$1" "$2" "$work/run/paper.tex"
  mv "$work/run/paper.tex" "$4"
  settle
}

row() {  # label name [floor_name]
  local wall cpu user sys
  wall=$(column_of "$2" 1 | median)
  cpu=$(column_of "$2" 2 | median)
  user=$(column_of "$2" 4 | median)
  sys=$(column_of "$2" 5 | median)
  printf "| %s | %.3f | %.3f | %.3f | %.3f | %s |" "$1" "$wall" "$cpu" "$user" "$sys" "$(peak_of "$2")"
  if [[ ${3:-} ]]; then
    printf " %.2f | %.2f |\n" "$(pair_ratio "$2" "$3" 1)" "$(pair_ratio "$2" "$3" 2)"
  else
    echo " | |"
  fi
}
ratio() { printf "%.2f" "$(pair_ratio "$@")"; }

echo "machine: $(nproc) processors, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)," \
  "$(uname -r), $(df -T "$work" | awk 'NR == 2 { print $2 }'); $(date -u '+%Y-%m-%d %H:%M UTC')"

# The large documents: an SW document, and the same kind of paper as Russian TeX in 1251 and in
# UTF-8; the floor of tosw is a durable copy of its output, the SW document it writes.
"$make_document" sw "${size_mb}M" 1 "$work/sw.tex"
"$make_document" tex1251 "${size_mb}M" 1 "$work/tex1251.tex"
iconv -f CP1251 -t UTF-8 "$work/tex1251.tex" >"$work/tex65001.tex"
converted tosw 1251 "$work/tex1251.tex" "$work/sw1251.tex"
# Code page 65001 where the command line names it.
utf8=
"$kirlat" --help | grep -q 65001 && utf8=yes
sizes="SW $(mb "$(size_of "$work/sw.tex")"), Russian TeX $(mb "$(size_of "$work/tex1251.tex")") in 1251 and $(mb "$(size_of "$work/tex65001.tex")") in UTF-8, SW written $(mb "$(size_of "$work/sw1251.tex")")"
[[ $utf8 ]] && converted tosw 65001 "$work/tex65001.tex" "$work/sw65001.tex"
warm_size=$(( $(size_of "$work/sw1251.tex") * 11 / 10 ))

echo "running the large documents, $runs runs..." >&2
# A pair of runs, kirlat's and its floor's, in turn first: whatever the run before leaves behind
# (memory to take back, blocks to discard) then falls on each as often.
pair() {  # run number, then kirlat_run's arguments, then other_run's
  if (($1 % 2 == 0)); then
    kirlat_run "$2" "$3" "$4" "$5"
    other_run "$6" "$7" "$8"
  else
    other_run "$6" "$7" "$8"
    kirlat_run "$2" "$3" "$4" "$5"
  fi
}
for ((i = 0; i < runs; i++)); do
  pair "$i" fromsw-1251 fromsw 1251 "$work/sw.tex" copy-sw "$durable_copy" "$work/sw.tex"
  [[ $utf8 ]] && kirlat_run fromsw-65001 fromsw 65001 "$work/sw.tex"
  pair "$i" tosw-1251 tosw 1251 "$work/tex1251.tex" copy-sw1251 "$durable_copy" "$work/sw1251.tex"
  [[ $utf8 ]] && pair "$i" tosw-65001 tosw 65001 "$work/tex65001.tex" copy-sw65001 "$durable_copy" "$work/sw65001.tex"
done
# For the record only, once each: they take up to half a minute a run.
echo "running iconv and Perl once..." >&2
other_run iconv-sw "$iconv_1251" "$work/sw.tex"
other_run perl-sw "$perl_decode" "$work/sw.tex"
other_run perltable-sw "$perl_decode_table" "$work/sw.tex"
other_run iconv-tex "$iconv_1251" "$work/tex1251.tex"
other_run perltable-tex "$perl_encode_table" "$work/tex1251.tex"

# Start-up: a 1 KB document, converted in place, against the C floor replacing one of 1 KB.
echo "running start-up, $startup_runs runs..." >&2
"$make_document" sw 1K 7 "$work/small.tex"
for ((i = 0; i < startup_runs; i++)); do
  cp "$work/small.tex" "$work/run/k.tex"
  cp "$work/small.tex" "$work/run/f.tex"
  sync
  timed start-kirlat none "$kirlat" fromsw 1251 "$work/run/k.tex"
  timed start-floor none "$floor" "$work/run/f.tex"
  settle
done

# A batch: documents of 2 KB in one folder, all in one call, against the floor looping over as many.
echo "running $batch_files documents of 2 KB, $runs runs..." >&2
"$make_document" sw 2K 11 "$work/batch.tex"
batch_folders() {
  mkdir "$work/run/k" "$work/run/f"
  for ((j = 0; j < batch_files; j++)); do cp "$work/batch.tex" "$work/run/k/d$j.tex"; done
  cp "$work"/run/k/* "$work/run/f/"
  sync
}
for ((i = 0; i < runs; i++)); do
  batch_folders
  timed batch-kirlat peak "$kirlat" fromsw 1251 "$work"/run/k/*.tex
  timed batch-floor peak "$floor" "$work"/run/f/*.tex
  settle
done

# Peak memory on a document of one line, with escapes and blanks all along it.
echo "running a single line of $line_mb MB..." >&2
yes '\UNICODE{0x430}\UNICODE{0x431} x ' | tr -d '\n' | head -c "$((line_mb << 20))" >"$work/line.tex" || true
kirlat_run line-fromsw fromsw 1251 "$work/line.tex"
converted fromsw 1251 "$work/line.tex" "$work/line1251.tex"
kirlat_run line-tosw tosw 1251 "$work/line1251.tex"
cp "$work/line.tex" "$work/run/f.tex"
timed line-floor peak "$floor" "$work/run/f.tex"
settle
rm -f "$work"/*.tex

echo
echo "Large documents ($sizes), medians of $runs runs;" \
  "the ratios are kirlat's over its floor's, run by run:"
echo
echo "| command | wall s | CPU s | user s | system s | peak MB | over floor, wall | over floor, CPU |"
echo "|---|---|---|---|---|---|---|---|"
row "kirlat fromsw 1251 (merging)" fromsw-1251 copy-sw
[[ $utf8 ]] && row "kirlat fromsw 65001 (merging)" fromsw-65001 copy-sw
row "durable copy of the SW document (floor of fromsw)" copy-sw
row "kirlat tosw 1251" tosw-1251 copy-sw1251
row "durable copy of its output (floor)" copy-sw1251
if [[ $utf8 ]]; then
  row "kirlat tosw 65001" tosw-65001 copy-sw65001
  row "durable copy of its output (floor)" copy-sw65001
fi
row "iconv -f CP1251 -t UTF-8, the SW document (once)" iconv-sw
row "Perl one-liner, Encode per escape, fromsw (once)" perl-sw
row "Perl one-liner, table, fromsw (once)" perltable-sw
row "iconv -f CP1251 -t UTF-8, the 1251 document (once)" iconv-tex
row "Perl one-liner, table, tosw (once)" perltable-tex
echo
echo "Small documents (ms), medians; the ratios are kirlat's over the C floor's, run by run:"
echo
echo "| command | wall ms | CPU ms | peak MB | over floor, wall | over floor, CPU |"
echo "|---|---|---|---|---|---|"
ms_row() {  # label name [floor_name]
  local wall cpu
  wall=$(column_of "$2" 1 | median)
  cpu=$(column_of "$2" 2 | median)
  printf "| %s | %.2f | %.2f | %s |" "$1" "$(awk -v s="$wall" 'BEGIN { print s * 1000 }')" \
    "$(awk -v s="$cpu" 'BEGIN { print s * 1000 }')" "$(peak_of "$2")"
  if [[ ${3:-} ]]; then printf " %s | %s |\n" "$(ratio "$2" "$3" 1)" "$(ratio "$2" "$3" 2)"; else echo " | |"; fi
}
ms_row "kirlat fromsw 1251, one 1 KB document ($startup_runs runs)" start-kirlat start-floor
ms_row "C floor, one 1 KB document" start-floor
ms_row "kirlat fromsw 1251, $batch_files documents of 2 KB in one call ($runs runs)" batch-kirlat batch-floor
ms_row "C floor, the same $batch_files documents in one process" batch-floor
echo
echo "Against the targets:"
echo
echo "| figure | target | measured |"
echo "|---|---|---|"
echo "| fromsw 1251, merging, vs durable copy of the input | CPU <= 0.9, wall <= 0.6 | CPU $(ratio fromsw-1251 copy-sw 2), wall $(ratio fromsw-1251 copy-sw 1) |"
if [[ $utf8 ]]; then
  echo "| fromsw 65001, merging, same floor | CPU <= 1.0 | CPU $(ratio fromsw-65001 copy-sw 2) |"
  echo "| tosw 1251 and tosw 65001 vs durable copy of the output | CPU <= 1.0 | tosw 1251 $(ratio tosw-1251 copy-sw1251 2), tosw 65001 $(ratio tosw-65001 copy-sw65001 2) |"
else
  echo "| fromsw 65001, merging, same floor | CPU <= 1.0 | - (the command line does not name 65001 yet) |"
  echo "| tosw 1251 vs durable copy of the output | CPU <= 1.0 | tosw 1251 $(ratio tosw-1251 copy-sw1251 2) |"
fi
echo "| start-up, 1 KB, vs the C floor | wall <= 1.1 | $(ratio start-kirlat start-floor 1) |"
echo "| $batch_files documents of 2 KB in one call vs the C floor looping | wall <= 1.3 | $(ratio batch-kirlat batch-floor 1) |"
echo "| peak memory, headless, any input ($line_mb MB single line included) | <= 2 MB | $(cd "$work/results" && peak_of fromsw-* tosw-* batch-kirlat line-fromsw line-tosw) MB; one line: fromsw $(peak_of line-fromsw), tosw $(peak_of line-tosw); C floor $(peak_of line-floor batch-floor) |"
