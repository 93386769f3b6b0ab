#!/usr/bin/env bash
# The desktop's Xft.dpi changed while the program runs: started at Xft.dpi 96 the client area is
# 724 x 590; once xrdb writes Xft.dpi: 192 the window is drawn at scale 2, its client area 1448 x
# 1180 device pixels, and a click at the device point of a day cell picks that day (the edit
# box's text, through the clipboard, is that date). Back at 96 it is 724 x 590 again.
#   xvfb_dpi_change_test.sh <gdipcalendar> <demo_layout> <output folder>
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
# cal1 cell K: "X Y W H" (logical pixels of the client area)
cell() { awk -v k="$1" '$1 == "cal1" && $2 == "cell" && $3 == k { print $10, $11, $12, $13; exit }' "$out/start.layout"; }
edit_rect() { awk '$1 == "edit" { print $2, $3, $4, $5; exit }' "$out/start.layout"; }
client_area() {
  xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
# Waits (at most 10 s) for the client area to be $1 x $2 device pixels; sets wx, wy.
wait_for_size() {
  for _ in $(seq 200); do
    read -r wx wy ww wh < <(client_area)
    [ "$ww x $wh" = "$1 x $2" ] && return 0
    sleep 0.05
  done
  return 1
}
# (Tried again for a while: until the quiet client below is connected, the server forgets what
# xrdb wrote as soon as xrdb leaves.)
set_dpi() {
  for _ in $(seq 50); do
    echo "Xft.dpi: $1" | xrdb -nocpp -merge -
    [ "$(xrdb -query | awk '$1 == "Xft.dpi:" { print $2 }')" = "$1" ] && return 0
    sleep 0.1
  done
  fail "xrdb did not set Xft.dpi to $1"
}
# The device pixel in the middle of logical pixel (x, y) of the client area, on the screen.
to_screen() { echo $((wx + 2 * $1 + 1)) $((wy + 2 * $2 + 1)); }
click_at() { read -r sx sy < <(to_screen "$1" "$2"); xdotool mousemove --sync "$sx" "$sy" click 1; }

start_xvfb 2560x1600x24
# An X server resets when its last client leaves, and forgets its resources: a quiet client
# stays connected from here to the end.
xev -root >/dev/null 2>&1 &
holder_pid=$!
trap 'stop_pids "$holder_pid"; cleanup' EXIT
set_dpi 96
faketime "$start" "$program" >"$out/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_window "GDIPCalendar v.0 test") || fail "no window captioned 'GDIPCalendar v.0 test'"
wait_for_size 724 590 || fail "at Xft.dpi 96 the client area is $ww x $wh, not 724 x 590"
import -window root "$out/dpi96.png"

set_dpi 192
wait_for_size 1448 1180 || fail "after Xft.dpi 192 the client area is $ww x $wh, not 1448 x 1180"
# The 17th of December is cell 18 of the first calendar.
read -r x y w h < <(cell 18)
click_at $((x + w / 2)) $((y + h / 2))
read -r x y w h < <(edit_rect)
click_at $((x + w - 4)) $((y + h / 2))
xdotool key ctrl+a ctrl+c
sleep 0.3
got=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
[ "$got" = "17.12.2026 Thursday" ] || fail "at Xft.dpi 192 the edit box holds '$got', not '17.12.2026 Thursday'"
import -window root "$out/dpi192.png"

set_dpi 96
wait_for_size 724 590 || fail "back at Xft.dpi 96 the client area is $ww x $wh, not 724 x 590"
echo "Xft.dpi 96 -> 192: 1448 x 1180, picked '$got'; back at 96: 724 x 590"
pkill -TERM -P "$program_pid" || true
wait_for_exit "the program did not end on SIGTERM"
[ "$status" = 0 ] || fail "the program ended with status $status"
