#!/usr/bin/env bash
# Runs a Qt test program on a fresh X server with the openbox window manager, which activates
# and stacks the windows as a player's desktop does.
# Usage: under_openbox.sh PROGRAM [test functions...]
set -euo pipefail
# -noreset: an X server that resets when its last client leaves (xprop here) refuses some
# connections meanwhile (Debian 13's does), and then openbox or the test could not start.
exec xvfb-run -a -s "-noreset -screen 0 1600x1200x24" bash -c '
  openbox --sm-disable > /dev/null 2>&1 &
  wm=$!
  # Wait until openbox manages the screen.
  managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; }
  for _ in $(seq 1 150); do
    managed && break
    sleep 0.1
  done
  managed || { echo "FAIL: openbox did not start" >&2; exit 1; }
  status=0
  QT_QPA_PLATFORM=xcb "$@" || status=$?
  kill $wm 2> /dev/null || true
  wait $wm 2> /dev/null || true
  exit $status
' _ "$@"
