#!/usr/bin/env bash
# End to end on real windows: the SDL backend under Xvfb. The test program opens a form with a
# panel; a screenshot shows the panel's colour where it should be; a click injected with xdotool
# reaches the panel at the right client point; keys arrive with their virtual-key codes; asking
# the window to close (as a window manager does) ends the message loop and the program.
#   xvfb_panel_test.sh <panel program> <x11_close_window> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
program=$1
closer=$2
out=$3

for tool in Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

mkdir -p "$out"
rm -f "$out"/display "$out"/program.log "$out"/screen.png
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- program output:"
  cat "$out/program.log" 2>/dev/null || true
  exit 1
}

# Xvfb picks a free display itself and writes its number: no clash with other runs.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$out/display" ] && break
  sleep 0.05
done
[ -s "$out/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(tr -d '[:space:]' <"$out/display")"

# Waits until the program's output has a line matching $1 (at most 10 s).
wait_for_line() {
  for _ in $(seq 200); do
    grep -q -- "$1" "$out/program.log" 2>/dev/null && return 0
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
  done
  return 1
}

"$program" >"$out/program.log" 2>&1 &
program_pid=$!

wait_for_line "^painted" || fail "the panel was not painted"
window=$(xdotool search --name '^SDL panel test$' 2>/dev/null | head -n 1 || true)
[ -n "$window" ] || fail "no window captioned 'SDL panel test'"

# The program prints where the panel's client area is on the screen.
read -r px py pw ph < <(sed -n 's/^panel at \([0-9-]*\) \([0-9-]*\) size \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' "$out/program.log")
[ -n "${ph:-}" ] || fail "the program did not say where the panel is"

sleep 0.2
import -window root "$out/screen.png"
pixel() { convert "$out/screen.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:; }
centre=$(pixel $((px + pw / 2)) $((py + ph / 2)))
[ "$centre" = "200,40,40" ] || fail "panel centre on the screenshot is $centre, not 200,40,40"
beside=$(pixel $((px - 5)) $((py + ph / 2)))
[ "$beside" = "240,240,240" ] || fail "the form beside the panel is $beside, not the button face 240,240,240"

# A click at a known point of the panel.
cx=$((px + 17))
cy=$((py + 11))
xdotool mousemove --sync "$cx" "$cy" click 1
wait_for_line "^panel click 17 11$" || fail "the click did not reach the panel at (17, 11)"
grep -q "^panel down 17 11$" "$out/program.log" || fail "no WM_LBUTTONDOWN at (17, 11)"
grep -q "^panel up 17 11$" "$out/program.log" || fail "no WM_LBUTTONUP at (17, 11)"

# Keys: 'a' (VK 0x41), Return (0x0D), F5 (0x74), then typed text.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key a Return F5
wait_for_line "^key 74$" || fail "F5 did not arrive as VK 0x74"
grep -q "^key 41$" "$out/program.log" || fail "'a' did not arrive as VK 0x41"
grep -q "^key d$" "$out/program.log" || fail "Return did not arrive as VK 0x0D"
grep -q "^char 61$" "$out/program.log" || fail "'a' did not arrive as WM_CHAR 0x61"

# Closing the window the way a window manager's close button does ends the loop.
"$closer" "$window" || fail "could not send WM_DELETE_WINDOW"
for _ in $(seq 200); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$program_pid" 2>/dev/null; then
  fail "the program is still running after its form was closed"
fi
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q "^loop ended$" "$out/program.log" || fail "the message loop did not end"

echo "ok: screenshot $out/screen.png"
