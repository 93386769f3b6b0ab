#!/usr/bin/env bash
# The program on a dense screen under Xvfb, its scale from RYX_SCALE=2 and then from the X
# resource Xft.dpi: 192 (xrdb): the client area is 1448 x 1180 device pixels; a click at the
# device point of a day cell picks that day (its cell shows checked, in the colours the headless
# backend gives it, at the device pixels of its probe) and the edit box's text, through the
# clipboard, is that date.
#   xvfb_scale_test.sh <gdipcalendar> <demo_layout> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool, xclip, xrdb, faketime or ImageMagick is missing.
set -euo pipefail
program=$1
layout=$2
out=$3
source "$(dirname "$0")/xvfb_common.sh"
for tool in xclip xrdb faketime; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -f "$out"/*.png "$out"/*.layout "$out"/program.log
export TZ=UTC LC_ALL=C.UTF-8
unset LANG LC_TIME LANGUAGE RYX_SCALE
start="2026-12-23 10:10:05"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
faketime "$start" "$layout" >"$out/start.layout" || fail "demo_layout failed"
# cal1 cell K: "X Y W H PX PY RGB" (logical pixels of the client area)
cell() { awk -v k="$1" '$1 == "cal1" && $2 == "cell" && $3 == k { print $10, $11, $12, $13, $15, $16, $17; exit }' "$out/start.layout"; }
edit_rect() { awk '$1 == "edit" { print $2, $3, $4, $5; exit }' "$out/start.layout"; }
near() {
  awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { split(a, x, ","); split(b, y, ",");
    for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < 0) d = -d; if (d > t) exit 1 } }'
}
# The device pixel in the middle of logical pixel (x, y) of the client area, on the screen.
to_screen() { echo $((wx + 2 * $1 + 1)) $((wy + 2 * $2 + 1)); }
click_at() { read -r sx sy < <(to_screen "$1" "$2"); xdotool mousemove --sync "$sx" "$sy" click 1; }

# The 17th of December is cell 18 of the first calendar.
read -r _ _ _ _ px py _ < <(cell 18)

start_xvfb 2560x1600x24
# An X server resets when its last client leaves, and forgets its resources: a quiet client
# stays connected from here to the end.
xev -root >/dev/null 2>&1 &
holder_pid=$!
trap 'stop_pids "$holder_pid"; cleanup' EXIT
check_run() {
  local how=$1
  program_pid=""
  faketime "$start" "$program" >"$out/program.log" 2>&1 &
  program_pid=$!
  window=$(wait_for_window "GDIPCalendar v.0 test") || fail "$how: no window captioned 'GDIPCalendar v.0 test'"
  read -r wx wy ww wh < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
  [ "$ww x $wh" = "1448 x 1180" ] || fail "$how: the client area is $ww x $wh, not 1448 x 1180"
  read -r sx sy < <(to_screen 718 586)
  screenshot_showing "$out/$how-start.png" "$sx" "$sy" "240,240,240" || fail "$how: the window did not paint"
  read -r x y w h _ _ _ < <(cell 18)
  click_at $((x + w / 2)) $((y + h / 2))
  read -r x y w h < <(edit_rect)
  click_at $((x + w - 4)) $((y + h / 2))
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  got=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
  [ "$got" = "17.12.2026 Thursday" ] || fail "$how: the edit box holds '$got', not '17.12.2026 Thursday'"
  # The picked cell looks checked: not as it looked before the click, at its probe's device pixel.
  read -r sx sy < <(to_screen "$px" "$py")
  import -window root "$out/$how-picked.png"
  before=$(pixel_rgb "$out/$how-start.png" "$sx" "$sy")
  after=$(pixel_rgb "$out/$how-picked.png" "$sx" "$sy")
  near "$before" "$after" 40 && fail "$how: the picked cell still looks as before ($after at $sx, $sy)"
  echo "$how: 1448 x 1180, picked '$got'; the cell went from $before to $after"
  # faketime waits for the program it started: the program is asked to end (SIGTERM, as its
  # close button would), then faketime ends with it.
  pkill -TERM -P "$program_pid" || true
  wait_for_exit "$how: the program did not end on SIGTERM"
  [ "$status" = 0 ] || fail "$how: the program ended with status $status"
}

RYX_SCALE=2 check_run ryx_scale
echo "Xft.dpi: 192" | xrdb -nocpp -merge -
[ "$(xrdb -query | awk '$1 == "Xft.dpi:" { print $2 }')" = 192 ] || fail "xrdb did not set Xft.dpi"
check_run xft_dpi
