#!/usr/bin/env bash
# Starts the game 200 times (or STARTS times) without a session bus address in Xvfb under
# openbox: every start must show its welcome window; then the endings by signal and without a
# display. Usage: tools/stress-startup.sh [build-dir] [STARTS]
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash tests/x11/check_endings.sh "${1:-build}" "${2:-200}"
