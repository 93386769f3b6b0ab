# shellcheck shell=bash
# Shared by the Xvfb tests (sourced): a private Xvfb on a free display, clean-up, failure report.
#   needs: $out (output folder); sets DISPLAY; start_program records a pid to end at exit.

for tool in Xvfb xdotool xwininfo import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/xvfb.sh"

mkdir -p "${out:?the test sets out to its output folder before sourcing this}"
program_pid=""
cleanup() {
  stop_pids "$program_pid"
  xvfb_stop
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- program output:"
  cat "$out/program.log" 2>/dev/null || true
  describe_program
  exit 1
}

# A program still running when a test fails is shown as it stands: its processes (a message box
# runs in a child) and, where gdb is there, where each of their threads is.
describe_program() {
  [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null || return 0
  local pids pid
  mapfile -t pids < <(echo "$program_pid"; pgrep -P "$program_pid")
  echo "--- still running:"
  ps -o pid,ppid,stat,wchan:24,args -p "$(IFS=,; echo "${pids[*]}")" 2>/dev/null || true
  command -v gdb >/dev/null || return 0
  for pid in "${pids[@]}"; do
    echo "--- threads of $pid:"
    timeout 15 gdb -p "$pid" -batch -ex "thread apply all bt 20" 2>/dev/null | grep -E "^(Thread|#)" || true
  done
}

start_xvfb() {
  xvfb_start "${1:-1024x768x24}" "$out/xvfb.log" || fail "Xvfb did not start"
}

# Waits until the program's output has a line matching $1 (at most 10 s).
wait_for_line() {
  for _ in $(seq 200); do
    grep -q -- "$1" "$out/program.log" 2>/dev/null && return 0
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
  done
  return 1
}

# The id of the top-level X window with exactly this title, waiting for it (at most 20 s: a
# sanitizer build on a busy machine can take that long to show a message box).
wait_for_window() {
  local id=""
  for _ in $(seq 400); do
    id=$(xwininfo -root -children 2>/dev/null | awk -v t="\"$1\":" 'index($0, t) { print $1; exit }')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# Waits for the program to end (at most 10 s) and sets $status to its exit status; fails with
# the message $1 if it does not end.
# shellcheck disable=SC2034 # $status is for the test that sourced this
wait_for_exit() {
  for _ in $(seq 200); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$program_pid" 2>/dev/null && fail "$1"
  status=0
  wait "$program_pid" || status=$?
  program_pid=""
}

# Takes screenshots into $1 until the pixel at ($2, $3) is "$4" (r,g,b), at most 5 s; the last
# screenshot stays in $1 either way. Presenting is asynchronous to the program's own output.
pixel_rgb() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}
screenshot_showing() {
  for _ in $(seq 50); do
    import -window root "$1"
    [ "$(pixel_rgb "$1" "$2" "$3")" = "$4" ] && return 0
    sleep 0.1
  done
  return 1
}
