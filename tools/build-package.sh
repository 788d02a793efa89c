#!/usr/bin/env bash
# Builds the Debian package of Kirlat and checks it with lintian. The package is built in
# build-package/ (for the prefix /usr, with Debian's hardening flags) and lands there as
# kirlat_VERSION_ARCH.deb. Exits non-zero when the build fails or lintian finds an error or a
# warning. CMAKE_BUILD_PARALLEL_LEVEL, if set, is the number of compiler jobs (else one for each
# processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
umask 022

# The project's own packages, and build/ brought up to date on the way.
targets=kirlat
source "$root/tools/setup.sh"

# dpkg-shlibdeps (dpkg-dev) and file find the package's dependencies, lintian checks the result:
# tools/setup.sh installs them.

# Debian's own compiler and linker flags, hardening included, as a Debian package is built with.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
compile_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
link_flags=$(dpkg-buildflags --get LDFLAGS)

out=$root/build-package
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$compile_flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$link_flags" -DCMAKE_SHARED_LINKER_FLAGS="$link_flags" >/dev/null
cmake --build "$out" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null || cmake --build "$out"
rm -f "$out"/kirlat_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
package=$(ls "$out"/kirlat_*.deb)

echo "package: $package"
dpkg-deb --field "$package" Package Version Architecture Section Depends
echo "lintian:"
lintian --display-info --fail-on error,warning "$package"
echo "lintian: no errors, no warnings"
