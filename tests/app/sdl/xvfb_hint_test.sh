#!/usr/bin/env bash
# The hint manager on real windows (the SDL backend under Xvfb): the pointer moved onto a panel
# with a hint text (xdotool) brings its tooltip up below the panel after about a second, as a
# window of its own drawn with the tooltip colours; moving off the panel takes it away; a panel
# without a hint text shows nothing.
#   xvfb_hint_test.sh <hint program> <x11_close_window> <output folder>
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
program=$1
closer=$2
out=$3
source "$(dirname "$0")/xvfb_common.sh"
rm -f "$out"/program.log "$out"/*.png
start_xvfb

"$program" >"$out/program.log" 2>&1 &
program_pid=$!
wait_for_line "^ready$" || fail "the program did not start"
window=$(wait_for_window "SDL hint test") || fail "no window captioned 'SDL hint test'"
read -r hx hy _ hh < <(sed -n 's/^hinted at \([0-9-]*\) \([0-9-]*\) size \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' "$out/program.log")
read -r px py < <(sed -n 's/^plain at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p' "$out/program.log")
[ -n "${py:-}" ] || fail "the program did not say where its panels are"

# Somewhere on the form away from both panels first.
xdotool mousemove --sync $((hx + 10)) $((hy + hh + 120))
sleep 0.3

# Onto the hinted panel: nothing at once, the tooltip after about a second.
start=$(date +%s%N)
xdotool mousemove --sync $((hx + 30)) $((hy + 15))
sleep 0.5
grep -q "^tip shown" "$out/program.log" && fail "the tooltip came up before its delay"
wait_for_line "^tip shown" || fail "no tooltip within 10 s of hovering the hinted panel"
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed_ms" -ge 900 ] && [ "$elapsed_ms" -le 5000 ] || fail "the tooltip came up after $elapsed_ms ms"
read -r tx ty tw th < <(sed -n 's/^tip shown at \([0-9-]*\) \([0-9-]*\) size \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' "$out/program.log" | head -n 1)
[ "$tx" -eq "$hx" ] && [ "$ty" -eq $((hy + hh + 2)) ] || fail "the tooltip is at $tx $ty, not just below the panel"
# On the screen: the grey border, and inside it the tooltip background of the system colours.
screenshot_showing "$out/shown.png" $((tx + tw - 3)) $((ty + th - 3)) "255,255,225" ||
  fail "the screen shows $(pixel_rgb "$out/shown.png" $((tx + tw - 3)) $((ty + th - 3))) inside the tooltip, not its background"
[ "$(pixel_rgb "$out/shown.png" "$tx" $((ty + th / 2)))" = "128,128,128" ] || fail "the tooltip has no grey border"

# Off the panel: the tooltip goes at once.
xdotool mousemove --sync $((hx + 10)) $((hy + hh + 120))
wait_for_line "^tip hidden" || fail "the tooltip stayed after the pointer left the panel"
screenshot_showing "$out/hidden.png" $((tx + tw - 3)) $((ty + th - 3)) "240,240,240" ||
  fail "the screen still shows $(pixel_rgb "$out/hidden.png" $((tx + tw - 3)) $((ty + th - 3))) where the tooltip was"

# The panel without a hint text brings nothing up.
xdotool mousemove --sync $((px + 30)) $((py + 15))
sleep 1.6
[ "$(grep -c "^tip shown" "$out/program.log")" -eq 1 ] || fail "a tooltip came up over the panel without a hint"

"$closer" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit "the program is still running after its form was closed"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok: screenshots $out/shown.png and $out/hidden.png"
