#!/usr/bin/env bash
# Starts Velodat on the bundled demo tour. Without a display the main window with the demo tour
# is rendered offscreen to a PNG whose path is printed.
#   scripts/run-demo.sh [BUILD_DIR [TOUR_FILE]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build="$root/$build" ;; esac
bin="$build/bin/velodat"
demo=${2:-$root/data/demo.tur}
[ -f "$demo" ] || demo="$root/tests/reference/tour_v1.tur"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$demo"
fi
mkdir -p "$root/out"
png="$root/out/velodat-demo.png"
# A settings file of the demo's own, so that the user's settings stay untouched.
QT_QPA_PLATFORM=offscreen "$bin" --ini "$root/out/velodat-demo.ini" --screenshot "$png" "$demo"
echo "No display: the demo tour window was rendered to $png"
