#!/usr/bin/env bash
# What the screen-reader support costs the real program under Xvfb, back to back in one run:
#   before    another build's program (the fourth argument, if given), without a session bus
#   off       NO_AT_BRIDGE=1, as on a desktop without a session bus: nothing of it runs
#   watching  a session bus with the accessibility switch off, the common desktop: the program
#             watches the switch
#   on        the switch on (as a screen reader sets it) and atk-bridge serving, with no screen
#             reader listening
# For each: start to first frame (warm median of several starts), then the open window idling:
# CPU per second and wake-ups (voluntary context switches) of all its threads over a stretch,
# and its peak resident memory (VmHWM).
#   bench/accessibility_xvfb.sh [build folder] [idle seconds] [starts] [other program]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = --inside ]; then
  # One measurement, in the environment the caller made: --inside <label> <program> <watcher> <seconds> <starts>
  label=$2 program=$3 watcher=$4 seconds=$5 starts=$6
  if [ "$label" = on ]; then
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method \
      org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null
  fi
  pid=""
  times=()
  for i in $(seq "$starts"); do
    read -r _ pid _ ms < <("$watcher" "GDIPCalendar v.0 test" 718 586 240,240,240 "$program")
    [ "$ms" != none ] || { echo "$label: no first frame within 20 s"; exit 1; }
    times+=("$ms")
    if [ "$i" -lt "$starts" ]; then
      kill -TERM "$pid"; for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    fi
    sleep 0.3
  done
  sleep 2 # past start-up, and the switch's answer
  cpu() { cat /proc/"$pid"/task/*/schedstat | awk '{ s += $1 } END { print s }'; }
  wakeups() { cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }
  c0=$(cpu); w0=$(wakeups)
  sleep "$seconds"
  c1=$(cpu); w1=$(wakeups)
  threads=$(find /proc/"$pid"/task -mindepth 1 -maxdepth 1 | wc -l)
  bridge=no
  grep -q libatk-bridge "/proc/$pid/maps" && bridge=yes
  rss=$(awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
  warm=$(printf '%s\n' "${times[@]:1}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  awk -v l="$label" -v f="${times[0]}" -v m="$warm" -v ns=$((c1 - c0)) -v s="$seconds" -v w=$((w1 - w0)) \
      -v r="$rss" -v t="$threads" -v b="$bridge" \
    'BEGIN { printf "%-9s first frame %6.1f ms (cold %6.1f) | idle %.3f ms CPU/s, %.1f wake-ups/s | peak RSS %s MB | %d threads, bridge %s\n", l, m, f, ns / 1e6 / s, w / s, r, t, b }'
  kill -TERM "$pid"; for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  exit 0
fi

build=${1:-$root/build}
seconds=${2:-10}
starts=${3:-6}
other=${4:-}
program=$build/app/gdipcalendar
watcher=$build/bench/x11_first_frame
for f in "$program" "$watcher"; do
  [ -x "$f" ] || { echo "build $f first (cmake --build $build --target gdipcalendar x11_first_frame)"; exit 1; }
done
for tool in Xvfb dbus-run-session gdbus; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
source "$root/scripts/xvfb.sh"
trap xvfb_stop EXIT
xvfb_start 1280x900x24 || { echo "Xvfb did not start"; exit 1; }
export TZ=UTC
unset DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE
if [ -n "$other" ]; then
  "$0" --inside before "$other" "$watcher" "$seconds" "$starts"
fi
NO_AT_BRIDGE=1 "$0" --inside off "$program" "$watcher" "$seconds" "$starts"
dbus-run-session -- "$0" --inside watching "$program" "$watcher" "$seconds" "$starts" 2>/dev/null
dbus-run-session -- "$0" --inside on "$program" "$watcher" "$seconds" "$starts" 2>/dev/null
