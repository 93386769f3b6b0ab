#!/usr/bin/env bash
# CPU per tick of the demo clock in a real window (the SDL backend under Xvfb), measured beside
# xclock in the same run and the same way as ../shared/peers/run.sh measures it: each program
# under its own private Xvfb, 2 s of start-up not counted, then the first field of
# /proc/PID/schedstat (ns on a CPU) of the program and of its Xvfb over the given seconds, divided
# by the seconds (one tick a second).
#   bench/clock_cpu.sh [build folder] [seconds=30] [runs=1]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-30}
runs=${3:-1}
program=$build/bench/clock_window
warm=2
[ -x "$program" ] || { echo "build $program first (cmake --build $build --target clock_window)"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
command -v xclock >/dev/null || { echo "xclock is not installed (x11-apps)"; exit 1; }

work=$(mktemp -d)
source "$root/scripts/xvfb.sh"
client_pid=""
stop() {
  stop_pids "$client_pid"
  client_pid=""
  xvfb_stop
}
trap 'stop; rm -rf "$work"' EXIT

start_xvfb() { xvfb_start || { echo "Xvfb did not start"; exit 1; }; }

sched_ns() { awk '{print $1}' "/proc/$1/schedstat"; }

measure() { # label, command...
  local label=$1
  shift
  start_xvfb
  "$@" >"$work/$label.log" 2>&1 &
  client_pid=$!
  sleep "$warm"
  local s0 x0 s1 x1 hwm
  s0=$(sched_ns "$client_pid"); x0=$(sched_ns "$xvfb_pid")
  sleep "$seconds"
  s1=$(sched_ns "$client_pid"); x1=$(sched_ns "$xvfb_pid")
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$client_pid/status")
  stop
  awk -v l="$label" -v s0="$s0" -v s1="$s1" -v x0="$x0" -v x1="$x1" -v n="$seconds" -v h="$hwm" 'BEGIN {
    printf "%s_sched_ms_per_tick: %.3f\n", l, (s1 - s0) / 1e6 / n
    printf "%s_xvfb_ms_per_tick: %.3f\n", l, (x1 - x0) / 1e6 / n
    printf "%s_vmhwm_kb: %d\n", l, h
  }'
}

echo "# $(date -u +%FT%TZ) nproc=$(nproc) seconds=$seconds runs=$runs"
for r in $(seq "$runs"); do
  echo "# --- run $r"
  measure gdipclock "$program" --log
  ticks=$(grep -c '^paint' "$work/gdipclock.log" || true)
  echo "# gdipclock painted $ticks times in $((seconds + warm)) s"
  measure gdipclock_noface "$program" --face 2
  measure xclock xclock -analog -update 1 -geometry 100x100
done
