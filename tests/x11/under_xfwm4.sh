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
# No compositing: a virtual X server has no use for it, and xfwm4 would only wait on it.
exec bash "$(dirname "$0")/../support/under_window_manager.sh" --session-bus xfwm4 \
  "xfwm4 --compositor=off --sm-client-disable" "$@"
