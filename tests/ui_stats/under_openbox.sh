#!/usr/bin/env bash
# Runs a Qt test program on a fresh X server with the openbox window manager, which activates
# and stacks the windows as a player's desktop does.
# Usage: under_openbox.sh PROGRAM [test functions...]
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
  openbox --sm-disable > /dev/null 2>&1 &
  wm=$!
  # Wait until openbox manages the screen.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
    sleep 0.1
  done
  status=0
  QT_QPA_PLATFORM=xcb "$@" || status=$?
  kill $wm 2> /dev/null || true
  wait $wm 2> /dev/null || true
  exit $status
' _ "$@"
