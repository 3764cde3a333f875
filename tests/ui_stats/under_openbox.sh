#!/usr/bin/env bash
# Runs a Qt test program on a fresh X server with the openbox window manager, which activates
# and stacks the windows as a player's desktop does.
# Usage: under_openbox.sh PROGRAM [test functions...]
set -euo pipefail
exec bash "$(dirname "$0")/../support/under_window_manager.sh" openbox "openbox --sm-disable" "$@"
