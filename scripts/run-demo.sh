#!/usr/bin/env bash
# Starts Velodat on the bundled demo tour, with a demo device: velodat-sim serves the memory of a
# simulated TAV5 on a pseudo-terminal, and port COM1 of this run points at it, so that
# "Datei > Verbinden..." downloads its tours, as often as asked. The run keeps its settings file
# in out/demo/ (the device reader library reads the port table from the settings file the program
# was started with), so the user's own settings file stays untouched. Without a display the main
# window with the demo tour is rendered offscreen to a PNG whose path is printed.
#   scripts/run-demo.sh [BUILD_DIR [TOUR_FILE]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build="$root/$build" ;; esac
bin="$build/bin/velodat"
demo=${2:-$root/data/demo.tur}
[ -f "$demo" ] || demo="$root/tests/reference/tour_v1.tur"
mkdir -p "$root/out"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  png="$root/out/velodat-demo.png"
  # A settings file of the demo's own, so that the user's settings stay untouched.
  QT_QPA_PLATFORM=offscreen "$bin" --ini "$root/out/velodat-demo.ini" --screenshot "$png" "$demo"
  echo "No display: the demo tour window was rendered to $png"
  exit 0
fi

run="$root/out/demo"
ini="$run/Velodat.INI"
mkdir -p "$run/data"
"$build/bin/velodat-demo-image" "$run/device.dat"

# The demo device is fast: a TAV5 at 115200 baud gives its whole memory in about six seconds. It
# serves one download after the other on the same terminal until the demo ends.
"$build/bin/velodat-sim" memory --kind tav5 --image "$run/device.dat" --baud 115200 --repeat \
  >"$run/sim.out" 2>"$run/sim.err" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true' EXIT
tty=
for _ in $(seq 50); do
  tty=$(head -n 1 "$run/sim.out" 2>/dev/null || true)
  [ -n "$tty" ] && break
  sleep 0.1
done
[ -n "$tty" ] || { cat "$run/sim.err" >&2; exit 1; }

[ -f "$ini" ] || printf '[OPTIONS]\nCOM=1\n[DEVICE]\nTSET=1\nMODE=0\n[PORTS]\nCOM1=\n' >"$ini"
sed -i -e 's/^COM=.*/COM=1/' -e 's/^MODE=.*/MODE=0/' -e '/^Baud=/d' \
  -e 's/^\[DEVICE\]$/[DEVICE]\nBaud=115200/' -e "s|^COM1=.*|COM1=$tty|" "$ini"
echo "Demo device: a TAV5 on $tty (COM1); choose Datei > Verbinden..."
"$bin" --ini "$ini" --data "$run/data" "$demo"
