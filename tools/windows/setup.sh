# Sourced by windows.sh: everything the Windows build needs on this Debian machine, and the means to
# run Windows programs here under Wine, headless.
#
#   windows_install_missing       the Debian packages of the cross-build and of Wine, when missing
#   windows_build_qt              Qt for Windows from Debian's source, once (tools/windows/build-qt.sh)
#   windows_build_gtest           GoogleTest for Windows from Debian's source, once
#   windows_session_start         a display (Xvfb), the Wine prefix and a resident wineserver
#   windows_session_stop          stops them again (call it on every path, e.g. from a trap)
#   windows_toolchain_arguments   the cmake arguments that configure a build for Windows
#
# Expects $root (the project folder). Every folder it makes is under $windows_dir (default
# $root/build-windows, which git ignores) and can be deleted at any time.

windows_dir=${windows_dir:-$root/build-windows}
windows_qt=${windows_qt:-$windows_dir/qt}            # Qt for Windows, reused by every build
windows_gtest=${windows_gtest:-$windows_dir/gtest}    # GoogleTest for Windows
windows_toolchain=$root/cmake/mingw-w64-x86_64.cmake

# The cross compiler with the posix thread model: std::thread, std::mutex and the rest of <thread>
# need it in GCC 12 (the win32 model has none of them).
windows_packages=(g++-mingw-w64-x86-64-posix)
# The host's cmake, ninja (Qt's build is large and ninja keeps all cores busy), perl (Qt's syncqt
# is a perl script) and the host's Qt 6.4.2, whose moc, uic and rcc the cross-build runs.
windows_packages+=(cmake ninja-build make perl qt6-base-dev qt6-base-dev-tools)
# apt-get source, and the xz that dpkg-source unpacks Debian's tarballs with.
windows_packages+=(dpkg-dev xz-utils)
# GoogleTest's source for the Windows tests: /usr/src/googletest.
windows_packages+=(googletest)
# Wine, 64-bit only: the program is x64. fonts-wine holds Wine's own Tahoma and Courier, which
# Windows programs ask for by name; DejaVu gives Cyrillic to what falls back on the host's fonts.
windows_packages+=(wine wine64 fonts-wine fonts-dejavu-core)
# A display for windows and widget tests: without one, Qt programs hang under Wine.
windows_packages+=(xvfb xauth)
# Qt's Russian words for its own dialogs: .qm files, the same for Windows as for Linux.
windows_packages+=(qt6-translations-l10n)
# The installer (makensis, with its x64 stubs), and unzip for the zip's test (CMake makes the zip).
windows_packages+=(nsis unzip)

source "$root/tools/install_missing.sh"

# Installs what the Windows build needs and is missing, or the packages given.
windows_install_missing() {
  (($#)) || set -- "${windows_packages[@]}"
  install_missing "$@"
}

# GoogleTest for Windows, built once from Debian's source into $windows_gtest: static libraries
# and the CMake package that the tests' find_package(GTest) finds, as it finds Debian's on Linux.
windows_build_gtest() {
  local version stamp work=$windows_dir/gtest-work
  version=$(dpkg-query -W -f='${Version}' googletest)
  stamp="googletest $version for x86_64-w64-mingw32 in C++20, $(sha256sum <"$windows_toolchain" | cut -c1-16)"
  [[ -f $windows_gtest/kirlat-gtest.stamp && $(<"$windows_gtest/kirlat-gtest.stamp") == "$stamp" ]] &&
    return 0
  echo "building GoogleTest $version for Windows" >&2
  rm -rf "$work" "$windows_gtest"
  # The -static of the toolchain links the C++ run-time into every test program, so gtest need not
  # be a DLL: static libraries, like Debian's. In C++20, the project's language, so that its printers
  # of char8_t strings are there for the tests' u8 paths.
  nice cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$windows_gtest" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_CXX_STANDARD=20 \
    >"$windows_dir/gtest-build.log" 2>&1 &&
    nice cmake --build "$work" --parallel "$(windows_jobs)" >>"$windows_dir/gtest-build.log" 2>&1 &&
    cmake --install "$work" >>"$windows_dir/gtest-build.log" 2>&1 ||
    { tail -40 "$windows_dir/gtest-build.log" >&2; return 1; }
  echo "$stamp" >"$windows_gtest/kirlat-gtest.stamp"
  rm -rf "$work" "$windows_dir/gtest-build.log"
}

# Jobs for a long build: every processor, at most 10, since the machine is shared.
windows_jobs() { local n; n=$(nproc); echo $((n < 10 ? n : 10)); }

windows_build_qt() { "$root/tools/windows/build-qt.sh" "$windows_qt"; }

# The cmake arguments of a build for Windows against this Qt and GoogleTest.
windows_toolchain_arguments() {
  printf '%s\n' -G Ninja -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
    "-DCMAKE_PREFIX_PATH=$windows_qt;$windows_gtest" -DQT_HOST_PATH=/usr \
    -DKIRLAT_WINE_PREFIX="$windows_wine_prefix"
}

# --- Wine, headless

windows_wine_prefix=${windows_wine_prefix:-$windows_dir/wine}

# What every Windows program here runs with; wine-run.sh gives the reasons.
windows_wine_environment() {
  export WINEPREFIX=$windows_wine_prefix
  export WINEARCH=win64 WINEDEBUG=${KIRLAT_WINEDEBUG:--all} LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml=" QT_FORCE_STDERR_LOGGING=1
  # The offscreen platform draws with FreeType from a folder of fonts, by default Qt's lib/fonts,
  # which has none: DejaVu's, which has Cyrillic.
  export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-/usr/share/fonts/truetype/dejavu}
  # Under Wine, Qt's default GDI font engine draws a line edit's text as nothing (labels and buttons
  # come out); its DirectWrite engine draws it. The offscreen platform, or any other asked for, is
  # left as it is.
  if [[ ${QT_QPA_PLATFORM:-windows} == windows ]]; then
    export QT_QPA_PLATFORM=windows:fontengine=directwrite
  fi
  # Wine gives a Windows program no variable whose name starts with QT_ (they would be Linux Qt's
  # settings), but gives it WINEQT_X as QT_X: QT_QPA_PLATFORM=offscreen, say, reaches the program
  # only so.
  local name
  while read -r name; do
    export "WINE$name=${!name}"
  done < <(compgen -e | grep '^QT_' || true)
}

# A Unix path as Windows names it under Wine: Z: is the root folder.
windows_wine_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s\n' "${path//\//\\}"
}

