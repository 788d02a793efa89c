#!/usr/bin/env bash
# Builds Qt for Windows (x64, mingw-w64) from Debian's own source of qtbase, the same version as the
# host's Qt whose moc, uic and rcc the cross-build runs, into a prefix that every later build reuses.
# Does nothing when that prefix is complete. Run as root (it adds a deb-src entry and may install).
#
#   tools/windows/build-qt.sh [PREFIX]     PREFIX defaults to build-windows/qt in the project
#
# Environment: JOBS (default: the processors, at most 10, since the machine is shared);
# KEEP_QT_WORK=1 keeps the source and build tree (build-windows/qt-work) after a failure.
# The logs of the last try stay in build-windows/qt-configure.log and qt-build.log until one works.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/windows/setup.sh"
prefix=${1:-$windows_qt}
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
jobs=${JOBS:-$(windows_jobs)}

windows_install_missing

# The host's Qt decides the version: the cross-build runs its tools, and they must be the same.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)

# Only what a Widgets program and its QtTest tests need: Core, Gui, Widgets, Test, the Windows
# platform plugin and style, and the offscreen platform the widget tests use (which Qt builds only
# with FreeType, so FreeType stays). PNG and BMP are in Gui; SQL, network, D-Bus, XML, printing, the other image formats and the examples are not built.
options=(
  -G Ninja
  -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DBUILD_SHARED_LIBS=ON
  # The host's moc, uic, rcc and the rest, and the CMake packages that describe them.
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  # The bundled zlib, PCRE2, libpng, HarfBuzz and double-conversion: there are none for mingw in
  # Debian, and no pkg-config of the host's may slip in.
  -DFEATURE_pkg_config=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_jpeg=OFF
  # Debian's patch builds the Android deployment tool even when cross-building. (Direct2D stays:
  # Gui builds its DirectWrite font database, which the Windows platform plugin uses, only with it.)
  -DFEATURE_androiddeployqt=OFF
  -DFEATURE_vulkan=OFF
  # Text formats that no window of ours reads or writes.
  -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  # -Os: less to compile and smaller DLLs to ship; a window's speed is not in Qt's code.
  -DFEATURE_optimize_size=ON
  # Debian's source has no wintab.h (the tablet API's header), which tablet events need.
  -DFEATURE_tabletevent=OFF
  # OpenGL stays: without it the Windows platform plugin does not build.
)

install_options=(--strip)

# What the prefix was built from and how; a prefix whose stamp differs is built again. The toolchain
# counts (its flags are in every DLL), the way its tests run under Wine does not.
stamp="qtbase $version for x86_64-w64-mingw32, $(cat "$windows_toolchain" <(printf '%s\n' "${options[@]}" "${install_options[@]}") |
                                                 sha256sum | cut -c1-16)"
if [[ -f $prefix/kirlat-qt.stamp && $(<"$prefix/kirlat-qt.stamp") == "$stamp" ]]; then
  exit 0
fi

# apt-get source needs a deb-src entry. Each deb entry of the machine's own sources gets its
# deb-src twin, for the same archives and suites, so the source comes from where the host's Qt came.
if ! apt-cache showsrc --only-source qt6-base 2>/dev/null | grep -qx "Version: $version"; then
  if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && !/(^|\n)Types:[^\n]*deb-src/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
      $(ls /etc/apt/sources.list.d/*.sources | grep -v kirlat-deb-src) \
      >/etc/apt/sources.list.d/kirlat-deb-src.sources
  fi
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' /etc/apt/sources.list \
      >/etc/apt/sources.list.d/kirlat-deb-src.list
  fi
  echo "adding deb-src entries for Debian's Qt source" >&2
  apt-get update -qq
fi

work=$windows_dir/qt-work
rm -rf "$work"
mkdir -p "$work"
# The source and the build take 1.5 GB; they go on every path, the prefix stays.
trap '[[ $? != 0 && ${KEEP_QT_WORK:-} == 1 ]] || rm -rf "$work"' EXIT
cd "$work"
echo "fetching qt6-base $version (Debian's source)" >&2
apt-get source -qq "qt6-base=$version" >/dev/null 2>&1 || apt-get source "qt6-base=$version"
source_dir=$(echo "$work"/qt6-base-*/)

build_dir=$work/build
echo "configuring and building Qt for Windows with $jobs jobs" >&2
# Configuring is one process and a minute or so; it counts in the time as much as the build.
TIMEFORMAT="Qt for Windows configured and built in %0R s wall, %0U s user and %0S s system CPU, at $jobs jobs"
logs=("$windows_dir/qt-configure.log" "$windows_dir/qt-build.log")
time {
  nice cmake -S "$source_dir" -B "$build_dir" "${options[@]}" >"${logs[0]}" 2>&1 ||
    { tail -40 "${logs[0]}" >&2; exit 1; }
  # Qt's headers give thousands of warnings under mingw; the errors are what is shown.
  nice cmake --build "$build_dir" --parallel "$jobs" >"${logs[1]}" 2>&1 ||
    { grep -E -A12 '^FAILED|error:' "${logs[1]}" | head -80 >&2; exit 1; }
}
rm -rf "$prefix"
# Stripped of their symbol tables, the DLLs and plugins are half the size, for the zip as for Wine.
cmake --install "$build_dir" "${install_options[@]}" >/dev/null
echo "$stamp" >"$prefix/kirlat-qt.stamp"
rm -f "${logs[@]}"
