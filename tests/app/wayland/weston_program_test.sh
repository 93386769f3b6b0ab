#!/usr/bin/env bash
# The program on Wayland: gdipcalendar under weston (its X11 backend nested in Xvfb, no X11 for
# the program), driven with xdotool through weston's window. "/ih" shows the box the toolkit
# draws, which Enter ends with status 0; the window has a title bar (libdecor's); the month menu,
# the year list, the edit box's menu and the "Cal" drop-down open where they do on X11, take a
# pick and close; typing, and the clipboard both ways with wl-copy and wl-paste; a menu taken
# away by a click in another program; SIGTERM ends the program with status 0, and a compositor
# that goes away with the message and status 1.
#   weston_program_test.sh <gdipcalendar> <demo_layout> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool, ImageMagick, weston or wl-clipboard is missing.
set -euo pipefail
program=$1
layout=$2
out=$3
source "$(dirname "$0")/../sdl/xvfb_common.sh"
source "$(dirname "$0")/weston_common.sh"
rm -f "$out"/*.png "$out"/program.log
export LC_ALL=C.UTF-8 RYX_BACKEND=wayland
unset LANG LC_TIME LANGUAGE
"$layout" >"$out/start.layout" || fail "demo_layout failed"
rect() { awk -v k="$*" 'index($0, k " ") == 1 { n = split(k, a, " "); print $(n+1), $(n+2), $(n+3), $(n+4); exit }' "$out/start.layout"; }
cell() { awk -v c="$1" -v k="$2" '$1 == c && $2 == "cell" && $3 == k { print $5, $10, $11, $12, $13; exit }' "$out/start.layout"; }
year=$(date +%Y)

start_weston

# ---- "/ih": the toolkit's own box; Enter ends it.
start_on_wayland /ih
sleep 1.5
kill -0 "$program_pid" 2>/dev/null || fail "/ih ended before any key: $(cat "$out/program.log")"
shot info-box
xdotool key Return
wait_for_exit "/ih did not end on Enter"
[ "$status" -eq 0 ] || fail "/ih ended with status $status after Enter"

# ---- The window, with the title bar libdecor draws.
start_on_wayland
find_form
shot window
read -r x y w h <<<"$(rect edit)"
form_face=$(pixel window $((fx + 718)) $((fy + 586)))
[ "$form_face" = "240,240,240" ] || fail "the form's face at its corner is $form_face, not 240,240,240"

# The edit box's text through its own menu and the clipboard: right click, "Select All", then
# Ctrl+C; wl-paste reads what the program offers.
edit_text() {
  click_client $((x + w / 2)) $((y + h / 2)) 3
  sleep 0.4
  xdotool mousemove $((fx + x + w / 2 + 40)) $((fy + y + h / 2 + 142))
  sleep 0.15
  xdotool click 1
  sleep 0.2
  xdotool key ctrl+c
  sleep 0.3
  timeout 5 wl-paste --no-newline
}

# ---- The month menu: the left half of Calendar1's caption; "May", the fifth month.
read -r px py pw ph <<<"$(rect cal1 prev)"
read -r nx _ _ _ <<<"$(rect cal1 next)"
caption_y=$((py + ph / 2))
under_menu=$(pixel window $((fx + px + pw + 5)) $((fy + py + ph + 60)))
click_client $(((px + pw + nx) / 2 - 10)) "$caption_y"
sleep 0.5
shot month-menu
menu_face=$(pixel month-menu $((fx + px + pw + 5)) $((fy + py + ph + 60)))
[ "$menu_face" != "$under_menu" ] || fail "no month menu under Calendar1's caption"
click_client $((px + pw + 30)) $((py + ph + 105))
sleep 0.5
shot month-picked
got=$(edit_text)
[[ $got == 01.05.$year* ]] || fail "after May in the month menu the edit box holds '$got'"

# ---- The year list: the right half of the caption; a double click on the year before.
click_client $(((px + pw + nx) / 2 + 20)) "$caption_y"
sleep 0.5
shot year-list
click_client $(((px + pw + nx) / 2)) $((py + ph + 117))
sleep 0.1
xdotool click 1
sleep 0.5
shot year-picked
got=$(edit_text)
[[ $got == 01.05.$((year - 1))* ]] || fail "after $((year - 1)) in the year list the edit box holds '$got'"

# ---- "Cal" drops Calendar3 under the edit box; a double click on a day picks it.
read -r bx by bw bh <<<"$(rect button)"
click_client $((bx + bw / 2)) $((by + bh / 2))
sleep 0.5
shot dropped
read -r day cx cy cw ch <<<"$(cell cal3 10)"
click_client $((cx + cw / 2)) $((cy + ch / 2))
sleep 0.1
xdotool click 1
sleep 0.5
shot drop-picked
got=$(edit_text)
printf -v want '%02d.' "$day"
[[ $got == "$want"* ]] || fail "after a double click on day $day of the drop-down the edit box holds '$got'"

# ---- Typing over the selected text, and text from another program through the clipboard.
click_client $((x + w / 2)) $((y + h / 2))
xdotool key ctrl+a
xdotool type --delay 40 'Wayland 42'
sleep 0.3
got=$(edit_text)
[ "$got" = "Wayland 42" ] || fail "after typing the edit box holds '$got'"
printf 'Привет, Wayland' | timeout 5 wl-copy
sleep 1 # wl-copy holds the keyboard for a moment
click_client $((x + w / 2)) $((y + h / 2))
xdotool key ctrl+a ctrl+v
sleep 0.3
got=$(edit_text)
[ "$got" = "Привет, Wayland" ] || fail "after pasting the edit box holds '$got'"

# ---- A menu taken away by a click on weston's desktop (another program): the program goes on.
click_client $(((px + pw + nx) / 2 - 10)) "$caption_y"
sleep 0.4
xdotool mousemove $((output_w - 20)) $((output_h - 20))
sleep 0.15
xdotool click 1
sleep 0.4
shot menu-dismissed
[ "$(pixel menu-dismissed $((fx + px + pw + 5)) $((fy + py + ph + 60)))" = "$under_menu" ] ||
  fail "the month menu stayed open after a click outside the program"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended when its menu was taken away"

# ---- SIGTERM: a user's close, status 0.
kill -TERM "$program_pid"
wait_for_exit "the program did not end on SIGTERM"
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with status $status"

# ---- The compositor goes away: the message, status 1.
start_on_wayland
find_form
kill -KILL "$weston_pid"
wait "$weston_pid" 2>/dev/null || true
weston_pid=""
wait_for_exit "the program did not end when the compositor went away"
[ "$status" -eq 1 ] || fail "a lost compositor ended the program with status $status"
grep -q "the connection to the display was lost" "$out/program.log" ||
  fail "no word of the lost compositor: $(cat "$out/program.log")"
echo "PASS"
