#!/usr/bin/env bash
# The real program, end to end. Without a display it says so and fails, and "/ih" prints its
# text instead; --help and --version answer without one. Under Xvfb "/ih" shows the information
# box and no window, and Return, SIGTERM or SIGINT ends it; SIGTERM and SIGINT end the window;
# without the switch the program opens its window (a 740 x 629 form: 724 x 590 client pixels,
# as Xvfb has no window manager to draw a frame), and closing the window ends the program; when
# the display goes away under it, it says so and fails.
#   xvfb_program_test.sh <gdipcalendar> <x11_close_window> <output folder>
set -euo pipefail
program=$1
closer=$2
out=$3
source "$(dirname "$0")/xvfb_common.sh"

# ---- No display: the program's own message alone, also where no runtime folder is set (the
# Wayland library would complain about it first).
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$program" >"$out/stdout" 2>"$out/stderr" || status=$?
[ "$status" -ne 0 ] || fail "without a display the program reported success"
grep -q "^gdipcalendar: cannot open a display" "$out/stderr" || fail "without a display stderr says: $(cat "$out/stderr")"
[ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "without a display stderr has more than the program's line: $(cat "$out/stderr")"
[ ! -s "$out/stdout" ] || fail "without a display the program printed: $(cat "$out/stdout")"

# ---- --help and --version answer on stdout, with or without a display.
for display in "" ":0"; do
  status=0
  env -u WAYLAND_DISPLAY DISPLAY="$display" "$program" --help >"$out/stdout" 2>"$out/stderr" || status=$?
  [ "$status" -eq 0 ] || fail "--help ended with $status"
  head -1 "$out/stdout" | grep -q "^Usage: gdipcalendar" || fail "--help printed: $(cat "$out/stdout")"
  [ ! -s "$out/stderr" ] || fail "--help said on stderr: $(cat "$out/stderr")"
done
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version >"$out/stdout" 2>&1 || status=$?
[ "$status" -eq 0 ] && grep -qx "gdipcalendar [0-9.]*" "$out/stdout" || fail "--version: status $status, $(cat "$out/stdout")"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$program" '"/ih"' second >"$out/stdout" 2>/dev/null || status=$?
[ "$status" -eq 0 ] || fail "\"/ih\" without a display ended with $status"
[ "$(cat "$out/stdout")" = "Сделано в Ryx." ] || fail "\"/ih\" without a display printed: $(cat "$out/stdout")"

start_xvfb 1280x900x24

# ---- The information box.
"$program" /ih >"$out/program.log" 2>&1 &
program_pid=$!
box=$(wait_for_window "Ryx Info") || fail "no box captioned 'Ryx Info'"
sleep 0.3
import -window root "$out/info-box.png"
if xwininfo -root -children | grep -q '"GDIPCalendar v.0 test"'; then
  fail "\"/ih\" opened the program's window"
fi
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_for_exit "the information box did not end the program"
[ "$status" -eq 0 ] || fail "\"/ih\" ended with status $status"

# ---- SIGTERM and SIGINT end the information box as its OK does. The box comes up every time:
# it runs in a forked copy of the program, which must not inherit a lock another thread held.
for sig in TERM INT TERM INT TERM INT TERM INT; do
  "$program" /ih >"$out/program.log" 2>&1 &
  program_pid=$!
  wait_for_window "Ryx Info" >/dev/null || fail "no box captioned 'Ryx Info' for SIG$sig"
  kill -s "$sig" "$program_pid"
  wait_for_exit "SIG$sig did not end the information box"
  [ "$status" -eq 0 ] || fail "SIG$sig in the information box ended the program with $status"
  sleep 0.2
  ! xwininfo -root -children | grep -q '"Ryx Info"' || fail "the box stayed on screen after SIG$sig"
done

# ---- SIGTERM and SIGINT close the window as its close button does: status 0.
for sig in TERM INT; do
  "$program" >"$out/program.log" 2>&1 &
  program_pid=$!
  wait_for_window "GDIPCalendar v.0 test" >/dev/null || fail "no window for SIG$sig"
  kill -s "$sig" "$program_pid"
  wait_for_exit "SIG$sig did not end the program"
  [ "$status" -eq 0 ] || fail "SIG$sig ended the program with status $status"
done

# ---- The window.
"$program" >"$out/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_window "GDIPCalendar v.0 test") || fail "no window captioned 'GDIPCalendar v.0 test'"
size=$(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[ "$size" = "724x590" ] || fail "the window's client area is $size, not 724x590"
# The form's button face with the note's dark text on it.
read -r wx wy < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x, y}')
screenshot_showing "$out/window.png" $((wx + 5)) $((wy + 5)) "240,240,240" ||
  fail "the window's background is $(pixel_rgb "$out/window.png" $((wx + 5)) $((wy + 5))), not the button face"
darkest=$(convert "$out/window.png" -crop "724x590+$wx+$wy" +repage -format "%[fx:int(255*minima.intensity)]" info:)
[ "$darkest" -lt 100 ] || fail "the window shows no text (darkest pixel $darkest)"
"$closer" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit "the program is still running after its window was closed"
[ "$status" -eq 0 ] || fail "the program ended with status $status after its window was closed"

# ---- The display goes away under the running program: it says so and fails, and does not hang.
"$program" >"$out/program.log" 2>&1 &
program_pid=$!
wait_for_window "GDIPCalendar v.0 test" >/dev/null || fail "no window the second time"
xvfb_stop
wait_for_exit "the program is still running after the display went away"
[ "$status" -ne 0 ] || fail "the program reported success after losing its display"
[ "$status" -eq 1 ] || fail "the program ended with status $status, not its own failure, after losing its display"
! grep -q "ERROR: .*Sanitizer" "$out/program.log" || fail "the way out after losing the display: $(cat "$out/program.log")"
grep -q "connection to the display was lost" "$out/program.log" || fail "no word about the lost display"

echo "ok: screenshots $out/info-box.png, $out/window.png"
