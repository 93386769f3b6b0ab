#!/usr/bin/env bash
# Every way out of the real program ends it cleanly. The display lost after the window has
# painted and after clicks, with nothing open, with the month menu, the edit box's menu or the
# drop-down calendar open: the program says so and ends with status 1, with no crash and no
# sanitizer report, every time. SIGTERM, SIGINT and SIGHUP close it with status 0 in each state
# (the window, a popup open, the information box with zenity on PATH and without), and leave no
# process of a box behind; with the main thread stuck in a read (a FIFO at ~/.XCompose) the first
# signal cannot get through, and a second one 2 s later ends the program at once. A DISPLAY with
# nothing there is named in the message; bad RYX_CODEPAGE and RYX_DPI values are one warning
# line each.
#   xvfb_exit_test.sh <gdipcalendar> <demo_layout> <output folder> [times each display loss is tried]
set -euo pipefail
program=$1
layout=$2
out=$3
times=${4:-10}
source "$(dirname "$0")/xvfb_common.sh"
export LC_ALL=C.UTF-8
unset XCOMPOSEFILE XMODIFIERS
"$layout" >"$out/demo.layout" || fail "demo_layout failed"
# Fields of a layout line: rect <name...> prints "X Y W H".
rect() { awk -v k="$*" 'index($0, k " ") == 1 { n = split(k, a, " "); print $(n+1), $(n+2), $(n+3), $(n+4); exit }' "$out/demo.layout"; }
read -r px _ pw _ < <(rect cal2 prev)
read -r nx ny _ nh < <(rect cal2 next)
read -r ex ey ew eh < <(rect edit)
read -r bx by bw bh < <(rect button)
# A point of the drop-down calendar (a day cell's probe), which shows over the form itself.
read -r dx dy < <(awk '$1 == "cal3" && $2 == "cell" && $3 == 17 { print $15, $16; exit }' "$out/demo.layout")
# The left half of Calendar2's caption (between its arrows) opens the month menu.
month_x=$(((px + pw + (px + pw + nx) / 2) / 2)) month_y=$((ny + nh / 2))

visible_windows() { xdotool search --onlyvisible --maxdepth 1 --name "" 2>/dev/null | wc -l; }

# Starts the program with its window painted; sets wx, wy (the client origin) and base (visible
# top-level windows).
start_window() {
  "$@" "$program" >"$out/program.log" 2>&1 &
  program_pid=$!
  local window
  window=$(wait_for_window "GDIPCalendar v.0 test") || fail "no window"
  read -r wx wy < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x, y}')
  screenshot_showing "$out/window.png" $((wx + 5)) $((wy + 5)) "240,240,240" || fail "the window did not paint"
  base=$(visible_windows)
}
click_at() { xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click "${3:-1}"; }

# Clicks as a user does (a month forward, a day), then opens the popup: none, month, edit, drop.
work_and_open() {
  click_at $((nx + 4)) $((ny + 4))
  click_at $((px + 40)) 100
  case $1 in
    none | painted) return 0 ;;
    month) click_at "$month_x" "$month_y" ;;
    edit) click_at $((ex + ew / 2)) $((ey + eh / 2)) 3 ;;
    drop)
      import -window root "$out/before.png"
      local before
      before=$(pixel_rgb "$out/before.png" $((wx + dx)) $((wy + dy)))
      click_at $((bx + bw / 2)) $((by + bh / 2))
      for _ in $(seq 50); do
        import -window root "$out/after.png"
        [ "$(pixel_rgb "$out/after.png" $((wx + dx)) $((wy + dy)))" != "$before" ] && return 0
        sleep 0.1
      done
      fail "the drop-down calendar did not come down"
      ;;
  esac
  for _ in $(seq 50); do
    [ "$(visible_windows)" -gt "$base" ] && return 0
    sleep 0.05
  done
  fail "the $1 popup did not open"
}

no_report() {
  ! grep -qE "Sanitizer|runtime error|malloc\(\)|double free|Segmentation|Aborted|core dumped" "$out/program.log" ||
    fail "$1: $(cat "$out/program.log")"
}

# ---- The display goes away.
for state in painted none month edit drop; do
  for run in $(seq "$times"); do
    start_xvfb 1280x900x24
    start_window
    [ "$state" = painted ] || work_and_open "$state"
    xvfb_stop
    wait_for_exit "display lost ($state, run $run): the program is still running"
    [ "$status" -eq 1 ] || fail "display lost ($state, run $run): status $status; $(cat "$out/program.log")"
    grep -q "connection to the display was lost" "$out/program.log" || fail "display lost ($state, run $run): no word of it"
    no_report "display lost ($state, run $run)"
  done
