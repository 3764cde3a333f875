#!/usr/bin/env bash
# Runs a Qt test program on a fresh X server with Xfce's window manager xfwm4 (in a D-Bus
# session of its own, where it keeps its settings), which places, stacks and restores windows
# as an Xfce desktop does.
# Usage: under_xfwm4.sh PROGRAM [test functions...]
# Ends with 77 when xfwm4, Xvfb or dbus-run-session is missing (tools/deps.sh test installs them).
set -euo pipefail
for tool in xfwm4 xvfb-run xprop xdotool dbus-run-session; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# -noreset: see under_openbox.sh.
exec xvfb-run -a -s "-noreset -screen 0 1600x1200x24" dbus-run-session -- bash -c '
  # No compositing: a virtual X server has no use for it, and xfwm4 would only wait on it.
  xfwm4 --compositor=off --sm-client-disable > /dev/null 2>&1 &
  wm=$!
  # Wait until xfwm4 manages the screen.
  managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; }
  for _ in $(seq 1 150); do
    managed && break
    sleep 0.1
  done
  managed || { echo "FAIL: xfwm4 did not start" >&2; exit 1; }
  status=0
  QT_QPA_PLATFORM=xcb "$@" || status=$?
  kill $wm 2> /dev/null || true
  wait $wm 2> /dev/null || true
  exit $status
' _ "$@"