# Starts the prefix's wineserver when none runs, persistent "forever" or else lingering 30 s after
# its last program (so that the next program finds it), and then boots the prefix (wineboot -i:
# makes it when missing, 10 to 20 s, else about a second). Booting is what the first program of a
# new server would do itself, and Wine's own processes that it starts (services.exe, plugplay.exe,
# rpcss.exe...) keep that program's stderr: ctest and gtest_discover_tests read a program's output
# until every process that holds it has closed it, and these live as long as the server. So they
# are started here, with no stdin, stdout or stderr of anyone's, and no descriptor of the lock,
# which ctest's programs, started at once, take in turn.
windows_wine_ready() {
  local linger=-p30
  [[ ${1:-} == forever ]] && linger=-p
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    # Exit status 0: a new server; 2: one runs already.
    if wineserver "$linger" </dev/null >/dev/null 2>&1 9>&-; then
      wineboot -i </dev/null >/dev/null 2>&1 9>&- ||
        { echo "wineboot -i failed in $WINEPREFIX" >&2; exit 1; }
      windows_wine_settings </dev/null >/dev/null 2>&1 9>&- ||
        { echo "the settings of $WINEPREFIX could not be made" >&2; exit 1; }
    fi
  ) 9>"$WINEPREFIX/.kirlat-lock"
}

# What the prefix needs for windows on a display of its own, set each time it boots:
# - Wine's own Tahoma stands in for the system's message font, which the window is drawn in, as
#   Segoe UI does on Windows. Wine's GDI knows it, but its DirectWrite, which Qt draws with here,
#   knows only the fonts in the system's font list: without it there, Qt falls back to the first
#   face it finds, a serif one.
# - No window manager runs on the display: a window that Wine leaves to one to manage waits two
#   seconds for it each time it hides. Unmanaged, Wine places and activates its windows itself.
windows_wine_settings() {
  local list='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' face file
  for face in 'Tahoma:tahoma' 'Tahoma Bold:tahomabd'; do
    file=$(windows_wine_path "/usr/share/wine/fonts/${face#*:}.ttf")
    wine reg add "$list" /v "${face%%:*} (TrueType)" /d "$file" /f
  done
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
}

# Stops the prefix's wineserver and every Wine process of it, and waits until they are gone. A
# signal sent to the server instead leaves its socket behind, and every later start waits for it.
windows_wine_stop() {
  WINEPREFIX=$windows_wine_prefix wineserver -k </dev/null >/dev/null 2>&1 || true
  WINEPREFIX=$windows_wine_prefix wineserver -w </dev/null >/dev/null 2>&1 || true
}

# A display of its own (Xvfb) for the windows and widget tests: without one a Qt program under
# Wine hangs, even on the offscreen platform. Xvfb takes the first free display number and says
# which; DISPLAY is exported for everything that runs after.
windows_display_start() {
  [[ -n ${windows_xvfb_pid:-} ]] && return 0
  local number_file i
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" </dev/null >/dev/null 2>&1 &
  windows_xvfb_pid=$!
  for ((i = 0; i < 200; i++)); do
    [[ -s $number_file ]] && break
    sleep 0.05
  done
  if [[ ! -s $number_file ]]; then
    rm -f "$number_file"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=:$(<"$number_file")
  rm -f "$number_file"
}

windows_display_stop() {
  [[ -n ${windows_xvfb_pid:-} ]] || return 0
  kill "$windows_xvfb_pid" 2>/dev/null || true
  wait "$windows_xvfb_pid" 2>/dev/null || true
  windows_xvfb_pid=
}

# The display, the prefix and a resident wineserver, before the first Windows program; stopped by
# windows_session_stop, which a trap should call on every path.
windows_session_start() {
  windows_display_start
  windows_wine_environment
  windows_wine_ready forever
}

windows_session_stop() {
  windows_wine_stop
  windows_display_stop
}

# Runs a command inside a session of its own (display, prefix, wineserver) and stops it after,
# whatever the command's end: windows_in_session ctest --test-dir build-windows/smoke
windows_in_session() {
  local status=0
  windows_session_start
  "$@" || status=$?
  windows_session_stop
  return "$status"
}

# The picture of the whole display, as a PNG (imagemagick's import, installed on first use).
windows_screenshot() {
  windows_install_missing imagemagick
  import -display "$DISPLAY" -window root "$1"
}