done

start_xvfb 1280x900x24

# ---- Signals close the window, also with a popup open.
for state in none month edit drop; do
  for sig in TERM INT HUP; do
    start_window
    work_and_open "$state"
    kill -s "$sig" "$program_pid"
    wait_for_exit "SIG$sig with $state open did not end the program"
    [ "$status" -eq 0 ] || fail "SIG$sig with $state open ended the program with $status"
    no_report "SIG$sig with $state open"
  done
done

# ---- Signals end the information box, with zenity on PATH and without; none of the box's
# processes (SDL's forked copy, zenity, what zenity starts) outlives the program.
box_processes() { grep -l "RYX_BOX_MARK=$1" /proc/[0-9]*/environ 2>/dev/null | wc -l; }
paths=("/nonexistent")
if command -v zenity >/dev/null; then paths+=("$PATH"); else echo "note: zenity is not installed; the box with zenity is not tried"; fi
for path in "${paths[@]}"; do
  for sig in TERM INT HUP; do
    mark="$$-$sig-${#path}"
    RYX_BOX_MARK=$mark PATH=$path "$program" /ih >"$out/program.log" 2>&1 &
    program_pid=$!
    wait_for_window "Ryx Info" >/dev/null || fail "no box (PATH=$path, SIG$sig)"
    kill -s "$sig" "$program_pid"
    wait_for_exit "SIG$sig did not end the information box (PATH=$path)"
    [ "$status" -eq 0 ] || fail "SIG$sig in the information box (PATH=$path) ended it with $status"
    no_report "SIG$sig in the information box"
    for _ in $(seq 40); do
      [ "$(box_processes "$mark")" -eq 0 ] && ! xwininfo -root -children | grep -q '"Ryx Info"' && break
      sleep 0.05
    done
    [ "$(box_processes "$mark")" -eq 0 ] || fail "a process of the box outlived SIG$sig (PATH=$path)"
    ! xwininfo -root -children | grep -q '"Ryx Info"' || fail "the box stayed on screen after SIG$sig (PATH=$path)"
  done
done

# ---- A main thread stuck in a read: the second signal, 2 s after the first, ends it at once.
home=$(mktemp -d)
mkfifo "$home/.XCompose"
for sig in TERM INT HUP; do
  HOME=$home "$program" >"$out/program.log" 2>&1 &
  program_pid=$!
  for _ in $(seq 100); do
    [ "$(cat "/proc/$program_pid/wchan" 2>/dev/null)" = wait_for_partner ] && break
    sleep 0.05
  done
  [ "$(cat "/proc/$program_pid/wchan" 2>/dev/null)" = wait_for_partner ] || fail "the program did not get stuck on the FIFO"
  kill -s "$sig" "$program_pid"
  sleep 2.2
  kill -0 "$program_pid" 2>/dev/null || fail "a stuck program ended on the first SIG$sig"
  second=$(date +%s%N)
  kill -s "$sig" "$program_pid"
  wait_for_exit "a second SIG$sig did not end the stuck program"
  took=$((($(date +%s%N) - second) / 1000000))
  [ "$took" -le 3000 ] || fail "the second SIG$sig took $took ms to end the stuck program"
done
rm -rf "$home"

# ---- The display named, and the settings checked.
status=0
env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=:209 "$program" 2>"$out/stderr" || status=$?
[ "$status" -eq 1 ] || fail "DISPLAY=:209 with nothing there ended with $status"
grep -q "^gdipcalendar: cannot open a display: none answers at DISPLAY=:209 " "$out/stderr" ||
  fail "DISPLAY=:209 with nothing there said: $(cat "$out/stderr")"
start_window env RYX_CODEPAGE=UTF-16 RYX_DPI=1000
kill -s TERM "$program_pid"
wait_for_exit "SIGTERM did not end the program with bad settings"
[ "$status" -eq 0 ] || fail "with bad settings SIGTERM ended the program with $status"
grep -qx "gdipcalendar: RYX_CODEPAGE=UTF-16 is not ASCII-compatible; using windows-1251" "$out/program.log" ||
  fail "no warning for RYX_CODEPAGE=UTF-16: $(cat "$out/program.log")"
grep -qx "gdipcalendar: RYX_DPI=1000 is outside 48 to 480; using 96" "$out/program.log" ||
  fail "no warning for RYX_DPI=1000: $(cat "$out/program.log")"
[ "$(grep -c "^gdipcalendar:" "$out/program.log")" -eq 2 ] || fail "with bad settings the program said: $(cat "$out/program.log")"
echo "ok"
