#!/usr/bin/env bash
# The real program's window under Xvfb: start to first frame (from starting the process until
# the form's face is on the screen, several starts, the first one the coldest), then the open
# window idling (CPU per second over a stretch of time, and how often the loop slept) and the
# process's peak resident memory (VmHWM).
#   bench/demo_xvfb.sh [build folder] [idle seconds] [starts]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-10}
starts=${3:-6}
program=$build/app/gdipcalendar
watcher=$build/bench/x11_first_frame
for f in "$program" "$watcher"; do
  [ -x "$f" ] || { echo "build $f first (cmake --build $build --target gdipcalendar x11_first_frame)"; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
source "$root/scripts/xvfb.sh"

program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  xvfb_stop
}
trap cleanup EXIT
xvfb_start 1280x900x24 || { echo "Xvfb did not start"; exit 1; }

# SIGTERM closes the window as its close button does; the watcher is the program's parent, so
# wait for the process to go rather than for its status.
stop_program() {
  kill -TERM "$program_pid" 2>/dev/null || true
  for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
  program_pid=""
}

# The bottom right corner of the 724 x 590 client area is bare form: its face colour there is
# the first paint on the screen.
times=()
for i in $(seq "$starts"); do
  read -r _ program_pid _ ms < <("$watcher" "GDIPCalendar v.0 test" 718 586 240,240,240 "$program")
  [ "$ms" != none ] || { echo "no first frame within 20 s"; exit 1; }
  times+=("$ms")
  [ "$i" -lt "$starts" ] && stop_program
  sleep 0.3
done
printf 'start to first frame under Xvfb: %s ms (first start), warm: %s ms\n' "${times[0]}" "${times[*]:1}"
printf '%s\n' "${times[@]:1}" | sort -n | awk '{ a[NR] = $1 } END { if (NR) printf "  warm median %.1f ms, min %.1f ms\n", a[int((NR + 1) / 2)], a[1] }'

sleep 1 # past start-up
cpu_ns() { awk '{print $1}' "/proc/$program_pid/schedstat"; }
sleeps() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$program_pid/status"; }
cpu_before=$(cpu_ns); sleeps_before=$(sleeps)
sleep "$seconds"
cpu_after=$(cpu_ns); sleeps_after=$(sleeps)
awk -v ns=$((cpu_after - cpu_before)) -v s="$seconds" -v w=$((sleeps_after - sleeps_before)) \
  'BEGIN { printf "idle window over %d s: %.3f ms CPU per second (%.4f%% of one core), %d sleeps\n", s, ns / 1e6 / s, ns / 1e7 / s, w }'
awk '/^VmHWM/ { printf "peak RSS (VmHWM): %.1f MB\n", $2 / 1024 }' "/proc/$program_pid/status"
stop_program
