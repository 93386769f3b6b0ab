#!/usr/bin/env bash
# The edit box and the X11 selections of other programs (xclip), on real windows: a text pasted
# with Ctrl+V comes in the code page's closest letters ("café ñ" as "cafe n" in Windows-1251); a
# megabyte pasted (which its owner sends in parts) arrives whole and is cut at the edit box's
# 32,767 characters, as typing would; what the user selects, with the keys or the mouse, becomes
# the PRIMARY selection; a middle click pastes the PRIMARY selection where it points.
#   xvfb_clipboard_test.sh <edit program> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool, xclip or ImageMagick is missing.
set -euo pipefail
program=$1
out=$2
source "$(dirname "$0")/xvfb_common.sh"
command -v xclip >/dev/null || { echo "skipped: xclip is not installed"; exit 77; }
rm -f "$out"/program.log
start_xvfb

"$program" >"$out/program.log" 2>&1 &
program_pid=$!
wait_for_line "^ready$" || fail "the program did not start"
window=$(wait_for_window "SDL edit test") || fail "no window captioned 'SDL edit test'"
read -r ex ey ew eh < <(sed -n 's/^edit at \([0-9-]*\) \([0-9-]*\) size \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' "$out/program.log")
[ -n "${eh:-}" ] || fail "the program did not say where the edit is"
xdotool windowfocus --sync "$window" 2>/dev/null || true

xclip_pid=""
# Another program owns the selection $1 (clipboard or primary) with the text on standard input.
offer() {
  stop_pids "$xclip_pid"
  xclip -quiet -i -selection "$1" 2>/dev/null &
  xclip_pid=$!
  sleep 0.3
}
last_change() { grep "^change " "$out/program.log" | tail -n 1 | cut -c 8-; }
wait_for_change() {
  for _ in $(seq 100); do
    [ "$(last_change)" = "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
primary_is() {
  local got=""
  for _ in $(seq 40); do
    got=$(timeout 5 xclip -o -selection primary 2>/dev/null || true)
    [ "$got" = "$1" ] && return 0
    sleep 0.05
  done
  echo "$got"
  return 1
}

# ---- Letters the code page lacks come as their closest ones.
printf '%s' "café ñ" | offer clipboard
xdotool key ctrl+a ctrl+v
wait_for_change "cafe n" || fail "'café ñ' was pasted as '$(last_change)'"

# ---- A megabyte, sent in parts, cut at the limit.
head -c 1048576 /dev/zero | tr '\0' 'w' | offer clipboard
xdotool key ctrl+a ctrl+v
for _ in $(seq 100); do
  [ "$(last_change | wc -c)" -gt 100 ] && break
  sleep 0.05
done
length=$(last_change | tr -d '\n' | wc -c)
[ "$length" -eq 32767 ] || fail "a megabyte was pasted as $length characters"
last_change | grep -qxE 'w+' || fail "the megabyte's text came out garbled"

# ---- The user's selection becomes PRIMARY: the keys, the mouse.
stop_pids "$xclip_pid"
xclip_pid=""
xdotool key ctrl+a
xdotool type --delay 20 "alpha beta"
wait_for_change "alpha beta" || fail "typing over the selection gave '$(last_change)'"
xdotool key End shift+Left shift+Left shift+Left shift+Left
got=$(primary_is "beta") || fail "Shift+Left four times made PRIMARY '$got'"
xdotool mousemove --sync $((ex + 2)) $((ey + eh / 2)) mousedown 1 mousemove --sync $((ex + ew - 2)) $((ey + eh / 2)) mouseup 1
got=$(primary_is "alpha beta") || fail "a drag over the text made PRIMARY '$got'"
xdotool key ctrl+a
got=$(primary_is "alpha beta") || fail "Ctrl+A made PRIMARY '$got'"

# ---- A middle click pastes PRIMARY where it points: the program's own after the text, then
# another program's there and at the start.
xdotool mousemove --sync $((ex + ew - 5)) $((ey + eh / 2)) click 2
wait_for_change "alpha betaalpha beta" || fail "a middle click pasting the program's own selection gave '$(last_change)'"
printf '%s' "XYZ" | offer primary
xdotool mousemove --sync $((ex + ew - 5)) $((ey + eh / 2)) click 2
wait_for_change "alpha betaalpha betaXYZ" || fail "a middle click after the text gave '$(last_change)'"
printf '%s' "<" | offer primary
xdotool mousemove --sync $((ex + 1)) $((ey + eh / 2)) click 2
wait_for_change "<alpha betaalpha betaXYZ" || fail "a middle click at the start gave '$(last_change)'"
stop_pids "$xclip_pid"

kill -s TERM "$program_pid"
wait_for_exit "the program is still running after SIGTERM"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok"
