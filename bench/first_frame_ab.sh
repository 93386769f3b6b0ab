#!/usr/bin/env bash
# Start to first frame of two builds of the program and of the bare SDL2 floor, started in turn
# under a fresh Xvfb each time, so that the machine's load falls on all three alike: every
# figure, then the median of each and the ratios of the medians. For judging a change to the
# start-up against the build before it (a copy of its gdipcalendar kept aside).
#   bench/first_frame_ab.sh <gdipcalendar A> <gdipcalendar B> [rounds=7] [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: bench/first_frame_ab.sh <gdipcalendar A> <gdipcalendar B> [rounds=7] [build folder]"; exit 2; }
a=$(realpath "$1")
b=$(realpath "$2")
rounds=${3:-7}
build=${4:-$root/build}
watcher=$build/bench/x11_first_frame
floor=$build/bench/floor_bare_sdl2
for f in "$a" "$b" "$watcher" "$floor"; do
  [ -x "$f" ] || { echo "$f is missing (cmake --build $build)"; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
work=$(mktemp -d)
pid=""
stop() {
  end_program "$pid"
  pid=""
  xvfb_stop
}
trap 'stop; rm -rf "$work"' EXIT

once() { # label title command...
  local label=$1 title=$2 ms
  shift 2
  xvfb_start 1280x900x24 || { echo "Xvfb did not start"; exit 1; }
  read -r _ pid _ ms < <("$watcher" "$title" 718 586 240,240,240 "$@")
  echo "$label $ms" | tee -a "$work/all.txt"
  stop
}

echo "# $(date -u +%FT%TZ) nproc=$(nproc) load=$(cut -d' ' -f1 /proc/loadavg) rounds=$rounds"
echo "# A: $a"
echo "# B: $b"
for _ in $(seq "$rounds"); do
  once A "GDIPCalendar v.0 test" "$a"
  once B "GDIPCalendar v.0 test" "$b"
  once floor "floor bare_sdl2" "$floor"
done
echo "# load after: $(cut -d' ' -f1 /proc/loadavg)"
python3 - "$work/all.txt" <<'PY'
import statistics, sys
values = {}
for line in open(sys.argv[1]):
    label, value = line.split()
    if value != "none":
        values.setdefault(label, []).append(float(value))
median = {k: statistics.median(v) for k, v in values.items()}
for k in ("A", "B", "floor"):
    if k in median:
        print(f"{k}_first_frame_ms: {median[k]:g} [{min(values[k]):g}..{max(values[k]):g}] of {len(values[k])}")
if {"A", "B", "floor"} <= median.keys():
    print(f"B / A: {median['B'] / median['A']:.2f}")
    print(f"A / floor: {median['A'] / median['floor']:.2f}, B / floor: {median['B'] / median['floor']:.2f}")
PY
