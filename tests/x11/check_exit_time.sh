#!/usr/bin/env bash
# check_exit_time.sh BUILD_DIR [RUNS]
# How long the game lives after its last window has closed: a launcher or task bar that waits
# for the process shows any delay as lag. The game starts in Xvfb under a window manager, the
# welcome window is answered with Enter, and Ctrl+Q (nothing built: no question) closes the main
# window; from the moment the window is gone the process must end within 200 ms. RUNS times
# (default 3) under openbox without a session bus, and as many with a session bus, the
# accessibility bus and its registry, where Qt's accessibility bridge and D-Bus threads are
# running, as a desktop runs them: under openbox, and under xfwm4 where it is installed.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
limit_ms=200

if [ "${1:-}" = --session ]; then
  build=$2 root=$3 runs=$4 wm_name=$5 label=$6
  game= wm= bus= registry=
  trap 'kill $game $wm $registry $bus 2> /dev/null || true; wait 2> /dev/null || true' EXIT
  if [ "$label" = accessibility ]; then
    /usr/libexec/at-spi-bus-launcher --launch-immediately > /dev/null 2>&1 &
    bus=$!
    if [ -x /usr/libexec/at-spi2-registryd ]; then
      # Once the launcher holds its name: the registry would otherwise have D-Bus start another.
      for _ in $(seq 1 50); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2> /dev/null | grep -q true &&
          break
        sleep 0.1
      done
      /usr/libexec/at-spi2-registryd > /dev/null 2>&1 &
      registry=$!
    fi
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  fi
  case $wm_name in
  openbox) openbox --sm-disable > /dev/null 2>&1 & ;;
  xfwm4) xfwm4 --compositor=off --sm-client-disable > /dev/null 2>&1 & ;;
  esac
  wm=$!
  label="$wm_name, $label"
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  # visible TITLE: the id of the visible window with exactly this title.
  visible() { xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1; }
  wait_window() {
    local id
    for _ in $(seq 1 300); do
      id=$(visible "$1")
      [ -n "$id" ] && { echo "$id"; return 0; }
      kill -0 "$game" 2> /dev/null || return 1
      sleep 0.1
    done
    return 1
  }
  cd "$root/assets" # the lot pictures are read from budovy/
  for i in $(seq 1 "$runs"); do
    QT_QPA_PLATFORM=xcb "$build/valdorin" > /dev/null 2>&1 &
    game=$!
    welcome=$(wait_window "Vítejte ve hře Valdorin LV!") || fail "no welcome window"
    xdotool windowactivate --sync "$welcome" key Return
    main=$(wait_window "Valdorin Linux version") || fail "no main window"
    sleep 1 # the start-up's remaining steps and the first ticks
    xdotool windowactivate --sync "$main" key ctrl+q
    while [ -n "$(visible "Valdorin Linux version")" ]; do :; done
    gone=$(date +%s%N)
    while kill -0 "$game" 2> /dev/null; do
      [ $((($(date +%s%N) - gone) / 1000000)) -gt 5000 ] && break
    done
    ended=$(date +%s%N)
    kill -0 "$game" 2> /dev/null && fail "$label, run $i: still running 5 s after its window closed"
    status=0
    wait "$game" || status=$?
    game=
    [ "$status" = 0 ] || fail "$label, run $i: exit status $status"
    ms=$(((ended - gone) / 1000000))
    echo "$label, run $i: the process ended $ms ms after its last window"
    [ "$ms" -le "$limit_ms" ] || fail "$label, run $i: $ms ms, more than $limit_ms ms"
  done
  exit 0
fi

build=$(cd "${1:?usage: check_exit_time.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-3}
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in xvfb-run openbox xdotool xprop dbus-run-session dbus-send; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
[ -x "$build/valdorin" ] || fail "build $build first"
screen=(-a -s "-noreset -screen 0 1366x768x24")
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS xvfb-run "${screen[@]}" \
  bash "$0" --session "$build" "$root" "$runs" openbox "no session bus"
for wm in openbox xfwm4; do
  command -v "$wm" > /dev/null || { echo "$wm is not installed: not tried"; continue; }
  xvfb-run "${screen[@]}" dbus-run-session -- \
    bash "$0" --session "$build" "$root" "$runs" "$wm" accessibility
done
echo "exit time check passed"
