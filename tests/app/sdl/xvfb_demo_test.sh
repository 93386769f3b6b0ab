#!/usr/bin/env bash
# The demo window as a user works it: the real program under Xvfb on Wednesday 23 December 2026
# from 10:10:05 (faketime), driven with xdotool. Arrows and day cells of the calendars, "Cal"
# dropping the small calendar under the edit box and taking it away with the focus back in the
# edit box, a double-click pick in it, typing into the edit box; after each step the edit box's
# text comes out through the clipboard (select all, Ctrl+C, xclip) and a screenshot is probed at
# points demo_layout computes (the checked cell of every calendar and a cell beside it, the
# clock's hands, the drop-down's area). With the focus on a day cell only the clock's rectangle
# changes in a second. Closing the window through the window-manager protocol ends the program
# with status 0.
#   xvfb_demo_test.sh <gdipcalendar> <demo_layout> <x11_close_window> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool, xclip, faketime or ImageMagick is missing.
set -euo pipefail
program=$1
layout=$2
closer=$3
out=$4
source "$(dirname "$0")/xvfb_common.sh"
for tool in xclip faketime compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -f "$out"/*.png "$out"/*.layout "$out"/program.log
export TZ=UTC LC_ALL=C.UTF-8
unset LANG LC_TIME LANGUAGE
start="2026-12-23 10:10:05"
# faketime preloads its library ahead of everything; a sanitizer build's runtime then is not
# first, which it only warns about when told to.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# The window's layout and looks on a given date, from the headless backend.
describe() { faketime "$2 10:10:05" "$layout" >"$out/$1.layout" || fail "demo_layout failed for $2"; }
describe start 2026-12-23
describe jan01 2027-01-01
describe nov01 2026-11-01
describe dec10 2026-12-10

# Fields of a layout line: rect <layout> <name...> prints "X Y W H".
rect() { local f=$1; shift; awk -v k="$*" 'index($0, k " ") == 1 { n = split(k, a, " "); print $(n+1), $(n+2), $(n+3), $(n+4); exit }' "$out/$f.layout"; }
# cell <layout> <cal> <K>: "day current checked X Y W H PX PY RGB"
cell() { awk -v c="cal$2" -v k="$3" '$1 == c && $2 == "cell" && $3 == k { print $5, $7, $9, $10, $11, $12, $13, $15, $16, $17; exit }' "$out/$1.layout"; }
checked_cell() { awk -v c="cal$2" '$1 == c && $2 == "cell" && $9 == 1 { print $3; exit }' "$out/$1.layout"; }
day_cell() { awk -v c="cal$2" -v d="$3" '$1 == c && $2 == "cell" && $5 == d && $7 == 1 { print $3; exit }' "$out/$1.layout"; }

# Screen position of a point of the form's client area.
to_screen() { echo $((wx + $1)) $((wy + $2)); }
# A pointer already there does not move, and --sync would wait for the move in vain.
move_to() {
  [ "$(xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')" = "$1 $2" ] ||
    xdotool mousemove --sync "$1" "$2"
}
click_at() { read -r sx sy < <(to_screen "$1" "$2"); move_to "$sx" "$sy"; xdotool click 1; }
click_rect() { read -r x y w h <<<"$*"; click_at $((x + w / 2)) $((y + h / 2)); }
# Away from every control, so that nothing is hot in the screenshot.
park_mouse() { read -r sx sy < <(to_screen 718 586); move_to "$sx" "$sy"; sleep 0.4; }

# Channels of two "r,g,b" colours within $3 of each other.
near() {
  awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { split(a, x, ","); split(b, y, ",");
    for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < 0) d = -d; if (d > t) exit 1 } }'
}
shot() { sleep 0.3; import -window root "$out/$1.png"; }
pixel() { read -r sx sy < <(to_screen "$2" "$3"); pixel_rgb "$out/$1.png" "$sx" "$sy"; }

# The calendar's checked cell, and a current-month cell beside it, look as on the headless
# backend for that date; the two probes tell a checked cell from another.
check_calendar() {
  local png=$1 lay=$2 cal=$3 k other
  k=$(checked_cell "$lay" "$cal")
  [ -n "$k" ] || fail "$png: calendar $cal has no checked cell in its layout"
  other=$((k > 1 ? k - 1 : k + 1))
  read -r _ _ _ _ _ _ _ px py want <<<"$(cell "$lay" "$cal" "$k")"
  read -r _ _ _ _ _ _ _ ox oy other_want <<<"$(cell "$lay" "$cal" "$other")"
  near "$want" "$other_want" 60 && fail "the probes cannot tell calendar $cal's checked cell ($want) from cell $other ($other_want)"
  got=$(pixel "$png" "$px" "$py")
  near "$got" "$want" 40 || fail "$png: calendar $cal's checked cell $k is $got at ($px, $py), not $want"
  got=$(pixel "$png" "$ox" "$oy")
  near "$got" "$other_want" 40 || fail "$png: calendar $cal's cell $other is $got at ($ox, $oy), not $other_want"
}
# calendars[N] is the layout calendar N shows now.
declare -A calendars=([1]=start [2]=start [4]=start [5]=start [6]=start [7]=start)
check_calendars() { for n in 1 2 4 5 6 7; do check_calendar "$1" "${calendars[$n]}" "$n"; done; }

# Calendar3 hidden: its place where it drops is the form's face alone; shown: its colours.
check_dropdown_hidden() {
  read -r x y w h < <(awk '$1 == "cal3" && $6 == "visible" { print $2, $3, $4, $5 }' "$out/start.layout")
  read -r sx sy < <(to_screen "$x" "$y")
  colours=$(convert "$out/$1.png" -crop "${w}x${h}+$sx+$sy" +repage -format "%k" info:)
  got=$(pixel "$1" "$x" "$y")
  [ "$colours" = 1 ] && [ "$got" = "240,240,240" ] ||
    fail "$1: Calendar3's place shows $colours colours ($got at its corner) though it is hidden"
}
check_dropdown_shown() { check_calendar "$1" start 3; }

# The edit box's text, through the clipboard; the focus goes to the edit box unless $1 is "here".
edit_text() {
  if [ "${1:-}" != here ]; then
    read -r x y w h <<<"$(rect start edit)"
    click_at $((x + w - 4)) $((y + h / 2))
  fi
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  timeout 5 xclip -o -selection clipboard 2>/dev/null || true
}
expect_text() {
  local got
  got=$(edit_text "${2:-}")
  [ "$got" = "$1" ] || fail "the edit box holds '$got', not '$1'"
}

start_xvfb 1280x900x24
faketime "$start" "$program" >"$out/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_window "GDIPCalendar v.0 test") || fail "no window captioned 'GDIPCalendar v.0 test'"
read -r wx wy < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x, y}')
read -r fw fh < <(awk '$1 == "form" { print $2, $3 }' "$out/start.layout")
[ "$fw x $fh" = "724 x 590" ] || fail "demo_layout's form is $fw x $fh"

# ---- At start: every calendar on the 23rd, the clock at ten past ten, no drop-down.
read -r cx cy cw ch <<<"$(rect start clock)"
read -r sx sy < <(to_screen $((cx + 2)) $((cy + ch / 2)))
screenshot_showing "$out/start.png" $((wx + 718)) $((wy + 586)) "240,240,240" || fail "the window did not paint"
sleep 0.5
shot start
check_calendars start
check_dropdown_hidden start
read -r _ _ _ _ face_want < <(awk '$1 == "hand" && $2 == "face"' "$out/start.layout")
for hand in minute hour face; do
  read -r _ _ hx hy want < <(awk -v h="$hand" '$1 == "hand" && $2 == h' "$out/start.layout")
  [ "$hand" = face ] || ! near "$want" "$face_want" 60 || fail "the $hand hand's probe looks like the face ($want)"
  got=$(pixel start "$hx" "$hy")
  near "$got" "$want" 40 || fail "the clock shows $got at ($hx, $hy) on its $hand, not $want"
done
initial=$(edit_text)
echo "at start the edit box holds '$initial'"

# ---- Calendar1 ">": the first of January 2027.
click_rect "$(rect start cal1 next)"
park_mouse
shot cal1-next
calendars[1]=jan01
check_calendars cal1-next
expect_text "01.01.2027 Friday"

# ---- Calendar2 "<": the first of November 2026.
click_rect "$(rect start cal2 prev)"
park_mouse
shot cal2-prev
calendars[2]=nov01
check_calendars cal2-prev
expect_text "01.11.2026 Sunday"

# ---- A day cell of Calendar5: the 10th, in its short format.
k=$(day_cell start 5 10)
read -r _ _ _ x y w h _ <<<"$(cell start 5 "$k")"
click_rect "$x $y $w $h"
park_mouse
shot cal5-day
calendars[5]=dec10
check_calendars cal5-day
expect_text "10-12-2026"

# ---- "Cal" drops Calendar3 under the edit box; again takes it away, the focus back in the edit
# box (Ctrl+A, Ctrl+C there without a click copies its text).
read -r ex ey _ eh <<<"$(rect start edit)"
read -r dx dy _ _ < <(awk '$1 == "cal3" && $6 == "visible" { print $2, $3 }' "$out/start.layout")
[ "$dx $dy" = "$ex $((ey + eh))" ] || fail "Calendar3 drops at ($dx, $dy), not under the edit box at ($ex, $((ey + eh)))"
click_rect "$(rect start button)"
park_mouse
shot dropped
check_dropdown_shown dropped
check_calendars dropped
click_rect "$(rect start button)"
park_mouse
shot taken-away
check_dropdown_hidden taken-away
expect_text "10-12-2026" here

# ---- A double-click pick in Calendar3: the date goes into the edit box and Calendar3 away.
click_rect "$(rect start button)"
park_mouse
shot dropped-again
check_dropdown_shown dropped-again
k=$(day_cell start 3 15)
read -r _ _ _ x y w h _ <<<"$(cell start 3 "$k")"
read -r sx sy < <(to_screen $((x + w / 2)) $((y + h / 2)))
move_to "$sx" "$sy"
xdotool click --repeat 2 --delay 80 1
park_mouse
shot picked
check_dropdown_hidden picked
check_calendars picked
expect_text "15.12.2026 Tuesday"

# ---- Typing into the edit box over its selected text.
read -r x y w h <<<"$(rect start edit)"
click_at $((x + w - 4)) $((y + h / 2))
xdotool key ctrl+a
xdotool type --delay 30 "Hello 2027"
expect_text "Hello 2027" here

# ---- Calendar4 ">" and a click on its checked day: the focus on a day cell, where nothing
# blinks; in a second only the clock's rectangle changes on the screen.
click_rect "$(rect start cal4 next)"
calendars[4]=jan01
k=$(checked_cell jan01 4)
read -r _ _ _ x y w h _ <<<"$(cell jan01 4 "$k")"
click_rect "$x $y $w $h"
park_mouse
sleep 0.5
import -window root "$out/idle-a.png"
sleep 1
import -window root "$out/idle-b.png"
check_calendars idle-b
bbox=$(convert "$out/idle-a.png" "$out/idle-b.png" -compose difference -composite -threshold 0 -format "%@" info:)
echo "changed in a second: $bbox"
read -r bw bh bx by <<<"${bbox//[x+]/ }"
[ "$bw" -gt 1 ] && [ "$bh" -gt 1 ] || fail "nothing changed on the screen in a second (the clock stands)"
read -r csx csy < <(to_screen "$cx" "$cy")
[ "$bx" -ge "$csx" ] && [ "$by" -ge "$csy" ] && [ $((bx + bw)) -le $((csx + cw)) ] && [ $((by + bh)) -le $((csy + ch)) ] ||
  fail "in a second $bbox changed, outside the clock at ${cw}x${ch}+$csx+$csy"
# A tick goes to the screen another way than the first paint of the window; its face still has
# the colours the headless backend draws.
read -r _ _ fx fy _ < <(awk '$1 == "hand" && $2 == "face"' "$out/start.layout")
got=$(pixel idle-b "$fx" "$fy")
near "$got" "$face_want" 8 || fail "after its ticks the clock's face shows $got at ($fx, $fy), not $face_want"
expect_text "01.01.2027 Friday"
# A tick sends only the part of the clock that changed; what the screen shows after many ticks
# is still what a whole repaint shows. Right after a tick (seen as the clock changing on the
# screen) the clock is taken from the screen, the window is unmapped and mapped again, which
# repaints all of it, and the clock is taken again; a tick in between makes it try again.
clock_crop="${cw}x${ch}+$csx+$csy"
clock_differs() { [ "$(compare -metric AE -crop "$clock_crop" "$1" "$2" null: 2>&1 || true)" != 0 ]; }
same=""
for _ in 1 2 3; do
  import -window root "$out/before-tick.png"
  for _ in $(seq 40); do
    import -window root "$out/ticked.png"
    clock_differs "$out/before-tick.png" "$out/ticked.png" && break
  done
  xdotool windowunmap --sync "$window" windowmap --sync "$window"
  screenshot_showing "$out/repainted.png" $((wx + 718)) $((wy + 586)) "240,240,240" || fail "the window did not repaint"
  clock_differs "$out/ticked.png" "$out/repainted.png" || { same=1; break; }
  echo "the clock after its ticks and repainted whole differ (a tick in between?)"
done
[ -n "$same" ] || fail "the clock on the screen after its ticks is not what a whole repaint shows"

"$closer" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit "the program is still running after its window was closed"
[ "$status" -eq 0 ] || fail "the program ended with status $status after its window was closed"
echo "ok: screenshots in $out"
