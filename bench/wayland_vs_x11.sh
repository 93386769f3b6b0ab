#!/usr/bin/env bash
# The program's window idling on X11 (the SDL backend under Xvfb) and on Wayland (the Wayland
# backend under weston's X11 backend nested in Xvfb), back to back: the CPU it takes per second
# with only the clock ticking, its resident memory, and on Wayland the bytes each clock tick
# damages, against the clock's own rectangle.
#   bench/wayland_vs_x11.sh [build folder] [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-10}
program=$build/app/gdipcalendar
layout=$build/tests/app/sdl/demo_layout
for f in "$program" "$layout"; do [ -x "$f" ] || { echo "build $f first"; exit 1; }; done
for tool in Xvfb weston; do command -v $tool >/dev/null || { echo "$tool is not installed"; exit 1; }; done
source "$root/scripts/xvfb.sh"

work=$(mktemp -d)
program_pid=""
weston_pid=""
cleanup() {
  stop_pids "$program_pid" "$weston_pid"
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ns() { awk '{print $1}' "/proc/$program_pid/schedstat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$program_pid/status"; }

# Starts "$@" as the program, lets it settle, and measures it: sets cpu_ms (per second) and rss.
measure() {
  "$@" >"$work/log" 2>&1 &
  program_pid=$!
  sleep 3 # start-up and the first frames
  local before after
  before=$(cpu_ns)
  sleep "$seconds"
  after=$(cpu_ns)
  rss=$(rss_kb)
  cpu_ms=$(awk -v ns=$((after - before)) -v s="$seconds" 'BEGIN { printf "%.3f", ns / 1e6 / s }')
  stop_pids "$program_pid"
  program_pid=""
}

xvfb_start 1024x768x24 || { echo "Xvfb did not start"; exit 1; }

# ---- X11: the SDL backend.
measure env RYX_BACKEND=sdl "$program"
x11_cpu=$cpu_ms
x11_rss=$rss

# ---- Wayland: the same window under weston.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --use-pixman --idle-time=0 --socket=wayland-bench --width=1000 --height=700 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/wayland-bench" ] && break; sleep 0.05; done
export WAYLAND_DISPLAY=wayland-bench
measure env -u DISPLAY RYX_BACKEND=wayland "$program"
wl_cpu=$cpu_ms
wl_rss=$rss

# The damage of each commit of the form's surface while only the clock ticks, from the protocol's
# own log: the largest one and the mean, in bytes of the buffer.
WAYLAND_DEBUG=1 env -u DISPLAY RYX_BACKEND=wayland "$program" >"$work/debug.log" 2>&1 &
program_pid=$!
sleep $((3 + seconds / 2))
stop_pids "$program_pid"
program_pid=""
read -r _ _ cw ch < <("$layout" | awk '$1 == "clock" { print $2, $3, $4, $5 }')
clock_bytes=$((cw * ch * 4))
# The first surface made is the form's; its commits after the first seconds are the ticks.
surface=$(grep -m1 -o 'create_surface(new id wl_surface@[0-9]*' "$work/debug.log" | grep -o 'wl_surface@[0-9]*')
damage=$(awk -v s="$surface.damage_buffer(" 'index($0, s) {
    sub(/.*damage_buffer\(/, ""); gsub(/[ )]/, ""); split($0, a, ","); print a[3] * a[4] * 4 }' "$work/debug.log" |
  tail -n +4 | awk '{ n++; sum += $1; if ($1 > max) max = $1 } END { printf "%d %d %d", n, max, n ? sum / n : 0 }')
read -r ticks max_bytes mean_bytes <<<"$damage"

echo "idle CPU per second: X11 $x11_cpu ms, Wayland $wl_cpu ms ($(awk -v a="$wl_cpu" -v b="$x11_cpu" 'BEGIN { printf "%.2f", a / b }')x)"
echo "resident memory:     X11 $x11_rss KiB, Wayland $wl_rss KiB ($(awk -v a="$wl_rss" -v b="$x11_rss" 'BEGIN { printf "%.2f", a / b }')x)"
echo "damage per clock tick on Wayland: $ticks ticks, at most $max_bytes bytes, $mean_bytes on average; the clock's rectangle is $clock_bytes bytes"
