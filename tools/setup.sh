# Sourced by run.sh and test.sh: installs the Debian packages that are missing, then configures
# and builds incrementally in build/. Expects $root (the project folder) and $targets (empty: all).

packages=(g++ make cmake pkg-config qt6-base-dev libgtest-dev libbenchmark-dev fonts-dejavu-core
          clang libclang-rt-14-dev)

# Qt's Russian words for its own dialogs, which the window loads whatever the locale.
packages+=(qt6-translations-l10n)

# The installed-layout test validates the desktop entry, the AppStream data and the manual page
# with these; the package test builds the Debian package and checks it with lintian.
packages+=(desktop-file-utils appstream groff-base dpkg-dev file lintian)

# bench/compare.sh: the Perl one-liners (Encode) and the peak memory (GNU time).
packages+=(perl time)

source "$root/tools/install_missing.sh"
install_missing "${packages[@]}"

if [[ ! -f $root/build/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$root/build" --parallel "$(nproc)" ${targets:+--target $targets} >/dev/null ||
  cmake --build "$root/build" ${targets:+--target $targets}   # again, one job at a time, to show the error plainly
