# shellcheck shell=bash
# A private Xvfb for the window tests and the benchmarks, sourced by them. Xvfb picks a free
# display itself and writes its number, so that runs side by side never clash.
#   xvfb_start [WxHxD] [log]   starts one (screen 1024x768x24 by default, its messages to log or
#                              nowhere), exports DISPLAY and sets xvfb_pid; fails if it does not come up
#   xvfb_stop                  ends it and waits for it
#   stop_pids PID...           ends the given processes and waits for each (empty ones are skipped)
#   end_program PID            asks a program to end (SIGTERM), gives it 5 s, then kills it; for
#                              programs not started by this shell, which it cannot wait for

xvfb_pid=""

stop_pids() {
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

end_program() {
  [ -n "$1" ] || return 0
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  kill -KILL "$1" 2>/dev/null || true
}

xvfb_start() {
  local screen=${1:-1024x768x24} log=${2:-/dev/null} number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number" 2>"$log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    sleep 0.05
  done
  if [ ! -s "$number" ]; then
    rm -f "$number"
    xvfb_stop
    return 1
  fi
  DISPLAY=":$(tr -d '[:space:]' <"$number")"
  export DISPLAY
  rm -f "$number"
}

xvfb_stop() {
  stop_pids "$xvfb_pid"
  xvfb_pid=""
}
