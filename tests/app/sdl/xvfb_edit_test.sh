#!/usr/bin/env bash
# The edit box and push button elements on real windows (the SDL backend under Xvfb), driven
# with xdotool as a user types, and with xclip as the other program on the clipboard: every
# typed character is one OnChange with the whole text; Cyrillic typed through the windowing
# system's text input arrives as such; dead keys compose one letter (a '?' where the code page has
# none, the letter itself in windows-1252); Ctrl+A, Ctrl+C puts the text on the X clipboard as UTF-8;
# Ctrl+V takes a UTF-8 text with Cyrillic from it and it comes back the same; Enter is OnEnter;
# a click on the button is OnClick.
#   xvfb_edit_test.sh <edit program> <x11_close_window> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool, xclip or ImageMagick is missing.
set -euo pipefail
program=$1
closer=$2
out=$3
source "$(dirname "$0")/xvfb_common.sh"
command -v xclip >/dev/null || { echo "skipped: xclip is not installed"; exit 77; }
rm -f "$out"/program.log
start_xvfb

"$program" >"$out/program.log" 2>&1 &
program_pid=$!
wait_for_line "^ready$" || fail "the program did not start"
window=$(wait_for_window "SDL edit test") || fail "no window captioned 'SDL edit test'"
grep -q "^change " "$out/program.log" && fail "the initial text fired OnChange"
read -r ex ey ew eh < <(sed -n 's/^edit at \([0-9-]*\) \([0-9-]*\) size \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' "$out/program.log")
read -r bx by bw bh < <(sed -n 's/^button at \([0-9-]*\) \([0-9-]*\) size \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' "$out/program.log")
[ -n "${bh:-}" ] || fail "the program did not say where the edit and the button are"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# The number of lines exactly $1 (a whole line) in the log, waiting until there are $2 of them.
wait_for_count() {
  for _ in $(seq 200); do
    [ "$(grep -cxF -- "$1" "$out/program.log" || true)" -ge "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

# A click at the end of the text puts the caret there; typing adds one change per character.
xdotool mousemove --sync $((ex + ew - 5)) $((ey + eh / 2)) click 1
xdotool type --delay 30 "ab"
wait_for_line "^change initialab$" || fail "typing 'ab' did not end in the text 'initialab'"
[ "$(grep -c "^change " "$out/program.log")" -eq 2 ] || fail "two typed characters fired $(grep -c "^change " "$out/program.log") changes"
grep -qx "change initiala" "$out/program.log" || fail "the first character's change is missing"

# Cyrillic through the text input (xdotool maps each letter to a spare key for the moment).
xdotool type --delay 50 "Жук"
wait_for_line "^change initialabЖук$" || fail "typed Cyrillic did not arrive: $(grep "^change " "$out/program.log" | tail -n 1)"

# A dead key and a letter are one character; é is not in Windows-1251, so it becomes '?' there.
xdotool key dead_acute e
wait_for_line "^change initialabЖук?$" || fail "dead acute + e did not arrive as one '?': $(grep "^change " "$out/program.log" | tail -n 1)"
xdotool key BackSpace
wait_for_count "change initialabЖук" 2 || fail "Backspace did not take the '?' away"

# Select all and copy: the X clipboard holds the text as UTF-8.
xdotool key ctrl+a ctrl+c
sleep 0.3
copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
[ "$copied" = "initialabЖук" ] || fail "the clipboard holds '$copied' after Ctrl+A, Ctrl+C"

# Paste a UTF-8 text with Cyrillic over the selection, then copy it back out.
pasted="Ёлка 21-12-2024 щит"
printf '%s' "$pasted" | xclip -quiet -i -selection clipboard 2>/dev/null &
xclip_pid=$!
sleep 0.3
xdotool key ctrl+a ctrl+v
wait_for_line "^change $pasted$" || fail "Ctrl+V did not paste '$pasted': $(grep "^change " "$out/program.log" | tail -n 1)"
kill "$xclip_pid" 2>/dev/null || true
wait "$xclip_pid" 2>/dev/null || true
xdotool key ctrl+a ctrl+c
sleep 0.3
copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
[ "$copied" = "$pasted" ] || fail "the pasted text came back as '$copied'"

# Enter is the edit's OnEnter, with the text; the control does not change for it.
changes=$(grep -c "^change " "$out/program.log")
xdotool key Return
wait_for_line "^enter $pasted$" || fail "Enter did not fire OnEnter with the text"
[ "$(grep -c "^change " "$out/program.log")" -eq "$changes" ] || fail "Enter changed the text"

# A click on the button.
xdotool mousemove --sync $((bx + bw / 2)) $((by + bh / 2)) click 1
wait_for_count "click Cal" 1 || fail "a click on the button did not fire OnClick with its ClickData"
import -window root "$out/screen.png" 2>/dev/null || true

"$closer" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit "the program is still running after its form was closed"
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# In a Western code page the same dead keys compose the accented letters themselves.
RYX_CODEPAGE=windows-1252 "$program" >"$out/program.log" 2>&1 &
program_pid=$!
wait_for_line "^ready$" || fail "the program did not start with windows-1252"
window=$(wait_for_window "SDL edit test") || fail "no window with windows-1252"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key End dead_acute e dead_diaeresis a
wait_for_line "^change initialéä$" || fail "dead keys did not compose é and ä: $(grep "^change " "$out/program.log" | tail -n 1)"
[ "$(grep -c "^change " "$out/program.log")" -eq 2 ] || fail "two composed letters fired $(grep -c "^change " "$out/program.log") changes"
"$closer" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit "the program with windows-1252 is still running after its form was closed"
[ "$status" -eq 0 ] || fail "the program with windows-1252 ended with status $status"
echo "ok: screenshot $out/screen.png"
