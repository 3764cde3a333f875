#!/usr/bin/env bash
# check_screen_reader.sh BUILD_DIR [SHOTS_DIR]
# The game as a screen reader sees it: an accessibility bus in a D-Bus session of its own, the
# game on an X server with openbox and Qt's accessibility switched on, and a Python client on
# the same AT-SPI interface as Orca reading and pressing its controls (screen_reader_client.py).
# With SHOTS_DIR, saves the README's picture of the lot cursor there too (lot-cursor.png).
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "${1:-}" = --session ]; then
  build=$2 root=$3 python=$4
  export SHOTS=$5 GRAB=$build/tests/x11/grab_screen
  game=
  # A game that hangs cannot act on SIGTERM: it is killed outright rather than left spinning.
  end_game() {
    [ -n "$game" ] && kill "$game" 2> /dev/null || return 0
    sleep 1
    kill -9 "$game" 2> /dev/null || true
  }
  trap 'end_game; kill %1 %2 2> /dev/null || true; wait 2> /dev/null || true' EXIT
  /usr/libexec/at-spi-bus-launcher --launch-immediately > /dev/null 2>&1 &
  openbox --sm-disable > /dev/null 2>&1 &
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  cd "$root/assets" # the lot pictures are read from budovy/
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$build/valdorin" &
  game=$!
  "$python" "$root/tests/x11/screen_reader_client.py"
  # The client ended the game: it must have closed cleanly.
  for _ in $(seq 1 100); do
    kill -0 $game 2> /dev/null || break
    sleep 0.1
  done
  kill -0 $game 2> /dev/null && fail "the game did not end after Ctrl+Q"
  status=0
  wait $game || status=$?
  game=
  [ $status = 0 ] || fail "the game ended with status $status"
  echo "the game ended cleanly; screen reader check passed"
  exit 0
fi

build=$(cd "${1:?usage: check_screen_reader.sh BUILD_DIR [SHOTS_DIR]}" && pwd)
shots=
if [ -n "${2:-}" ]; then mkdir -p "$2" && shots=$(cd "$2" && pwd); fi
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in xvfb-run openbox xdotool xprop dbus-run-session; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
# Debian's own Python holds pyatspi, whatever python3 comes first on the path.
python=
for p in /usr/bin/python3 python3; do
  if "$p" -c 'import pyatspi' 2> /dev/null; then python=$p; break; fi
done
[ -n "$python" ] || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
[ -x "$build/valdorin" ] || fail "build $build first"

# A session bus of its own: nothing is started on the desktop's bus, and no D-Bus is autolaunched.
exec xvfb-run -a -s "-noreset -screen 0 1600x1200x24" \
  dbus-run-session -- bash "$0" --session "$build" "$root" "$python" "$shots"
