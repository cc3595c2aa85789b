#!/usr/bin/env bash
# Starts Velodat on the bundled demo tour, with two demo devices: velodat-sim serves the memory of
# a simulated TAV5 on a pseudo-terminal, and port COM1 of this run points at it; a second
# velodat-sim plays a USB ANT stick with a VX8.x device in range. "Datei > Verbinden..." asks
# for the device: "TAV5" downloads its tours, "VX8.x" imports its recordings over the radio link,
# as often as asked. The run keeps its settings file in out/demo/ (the libraries read the port
# table and the stick from the settings file the program was started with) and its ANT pairings
# in out/demo/config, so the user's own settings stay untouched. Without a display the main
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
# The VX8.x device holds three rides and keeps them when asked to import again.
"$build/bin/velodat-demo-vx" "$run/vx"
"$build/bin/velodat-sim" ant --dir "$run/vx" >"$run/ant.out" 2>"$run/ant.err" &
ant=$!
trap 'kill "$sim" "$ant" 2>/dev/null || true' EXIT

# The terminal a simulator serves: the first line of its output.
served() {
  local line=
  for _ in $(seq 50); do
    line=$(head -n 1 "$1" 2>/dev/null || true)
    [ -n "$line" ] && break
    sleep 0.1
  done
  [ -n "$line" ] || { cat "$2" >&2; exit 1; }
  echo "$line"
}
tty=$(served "$run/sim.out" "$run/sim.err")
stick=$(served "$run/ant.out" "$run/ant.err")

[ -f "$ini" ] || printf '[OPTIONS]\nCOM=1\n[DEVICE]\nTSET=1\nMODE=3\nDEVICE=2\n[PORTS]\nCOM1=\n[ANT]\nDEVICE=\n' >"$ini"
grep -q '^\[ANT\]' "$ini" || printf '[ANT]\nDEVICE=\n' >>"$ini"
sed -i -e 's/^COM=.*/COM=1/' -e 's/^MODE=.*/MODE=3/' -e '/^Baud=/d' \
  -e 's/^\[DEVICE\]$/[DEVICE]\nBaud=115200/' -e "s|^COM1=.*|COM1=$tty|" \
  -e "/^\[ANT\]$/,/^\[/s|^DEVICE=.*|DEVICE=$stick|" "$ini"
echo "Demo devices: a TAV5 on $tty (COM1) and an ANT stick with a VX8.x on $stick;"
echo "choose Datei > Verbinden... and the device."
XDG_CONFIG_HOME="$run/config" "$bin" --ini "$ini" --data "$run/data" "$demo"
