#!/usr/bin/env bash
# The demo window from the keyboard and across midnight, as a user sees it: the real program
# under Xvfb from 23:59:45 on Wednesday 23 December 2026 (faketime), driven with xdotool.
# - Midnight: before it, every calendar has the 23rd checked and nothing marked; after it, the
#   24th of every visible calendar carries the today ring in that calendar's selection colour,
#   and the 23rd is still the checked day (screenshots today-before.png and today-after.png).
# - A date picked with the keyboard only: Alt+Down in the edit box drops Calendar3 down, Right,
#   Down and Page Down move it to 31 January 2027, Enter picks it; the edit box's text comes out
#   through the clipboard (select all, Ctrl+C, xclip) and Calendar3 is gone.
#   xvfb_keys_test.sh <gdipcalendar> <demo_layout> <x11_close_window> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool, xclip, faketime or ImageMagick is missing.
set -euo pipefail
program=$1
layout=$2
closer=$3
out=$4
source "$(dirname "$0")/xvfb_common.sh"
for tool in xclip faketime; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -f "$out"/*.png "$out"/*.layout "$out"/program.log
export TZ=UTC LC_ALL=C.UTF-8
unset LANG LC_TIME LANGUAGE
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

faketime "2026-12-23 10:10:05" "$layout" >"$out/start.layout" || fail "demo_layout failed"
rect() { awk -v k="$*" 'index($0, k " ") == 1 { n = split(k, a, " "); print $(n+1), $(n+2), $(n+3), $(n+4); exit }' "$out/start.layout"; }
# cell <cal> <day>: "X Y W H PX PY RGB" of the current-month cell of that day
cell() { awk -v c="cal$1" -v d="$2" '$1 == c && $2 == "cell" && $5 == d && $7 == 1 { print $10, $11, $12, $13, $15, $16, $17; exit }' "$out/start.layout"; }
to_screen() { echo $((wx + $1)) $((wy + $2)); }
pixel() { read -r sx sy < <(to_screen "$2" "$3"); pixel_rgb "$out/$1.png" "$sx" "$sy"; }
near() {
  awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { split(a, x, ","); split(b, y, ",");
    for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < 0) d = -d; if (d > t) exit 1 } }'
}
move_to() {
  [ "$(xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')" = "$1 $2" ] ||
    xdotool mousemove --sync "$1" "$2"
}
click_at() { read -r sx sy < <(to_screen "$1" "$2"); move_to "$sx" "$sy"; xdotool click 1; }

# Each visible calendar's selection colour (its SelectedTopColor), which its today ring has.
declare -A ring=([1]="243,197,56" [2]="243,197,56" [4]="243,197,56" [5]="243,197,56" [6]="243,197,56" [7]="0,128,0")
# The ring runs down the middle of the cell's left edge, just inside it.
ring_point() { read -r x y _ h _ <<<"$(cell "$1" "$2")"; echo $((x + 1)) $((y + h / 2)); }
marked() { read -r px py < <(ring_point "$2" "$3"); near "$(pixel "$1" "$px" "$py")" "${ring[$2]}" 40; }
checked() { read -r _ _ _ _ px py want <<<"$(cell "$2" "$3")"; near "$(pixel "$1" "$px" "$py")" "$want" 40; }

start_xvfb 1280x900x24
faketime "2026-12-23 23:59:45" "$program" >"$out/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_window "GDIPCalendar v.0 test") || fail "no window captioned 'GDIPCalendar v.0 test'"
read -r wx wy < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x, y}')
read -r sx sy < <(to_screen 718 586)
move_to "$sx" "$sy"
screenshot_showing "$out/today-before.png" "$sx" "$sy" "240,240,240" || fail "the window did not paint"
sleep 0.3
import -window root "$out/today-before.png"
for n in 1 2 4 5 6 7; do
  checked today-before "$n" 23 || fail "before midnight calendar $n does not show the 23rd checked"
  ! marked today-before "$n" 24 || fail "calendar $n marks the 24th already (midnight before the first screenshot?)"
done

# ---- Midnight: the ring comes to the 24th of every calendar (the program's clock started 15 s
# before it, a margin for a slow start under the sanitizers on a busy machine).
came=""
for _ in $(seq 120); do
  import -window root "$out/today-after.png"
  marked today-after 1 24 && { came=1; break; }
  sleep 0.25
done
[ -n "$came" ] || fail "no today ring on the 24th half a minute after the program started at 23:59:45"
sleep 0.5
import -window root "$out/today-after.png"
for n in 1 2 4 5 6 7; do
  marked today-after "$n" 24 || fail "after midnight calendar $n has no today ring on the 24th"
  checked today-after "$n" 23 || fail "after midnight calendar $n no longer shows the 23rd checked"
  ! marked today-after "$n" 23 || fail "after midnight calendar $n still marks the 23rd"
done

# ---- A date picked with the keyboard only, in the drop-down calendar.
read -r x y w h <<<"$(rect edit)"
click_at $((x + w - 4)) $((y + h / 2))
xdotool key alt+Down
sleep 0.4
import -window root "$out/keys-dropped.png"
checked keys-dropped 3 23 || fail "Alt+Down in the edit box did not drop Calendar3 down on the 23rd"
xdotool key --delay 120 Right Down Next
sleep 0.4
import -window root "$out/keys-moved.png"
xdotool key Return
sleep 0.4
import -window root "$out/keys-picked.png"
read -r cx cy _ _ < <(awk '$1 == "cal3" && $6 == "visible" { print $2, $3 }' "$out/start.layout")
[ "$(pixel keys-picked "$((cx + 2))" "$((cy + 2))")" = "240,240,240" ] || fail "Calendar3 is still shown after Enter"
xdotool key ctrl+a ctrl+c
sleep 0.3
got=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
[ "$got" = "31.01.2027 Sunday" ] || fail "the edit box holds '$got' after the keys, not '31.01.2027 Sunday'"

"$closer" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit "the program is still running after its window was closed"
[ "$status" -eq 0 ] || fail "the program ended with status $status after its window was closed"
echo "ok: screenshots in $out"
