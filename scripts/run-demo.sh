#!/usr/bin/env bash
# Starts Velodat on the bundled demo tour. Without a display the demo tour window is rendered
# offscreen to a PNG whose path is printed.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build/bin/velodat"
demo="$root/data/demo.tur"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$demo"
fi
mkdir -p "$root/out"
png="$root/out/velodat-demo.png"
QT_QPA_PLATFORM=offscreen "$bin" --screenshot "$png" "$demo"
echo "No display: the demo tour window was rendered to $png"
