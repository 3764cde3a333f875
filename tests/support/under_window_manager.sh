#!/usr/bin/env bash
# Runs a Qt test program on a fresh X server under a window manager, once the window manager
# manages the screen, and stops the window manager afterwards.
# Usage: under_window_manager.sh [--session-bus] NAME 'COMMAND' PROGRAM [test functions...]
#   --session-bus  in a D-Bus session of its own (a window manager that keeps its settings there)
# -noreset: an X server that resets when its last client leaves (xprop here) refuses some
# connections meanwhile (Debian 13's does), and then the window manager or the test could not
# start.
set -euo pipefail
bus=()
if [ "${1:-}" = --session-bus ]; then
  bus=(dbus-run-session --)
  shift
fi
name=${1:?usage: under_window_manager.sh [--session-bus] NAME COMMAND PROGRAM...}
command=${2:?usage: under_window_manager.sh [--session-bus] NAME COMMAND PROGRAM...}
shift 2
exec xvfb-run -a -s "-noreset -screen 0 1600x1200x24" "${bus[@]}" bash -c '
  name=$1 command=$2
  shift 2
  $command > /dev/null 2>&1 &
  wm=$!
  managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; }
  for _ in $(seq 1 150); do
    managed && break
    sleep 0.1
  done
  managed || { echo "FAIL: $name did not start" >&2; exit 1; }
  status=0
  QT_QPA_PLATFORM=xcb "$@" || status=$?
  kill $wm 2> /dev/null || true
  wait $wm 2> /dev/null || true
  exit $status
' _ "$name" "$command" "$@"
