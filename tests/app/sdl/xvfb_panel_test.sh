#!/usr/bin/env bash
# End to end on real windows: the SDL backend under Xvfb. The test program opens a form with a
# panel; a screenshot shows the panel's colour where it should be; a click injected with xdotool
# reaches the panel at the right client point; the wheel gives 120 per notch; keys arrive with
# their virtual-key codes; the clipboard works both ways with another program (xclip); a popup
# shows undecorated at its place without taking the keyboard; a popup menu opened with a right
# click stays open, takes a click on an item (WM_COMMAND) and Escape, and leaves the keys with the
# form; the form follows a resize and a move made from outside; asking the window to close (as a
# window manager does) ends the message loop and the program.
#   xvfb_panel_test.sh <panel program> <x11_close_window> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
program=$1
closer=$2
out=$3
source "$(dirname "$0")/xvfb_common.sh"
rm -f "$out"/program.log "$out"/screen.png
start_xvfb

"$program" >"$out/program.log" 2>&1 &
program_pid=$!

wait_for_line "^painted" || fail "the panel was not painted"
window=$(wait_for_window "SDL panel test") || fail "no window captioned 'SDL panel test'"

# The program prints where the panel's client area is on the screen.
read -r px py pw ph < <(sed -n 's/^panel at \([0-9-]*\) \([0-9-]*\) size \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' "$out/program.log")
[ -n "${ph:-}" ] || fail "the program did not say where the panel is"

screenshot_showing "$out/screen.png" $((px + pw / 2)) $((py + ph / 2)) "200,40,40" || true
pixel() { pixel_rgb "$out/screen.png" "$1" "$2"; }
for point in "$px $py" "$((px + pw - 1)) $((py + ph - 1))" "$((px + pw / 2)) $((py + ph / 2))"; do
  read -r point_x point_y <<<"$point"
  colour=$(pixel "$point_x" "$point_y")
  [ "$colour" = "200,40,40" ] || fail "the panel at ($point) on the screenshot is $colour, not 200,40,40"
done
for point in "$((px - 1)) $py" "$((px + pw)) $((py + ph - 1))"; do
  read -r point_x point_y <<<"$point"
  colour=$(pixel "$point_x" "$point_y")
  [ "$colour" = "240,240,240" ] || fail "the form at ($point) beside the panel is $colour, not the button face"
done

# A click at a known point of the panel.
xdotool mousemove --sync $((px + 17)) $((py + 11)) click 1
wait_for_line "^panel click 17 11$" || fail "the click did not reach the panel at (17, 11)"
grep -q "^panel down 17 11$" "$out/program.log" || fail "no WM_LBUTTONDOWN at (17, 11)"
grep -q "^panel up 17 11$" "$out/program.log" || fail "no WM_LBUTTONUP at (17, 11)"

# One notch of the wheel away from the user (button 4), then one towards (button 5).
xdotool click 4
wait_for_line "^wheel 120$" || fail "the wheel notch up did not arrive as a delta of 120"
xdotool click 5
wait_for_line "^wheel -120$" || fail "the wheel notch down did not arrive as a delta of -120"

# Keys: 'a' (VK 0x41, WM_CHAR 0x61), Return (0x0D), F5 (0x74).
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key a Return F5
wait_for_line "^key 74$" || fail "F5 did not arrive as VK 0x74"
grep -q "^key 41$" "$out/program.log" || fail "'a' did not arrive as VK 0x41"
grep -q "^char 61$" "$out/program.log" || fail "'a' did not arrive as WM_CHAR 0x61"
grep -q "^key d$" "$out/program.log" || fail "Return did not arrive as VK 0x0D"

# The clipboard, both ways, when xclip is there to be the other program.
if command -v xclip >/dev/null; then
  xdotool key F6
  wait_for_line "^key 75$" || fail "F6 did not arrive"
  copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
  [ "$copied" = "Ryx clipboard" ] || fail "the clipboard holds '$copied', not the text the program put there"
  # xclip serves the selection in the foreground (-quiet) so that it can be ended here.
  printf 'from xclip' | xclip -quiet -i -selection clipboard 2>/dev/null &
  xclip_pid=$!
  sleep 0.2
  xdotool key F7
  wait_for_line "^clipboard " || fail "F7 did not read the clipboard"
  kill "$xclip_pid" 2>/dev/null || true
  wait "$xclip_pid" 2>/dev/null || true
  grep -q "^clipboard from xclip$" "$out/program.log" || fail "the program read another clipboard text"
fi

