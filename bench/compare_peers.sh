#!/usr/bin/env bash
# The program beside its peers and floors, back to back on this machine, several rounds: start to
# first frame, memory (private, PSS, peak RSS) at start and after an optional soak of random
# input, CPU per clock tick of the program and of its X server, and the frame costs (a month turn
# and a full repaint) against GTK's seven calendars. Prints every figure of every round, then the
# median of each and a table of ratios. The frame costs are also taken at screen scales 2 and 1.5
# (four and 2.25 times the pixels), against the same GTK figures at 1x. With FRAMES_ONLY=1 only
# the frame costs are measured.
#   bench/compare_peers.sh [build folder] [rounds=3] [tick seconds=20] [soak seconds=0]
# Needs Xvfb, xdotool, x11-apps (xclock) and libgtk-3-dev (the GTK peer is built from
# ../shared/peers when it is there), and the build's gdipcalendar, demo_window, x11_first_frame
# and floor_* programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-3}
seconds=${3:-20}
soak=${4:-0}
peers=${PEERS:-$root/../shared/peers}
work=$(mktemp -d)
for f in app/gdipcalendar bench/demo_window bench/x11_first_frame bench/floor_bare_xlib bench/floor_bare_sdl2 \
  bench/floor_sdl2_cairo_text; do
  [ -x "$build/$f" ] || { echo "build $build/$f first (cmake --build $build)"; exit 1; }
done
for tool in Xvfb xdotool xclock; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (xvfb, xdotool, x11-apps)"; exit 1; }
done
gtk=""
if [ -f "$peers/gtk_calendars.c" ] && pkg-config --exists gtk+-3.0; then
  gtk=$work/gtk_calendars
  read -ra gtk_flags < <(pkg-config --cflags --libs gtk+-3.0)
  gcc -O2 -o "$gtk" "$peers/gtk_calendars.c" "${gtk_flags[@]}"
else
  echo "# no GTK peer (needs $peers/gtk_calendars.c and libgtk-3-dev): frame costs without it"
fi

# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
pid=""
stop() {
  end_program "$pid"
  pid=""
  xvfb_stop
}
trap 'stop; rm -rf "$work"' EXIT

sched_ns() { awk '{print $1}' "/proc/$1/schedstat"; }
# Private counts the clean pages of files that no other process maps at that moment, so it moves
# with whatever else runs (a build or a test run that maps pango, cairo and ICU too takes
# megabytes of the shared objects' pages off it); its dirty part alone (heap, stacks, relocated
# data, what the process itself wrote) is the program's own whatever runs beside it.
memory() { # label, suffix: private, its dirty part and PSS from smaps_rollup, peak RSS, all in MB
  awk -v l="$1$2" '
    /^Pss:/ { pss = $2 } /^Private_(Clean|Dirty):/ { priv += $2 } /^Private_Dirty:/ { dirty = $2 }
    END { printf "%s_private_mb: %.1f\n%s_private_dirty_mb: %.1f\n%s_pss_mb: %.1f\n", l, priv / 1024, l, dirty / 1024, l, pss / 1024 }' "/proc/$pid/smaps_rollup"
  awk -v l="$1$2" '/^VmHWM/ { printf "%s_peak_rss_mb: %.1f\n", l, $2 / 1024 }' "/proc/$pid/status"
}

# Random clicks, wheel turns and keys over the window for the given seconds.
soak_input() {
  local window end
  window=$(xdotool search --name "$1" | head -1)
  end=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$end" ]; do
    xdotool mousemove --window "$window" $((RANDOM % 724)) $((RANDOM % 590)) \
      click $((RANDOM % 5 == 0 ? 3 : 1)) key --window "$window" Escape 2>/dev/null || true
    if [ $((RANDOM % 4)) -eq 0 ]; then
      xdotool key --window "$window" Tab Right 2>/dev/null || true
    fi
  done
}

# One windowed program: start to first frame, memory, then CPU per tick over the seconds.
#   measure label title x y r,g,b command...
measure() {
  local label=$1 title=$2 x=$3 y=$4 colour=$5 ms s0 x0 s1 x1
  shift 5
  xvfb_start 1280x900x24 || { echo "Xvfb did not start"; exit 1; }
  read -r _ pid _ ms < <("$build/bench/x11_first_frame" "$title" "$x" "$y" "$colour" "$@")
  [ "$ms" != none ] || { echo "# $label: no first frame within 20 s"; stop; return; }
  echo "${label}_first_frame_ms: $ms"
  sleep 2 # past start-up and the first tick
  memory "$label" ""
  s0=$(sched_ns "$pid"); x0=$(sched_ns "$xvfb_pid")
  sleep "$seconds"
  s1=$(sched_ns "$pid"); x1=$(sched_ns "$xvfb_pid")
  awk -v l="$label" -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v n="$seconds" \
    'BEGIN { printf "%s_tick_ms: %.3f\n%s_xserver_tick_ms: %.3f\n", l, s / 1e6 / n, l, x / 1e6 / n }'
  if [ "$soak" -gt 0 ] && [ "$label" = ours ]; then
    soak_input "$title" "$soak"
    sleep 1
    memory "$label" _soak
  fi
  stop
}

