#!/usr/bin/env bash
# CPU taken by an open form with a 1 s timer that repaints a panel (as the clock does), on the
# SDL backend under Xvfb, over 10 s of idling. The loop should sleep between ticks.
#   bench/idle_cpu.sh [build folder] [seconds]
# Prints the CPU time the program used in that window, its share of one core, the timer ticks
# seen and how often the program went to sleep.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-10}
program=$build/tests/app/sdl/sdl_panel_window
[ -x "$program" ] || { echo "build $program first (cmake --build $build --target sdl_panel_window)"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }

source "$root/scripts/xvfb.sh"

work=$(mktemp -d)
program_pid=""
cleanup() {
  stop_pids "$program_pid"
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

xvfb_start || { echo "Xvfb did not start"; exit 1; }

"$program" --tick >"$work/log" 2>&1 &
program_pid=$!
for _ in $(seq 100); do grep -q '^painted' "$work/log" 2>/dev/null && break; sleep 0.05; done
sleep 1 # past start-up

# The first field of /proc/<pid>/schedstat is the time spent on a CPU, in nanoseconds; the
# voluntary context switches count how often the loop went to sleep.
cpu_ns() { awk '{print $1}' "/proc/$program_pid/schedstat"; }
sleeps() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$program_pid/status"; }
ticks() { grep -c '^tick' "$work/log" || true; }
cpu_before=$(cpu_ns); sleeps_before=$(sleeps); ticks_before=$(ticks)
sleep "$seconds"
cpu_after=$(cpu_ns); sleeps_after=$(sleeps); ticks_after=$(ticks)
awk -v ns=$((cpu_after - cpu_before)) -v s="$seconds" -v w=$((sleeps_after - sleeps_before)) -v t=$((ticks_after - ticks_before)) \
  'BEGIN { ms = ns / 1e6; printf "idle CPU over %d s with a 1 s timer: %.2f ms (%.4f%% of one core); %d ticks, %d sleeps\n", s, ms, ms / (s * 10), t, w }'
