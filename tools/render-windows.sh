#!/usr/bin/env bash
# Renders the main window's two pages and the About box to docs/images/*.png on a virtual X server,
# so that the pictures show the windows as a desktop draws them, not as the offscreen platform does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets=render-windows
source "$root/tools/setup.sh"
if ! command -v xvfb-run >/dev/null; then
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends xvfb xauth >/dev/null
fi
mkdir -p "$root/docs/images"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" \
  "$root/build/tools/render-windows" "$root/docs/images"
ls -l "$root/docs/images"
