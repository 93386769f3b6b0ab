#!/usr/bin/env bash
# Border styles on real windows: the SDL backend under Xvfb (no window manager runs there, so what
# the program asks of one is read back from the window's properties with xprop). For each of the
# ten border styles, set before the forms are shown and after: WM_NORMAL_HINTS give minimum =
# maximum for the fixed-size styles and not for the sizable ones; _MOTIF_WM_HINTS has no
# decorations for style 0 and a title, sizing handles, minimise and maximise buttons exactly where
# the style has them. The owning form loads a stored placement of 2147483647 x 2147483647 at
# (5000, -3000): it ends on the screen with its caption and close box, no larger than the screen
# plus its frame. Then, where openbox is installed, the same forms through a real window manager:
# their frames and the actions it offers.
#   xvfb_border_styles_test.sh <border styles program> <x11_close_window> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool, xprop or ImageMagick is missing.
set -euo pipefail
program=$1
closer=$2
out=$3
if ! command -v xprop >/dev/null; then
  echo "skipped: xprop is not installed"
  exit 77
fi
source "$(dirname "$0")/xvfb_common.sh"
rm -f "$out"/program.log
# The placement file lies beside the program, where the form looks for it.
placement="$(dirname "$program")/xvfb_border_placement.ini"
printf '[Main]\nLeft=5000\nTop=-3000\nWidth=2147483647\nHeight=2147483647\n' >"$placement"
trap 'rm -f "$placement"; cleanup' EXIT
start_xvfb 1024x768x24

"$program" 'xvfb_border_placement.ini\Main' >"$out/program.log" 2>&1 &
program_pid=$!
wait_for_line "^ready$" || fail "the forms were not set up"

# Decoration bits of _MOTIF_WM_HINTS: 4 sizing handles, 8 title, 32 minimise, 64 maximise.
#          style: 0 1 2 3 4 5 6 7 8 9
fixed=(         1 1 0 1 1 0 1 0 1 0)
titled=(        0 1 1 1 1 1 0 0 0 0)
minimise_box=(  0 1 1 0 0 0 0 0 0 0)
maximise_box=(  0 0 1 0 0 0 0 0 0 0)
declare -A ids
for phase in before after; do
  for style in 0 1 2 3 4 5 6 7 8 9; do
    name="border $phase $style"
    id=$(wait_for_window "$name") || fail "no window captioned '$name'"
    ids["$name"]=$id
    hints=$(xprop -id "$id" WM_NORMAL_HINTS)
    min=$(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
    max=$(sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
    [ -n "$min" ] && [ -n "$max" ] || fail "$name: no minimum and maximum size in WM_NORMAL_HINTS: $hints"
    if [ "${fixed[$style]}" = 1 ]; then
      [ "$min" = "$max" ] || fail "$name is a fixed-size style, but WM_NORMAL_HINTS allow $min to $max"
    else
      [ "$min" != "$max" ] || fail "$name is a sizable style, but WM_NORMAL_HINTS hold it at $min"
    fi
    motif=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/^_MOTIF_WM_HINTS([^)]*) = //p')
    [ -n "$motif" ] || fail "$name has no _MOTIF_WM_HINTS"
    IFS=', ' read -r flags functions decorations _ <<<"$motif"
    (( flags & 2 )) || fail "$name: _MOTIF_WM_HINTS do not say which decorations ($motif)"
    if [ "$style" = 0 ]; then
      (( decorations == 0 )) || fail "$name must have no decorations: _MOTIF_WM_HINTS $motif"
      continue
    fi
    (( decorations != 0 )) || fail "$name must be decorated: _MOTIF_WM_HINTS $motif"
    [ "$(( (decorations & 4) != 0 ))" = "$(( titled[style] * (1 - fixed[style]) ))" ] || fail "$name: sizing handles wrong in $motif"
    [ "$(( (decorations & 8) != 0 ))" = "${titled[$style]}" ] || fail "$name: title wrong in $motif"
    [ "$(( (decorations & 32) != 0 ))" = "${minimise_box[$style]}" ] || fail "$name: minimise button wrong in $motif"
    [ "$(( (decorations & 64) != 0 ))" = "${maximise_box[$style]}" ] || fail "$name: maximise button wrong in $motif"
    [ "$(( (functions & 2) != 0 ))" = "$(( 1 - fixed[style] ))" ] || fail "$name: resizing allowed wrongly in $motif"
    [ "$(( (functions & 16) != 0 ))" = "${maximise_box[$style]}" ] || fail "$name: maximising allowed wrongly in $motif"
  done
done

# The stored placement: held to the screen plus the frame, caption and close box on the screen.
owner=$(wait_for_window "border owner") || fail "no owning form"
geometry=$(xwininfo -id "$owner")
x=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
w=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$geometry")
h=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$geometry")
echo "owner client: $x $y $w $h"
(( w <= 1024 && h <= 768 )) || fail "the stored placement made the form ${w} x ${h}, larger than the screen"
(( x >= 0 && x + w <= 1024 )) || fail "the form's caption ends off the screen: x $x, width $w"
(( y >= 0 && y < 768 - 20 )) || fail "the form's caption is off the screen: y $y"
grep -q "^form border owner client $x $y $w $h$" "$out/program.log" || fail "the window is not where the program has it"

# With a window manager (openbox, when installed), as the user sees it: no frame at all for style
# 0, a title bar exactly for the captioned styles, resizing offered exactly for the sizable ones.
if command -v openbox >/dev/null; then
  openbox --sm-disable >"$out/openbox.log" 2>&1 &
  wm_pid=$!
  trap 'kill "$wm_pid" 2>/dev/null || true; rm -f "$placement"; cleanup' EXIT
  for phase in before after; do
    for style in 0 1 2 3 4 5 6 7 8 9; do
      name="border $phase $style"
      extents=""
      for _ in $(seq 200); do
        extents=$(xprop -id "${ids[$name]}" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
        [ -n "$extents" ] && break
        sleep 0.05
      done
      [ -n "$extents" ] || fail "$name: the window manager did not frame it"
      IFS=', ' read -r left _ top bottom <<<"$extents"
      actions=$(xprop -id "${ids[$name]}" _NET_WM_ALLOWED_ACTIONS)
      if [ "$style" = 0 ]; then
        [ "$extents" = "0, 0, 0, 0" ] || fail "$name has a frame: $extents"
      else
        (( left > 0 )) || fail "$name has no border: $extents"
      fi
      [ "$(( top > bottom ))" = "${titled[$style]}" ] || fail "$name: title bar wrong, frame $extents"
      resizable=0
      grep -q "_NET_WM_ACTION_RESIZE" <<<"$actions" && resizable=1
      [ "$resizable" = "$(( 1 - fixed[style] ))" ] || fail "$name: resizing wrongly offered or refused: $actions"
    done
  done
  import -window root "$out/with-window-manager.png"
else
  echo "note: openbox is not installed; the forms were not seen through a window manager"
fi

"$closer" "$owner" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit "the program is still running after its owning form was closed"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok"