frames() { # the month turn and the full repaint: ours from Google Benchmark, GTK's from its peer
  "$build/bench/demo_window" --benchmark_filter='BM_DemoFullRepaint|BM_DemoNextMonth' \
    --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    name = {"BM_DemoFullRepaint": "ours_full_repaint_ms", "BM_DemoNextMonth": "ours_month_turn_ms",
            "BM_DemoFullRepaintScaled/200": "ours_full_repaint_2x_ms", "BM_DemoNextMonthScaled/200": "ours_month_turn_2x_ms",
            "BM_DemoFullRepaintScaled/150": "ours_full_repaint_1.5x_ms",
            "BM_DemoNextMonthScaled/150": "ours_month_turn_1.5x_ms"}.get(b["name"])
    if name:
        print("%s: %.3f" % (name, b["median_ms"]))'
  [ -n "$gtk" ] || return 0
  xvfb_start || { echo "Xvfb did not start"; exit 1; }
  "$gtk" 200 20 0 | awk -F': ' '
    /^gtk_full_redraw:/ { printf "gtk_full_repaint_ms: %.3f\n", $2 + 0 }
    /^gtk_nav_next_month_cal0:/ { printf "gtk_month_turn_ms: %.3f\n", $2 + 0 }'
  xvfb_stop
}

one_round() {
  frames
  [ "${FRAMES_ONLY:-0}" = 1 ] && return 0
  measure ours "GDIPCalendar v.0 test" 718 586 240,240,240 "$build/app/gdipcalendar"
  measure xclock xclock 2 2 255,255,255 "$(command -v xclock)" -analog -update 1 -geometry 100x100
  for floor in bare_xlib bare_sdl2 sdl2_cairo_text; do
    measure "$floor" "floor $floor" 718 586 240,240,240 "$build/bench/floor_$floor"
  done
}

echo "# $(date -u +%FT%TZ) nproc=$(nproc) load=$(cut -d' ' -f1 /proc/loadavg) rounds=$rounds tick_seconds=$seconds soak_seconds=$soak"
for r in $(seq "$rounds"); do
  echo "# --- round $r"
  one_round | tee -a "$work/all.txt"
done
echo "# --- median [min..max] over $rounds rounds, and the table"
python3 - "$work/all.txt" <<'EOF'
import statistics, sys
values = {}
for line in open(sys.argv[1]):
    name, _, value = line.partition(": ")
    values.setdefault(name, []).append(float(value))
median = {name: statistics.median(v) for name, v in values.items()}
for name, v in values.items():
    print(f"{name}: {median[name]:g} [{min(v):g}..{max(v):g}]")

def cell(name):
    return f"{median[name]:g}" if name in median else "–"

def ratio(a, b):
    return f"{median[a] / median[b]:.2f}×" if a in median and b in median and median[b] else "–"

# figure, ours, best peer, floor
rows = [
    ("start to first frame (ms)", "ours_first_frame_ms", "xclock_first_frame_ms", "bare_sdl2_first_frame_ms"),
    ("private memory at start (MB)", "ours_private_mb", "xclock_private_mb", "bare_sdl2_private_mb"),
    ("private dirty memory at start (MB)", "ours_private_dirty_mb", "xclock_private_dirty_mb", "bare_sdl2_private_dirty_mb"),
    ("PSS at start (MB)", "ours_pss_mb", "xclock_pss_mb", "bare_sdl2_pss_mb"),
    ("peak RSS at start (MB)", "ours_peak_rss_mb", "xclock_peak_rss_mb", "bare_sdl2_peak_rss_mb"),
    ("private memory after the soak (MB)", "ours_soak_private_mb", "xclock_private_mb", "bare_sdl2_private_mb"),
    ("private dirty memory after the soak (MB)", "ours_soak_private_dirty_mb", "xclock_private_dirty_mb",
     "bare_sdl2_private_dirty_mb"),
    ("PSS after the soak (MB)", "ours_soak_pss_mb", "xclock_pss_mb", "bare_sdl2_pss_mb"),
    ("peak RSS after the soak (MB)", "ours_soak_peak_rss_mb", "xclock_peak_rss_mb", "bare_sdl2_peak_rss_mb"),
    ("CPU per tick = idle CPU per second, client (ms)", "ours_tick_ms", "xclock_tick_ms", "bare_sdl2_tick_ms"),
    ("CPU per tick, X server (ms)", "ours_xserver_tick_ms", "xclock_xserver_tick_ms", "bare_sdl2_xserver_tick_ms"),
    ("month turn (ms)", "ours_month_turn_ms", "gtk_month_turn_ms", None),
    ("full repaint (ms)", "ours_full_repaint_ms", "gtk_full_repaint_ms", None),
    ("month turn at scale 2 (ms; GTK at 1x)", "ours_month_turn_2x_ms", "gtk_month_turn_ms", None),
    ("full repaint at scale 2 (ms; GTK at 1x)", "ours_full_repaint_2x_ms", "gtk_full_repaint_ms", None),
]
for scaled, plain in (("ours_month_turn_2x_ms", "ours_month_turn_ms"), ("ours_full_repaint_2x_ms", "ours_full_repaint_ms")):
    if scaled in median and plain in median:
        print(f"{scaled} / {plain}: {median[scaled] / median[plain]:.2f}")
print()
print("| figure | ours | best peer | floor | ours / peer | ours / floor |")
print("|---|---|---|---|---|---|")
for figure, ours, peer, floor in rows:
    if ours not in median:
        continue
    print(f"| {figure} | {cell(ours)} | {cell(peer)} | {cell(floor) if floor else '–'} | {ratio(ours, peer)} | "
          f"{ratio(ours, floor) if floor else '–'} |")
print()
print("peer: xclock -analog -update 1 for the window figures, GTK's seven calendars for the frames; floor: a bare SDL2"
      " window (bench/floors/); the bare Xlib and SDL2 + cairo + pango floors are in the figures above")
EOF