# A popup: undecorated, where it was put, and the keyboard stays with the form.
xdotool key F8
wait_for_line "^popup at " || fail "F8 did not show the popup"
read -r ux uy < <(sed -n 's/^popup at \([0-9-]*\) \([0-9-]*\) size.*$/\1 \2/p' "$out/program.log")
screenshot_showing "$out/popup.png" $((ux + 60)) $((uy + 40)) "40,180,40" || true
pixel_of() { pixel_rgb "$out/popup.png" "$1" "$2"; }
colour=$(pixel_of $((ux + 60)) $((uy + 40)))
[ "$colour" = "40,180,40" ] || fail "the popup's middle on the screenshot is $colour, not 40,180,40"
colour=$(pixel_of $((ux + 119)) $((uy + 79)))
[ "$colour" = "40,180,40" ] || fail "the popup's last pixel is $colour: it is not at its place and size"
xdotool key F9
wait_for_line "^key 78$" || fail "after the popup showed, the form no longer gets the keys"

# A popup menu: a right click on the panel opens it there. Shown without a window manager it must
# not take the native focus from the form (that would deactivate the form and close the menu);
# a click on an item chooses it, Escape closes it with nothing chosen, and the form keeps the keys.
open_menu() {
  local before
  before=$(grep -c "^menu open at " "$out/program.log" || true)
  xdotool mousemove --sync $((px + 60)) $((py + 20)) click 3
  for _ in $(seq 200); do
    [ "$(grep -c "^menu open at " "$out/program.log" || true)" -gt "$before" ] && break
    sleep 0.05
  done
  [ "$(grep -c "^menu open at " "$out/program.log" || true)" -gt "$before" ] || fail "a right click did not open the menu ($1)"
  read -r mx my _ mh < <(sed -n 's/^menu open at \([0-9-]*\) \([0-9-]*\) size \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' "$out/program.log" | tail -n 1)
  # Time for the focus events of the showing to arrive and be handled.
  sleep 0.5
  [ "$(grep -c "^menu open at " "$out/program.log")" -gt "$(grep -c "^menu closed$" "$out/program.log" || true)" ] ||
    fail "the menu closed by itself right after it opened ($1)"
  [ "$(xdotool getwindowfocus)" = "$((window))" ] || fail "the menu took the native focus from the form ($1)"
}
grep -q "^menu track 1$" "$out/program.log" && fail "a menu was open before the right click"
open_menu "to choose"
# The pixel right of the menu's left border, between its items' text and the panel's colour.
screenshot_showing "$out/menu.png" $((mx + 2)) $((my + mh / 2)) "242,242,242" ||
  fail "the screenshot does not show the open menu at ($mx, $my) (screenshot $out/menu.png)"
read -r ix iy iw ih < <(sed -n 's/^menu item 102 at \([0-9-]*\) \([0-9-]*\) size \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' "$out/program.log" | tail -n 1)
[ -n "${ih:-}" ] || fail "the program did not say where the menu's second item is"
xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2))
sleep 0.1
xdotool click 1
wait_for_line "^command 102$" || fail "a click on the second item did not send WM_COMMAND 102 to the form"
wait_for_line "^menu item 102$" || fail "the chosen item did not reach on_item"
wait_for_line "^menu closed$" || fail "the menu stayed open after an item was chosen"

open_menu "to close with Escape"
commands=$(grep -c "^command " "$out/program.log" || true)
xdotool key Escape
for _ in $(seq 200); do
  [ "$(grep -c "^menu closed$" "$out/program.log")" -ge 2 ] && break
  sleep 0.05
done
[ "$(grep -c "^menu closed$" "$out/program.log")" -ge 2 ] || fail "Escape did not close the menu"
sleep 0.2
[ "$(grep -c "^command " "$out/program.log")" -eq "$commands" ] || fail "Escape chose an item"
[ "$(xdotool getwindowfocus)" = "$((window))" ] || fail "the form lost the native focus to the menu"
# F11 (VK 0x7A): after the menu the keys reach the form again.
xdotool key F11
wait_for_line "^key 7a$" || fail "after the menu closed, the form no longer gets the keys"

# The window resized and moved from outside, as a window manager does: the form follows.
xdotool windowsize "$window" 500 350
wait_for_line "^form client 500 350$" || fail "the form did not take the new client size 500 x 350"
xdotool windowmove "$window" 150 120
wait_for_line "^form client at 150 120$" || fail "the form did not follow the move to (150, 120)"
screenshot_showing "$out/resized.png" $((150 + 495)) $((120 + 345)) "240,240,240" ||
  fail "the grown part of the window was not painted (screenshot $out/resized.png)"
screenshot_showing "$out/resized.png" $((150 + 40 + 100)) $((120 + 30 + 60)) "200,40,40" ||
  fail "the panel did not move with the window (screenshot $out/resized.png)"

# Closing the window the way a window manager's close button does ends the loop.
"$closer" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit "the program is still running after its form was closed"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q "^loop ended$" "$out/program.log" || fail "the message loop did not end"

echo "ok: screenshot $out/screen.png"
