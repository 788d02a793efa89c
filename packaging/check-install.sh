#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks that every installed file is where the
# desktop, man and the program itself look for it.
#   check-install.sh BUILD PREFIX BINDIR WINDOWDIR DATADIR MANDIR DOCDIR   (the last five as CMake has them)
set -euo pipefail
build=$1 prefix=$2 bindir=$3 windowdir=$4 datadir=$5 mandir=$6 docdir=$7

destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT
DESTDIR=$destdir cmake --install "$build" >/dev/null
root=$destdir$prefix

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
expect_file() { [[ -f $root/$1 ]] || fail "$1 is not installed"; }

program=$bindir/kirlat
window=$windowdir/libkirlat-window.so
desktop_entry=$datadir/applications/kirlat.desktop
icons=$datadir/icons/hicolor
scalable_icon=$icons/scalable/apps/kirlat.svg
metainfo=$datadir/metainfo/io.github.kirlat.Kirlat.metainfo.xml
manual_page=$mandir/man1/kirlat.1.gz
for file in "$program" "$window" "$desktop_entry" "$scalable_icon" "$metainfo" "$manual_page" "$docdir/copyright" \
            "$docdir/changelog.gz"; do
  expect_file "$file"
done
[[ -x $root/$program ]] || fail "$program is not executable"

# Where the program looks for its window when there is none beside it.
grep -qaF "$prefix/$windowdir" "$root/$program" || fail "$program does not look for its window in $prefix/$windowdir"

# The hicolor theme finds icons by size: the one in NxN/ must be a PNG of N by N pixels (its
# header's IHDR chunk, width and height as 32-bit numbers).
for size in 16 24 32 48 64 128 256; do
  icon=$icons/${size}x${size}/apps/kirlat.png
  expected=$(printf '49484452%08x%08x' "$size" "$size")
  if [[ ! -f $root/$icon ]]; then
    fail "$icon is not installed"
  elif [[ $(od -An -tx1 -j12 -N12 "$root/$icon" | tr -d ' \n') != "$expected" ]]; then
    fail "$icon is not a PNG of $size by $size pixels"
  fi
done
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$root/$scalable_icon" || fail "$scalable_icon is not an SVG drawing"

# What software centres read: valid with no error, warning or remark (the addresses in it are not
# fetched); only pedantic hints may remain.
appstreamcli validate --no-net --strict "$root/$metainfo" >/dev/null ||
  fail "$metainfo: $(appstreamcli validate --no-net --strict "$root/$metainfo")"
grep -qF '<launchable type="desktop-id">kirlat.desktop</launchable>' "$root/$metainfo" ||
  fail "$metainfo does not name the desktop entry"

# Debian's copyright file holds the licence of LICENSE.
grep -qx 'License: Expat' "$root/$docdir/copyright" || fail "$docdir/copyright names no licence"
grep -qF ' Permission is hereby granted, free of charge' "$root/$docdir/copyright" ||
  fail "$docdir/copyright does not hold the licence's text"

# A file opened with Kirlat from a file manager reaches it.
grep -qx 'Exec=kirlat %F' "$root/$desktop_entry" || fail "$desktop_entry does not start kirlat with the files"
grep -qx 'Icon=kirlat' "$root/$desktop_entry" || fail "$desktop_entry does not name the icon kirlat"
desktop-file-validate "$root/$desktop_entry" || fail "$desktop_entry is not a valid desktop entry"

gzip -t "$root/$manual_page" || fail "$manual_page is not gzip-compressed"
gzip -dc "$root/$manual_page" | grep -F "$prefix/$windowdir/libkirlat-window.so" >/dev/null ||
  fail "$manual_page does not name the window library's place"
warnings=$(gzip -dc "$root/$manual_page" | groff -man -ww -z -Tutf8 2>&1)
[[ -z $warnings ]] || fail "$manual_page: $warnings"

# The installed program converts from the command line as the built one does.
work=$destdir/work
mkdir "$work"
printf '\\UNICODE{0x414}\\UNICODE{0x430}\r\n' >"$work/paper.tex"
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/$program" fromsw 1251 paper.tex) ||
  fail "the installed program failed to convert"
[[ $(od -An -tx1 "$work/paper.tex" | tr -d ' \n') == c4e00d0a ]] || fail "the installed program converted wrongly"

((failures == 0)) && echo "installed layout: all files in place"
exit $((failures > 0))
