# shellcheck shell=bash disable=SC2154 # $out and $program come from the test that sources this
# Shared by the Wayland window tests (sourced after ../sdl/xvfb_common.sh): weston's X11 backend
# nested in a private Xvfb, with a runtime folder of its own, and the program on it through
# WAYLAND_DISPLAY alone.
#   start_weston              starts Xvfb and weston; sets weston_pid and WAYLAND_DISPLAY
#   start_on_wayland ARGS...  starts the program ($program) on it; sets program_pid
#   find_form                 waits for the form's title bar; sets fx fy (its client origin)

for tool in weston wl-copy wl-paste; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

weston_pid=""
weston_cleanup() {
  stop_pids "$program_pid"
  program_pid=""
  stop_pids "$weston_pid"
  [ -n "${XDG_RUNTIME_DIR:-}" ] && [[ $XDG_RUNTIME_DIR == "$out"/runtime* ]] && rm -rf "$XDG_RUNTIME_DIR"
  xvfb_stop
}
trap weston_cleanup EXIT

# Weston's output: 1000x700 at the top left of the X screen, its panel the top 32 rows of it.
output_w=1000
output_h=700
panel_h=32

start_weston() {
  start_xvfb 1024x768x24
  XDG_RUNTIME_DIR=$(mktemp -d "$out/runtime.XXXXXX")
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  weston --backend=x11-backend.so --use-pixman --idle-time=0 --socket=wayland-test \
    --width=$output_w --height=$output_h >"$out/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && break
    sleep 0.05
  done
  [ -S "$XDG_RUNTIME_DIR/wayland-test" ] || fail "weston did not start: $(tail -3 "$out/weston.log")"
  export WAYLAND_DISPLAY=wayland-test
  # Weston's X11 backend places its pointer where the X pointer enters its window; from then on
  # it follows the motion. The pointer enters once, from outside the output.
  xdotool mousemove $((output_w + 10)) $((output_h + 10))
  sleep 0.3
  xdotool mousemove $((output_w - 5)) $((output_h - 5))
}

start_on_wayland() {
  (unset DISPLAY; exec "$program" "$@") >"$out/program.log" 2>&1 &
  program_pid=$!
}

shot() { import -window root "$out/$1.png"; }

# The title bar libdecor draws is the topmost and leftmost dark thing on weston's desktop (the
# pointer, also dark, waits in the output's far corner); the client area starts under it. The
# window counts as found once two looks agree.
title_bar_height=24
find_form() {
  local box="" last="" bx by bw
  xdotool mousemove $((output_w - 5)) $((output_h - 5))
  for _ in $(seq 100); do
    import -window root "$out/find.png"
    box=$(convert "$out/find.png" -crop "${output_w}x$((output_h - panel_h - 40))+0+$panel_h" +repage \
      -fuzz 12% -fill white +opaque black -trim -format '%X %Y %w' info: 2>/dev/null || true)
    read -r bx by bw <<<"${box//+/}"
    if [ -n "${bw:-}" ] && [ "$bw" -gt 300 ]; then
      [ "$box" = "$last" ] && break
      last=$box
    fi
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.1
  done
  [ -n "${bw:-}" ] && [ "$bw" -gt 300 ] && [ "$box" = "$last" ] || fail "no title bar on the screen"
  fx=$bx
  fy=$((by + panel_h + title_bar_height))
}

# The colour "r,g,b" of a screen pixel in screenshot $1.
pixel() { convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

click_client() { xdotool mousemove $((fx + $1)) $((fy + $2)); sleep 0.15; xdotool click "${3:-1}"; }
