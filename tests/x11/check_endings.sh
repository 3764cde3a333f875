#!/usr/bin/env bash
# check_endings.sh BUILD_DIR [STARTS]
# How the game starts and ends outside the player's hands, with core dumps allowed so that one
# would show:
# - with no display at all: a Czech message, exit status 1, no core;
# - STARTS starts (default 10) without a session bus address in Xvfb under openbox: each shows
#   its welcome window (none hangs) and ends with exit status 0 on SIGTERM;
# - a game in progress, with a dialog open, ends with status 0 on each of SIGTERM, SIGHUP and
#   SIGINT, without a core and without writing a file;
# - more SIGTERMs or SIGINTs during the ending that the first began still end with status 0.
set -euo pipefail
fail() {
  echo "FAIL: $*" >&2
  # What the game said, and whether it still runs: a crash and a hang look alike from outside.
  if [ -n "${game:-}" ]; then
    kill -0 "$game" 2> /dev/null && echo "the game (pid $game) is still running" >&2 ||
      echo "the game (pid $game) is gone" >&2
  fi
  [ -n "${work:-}" ] && [ -f "$work/log" ] && sed 's/^/  game: /' "$work/log" >&2
  exit 1
}
welcome_title="Vítejte ve hře Valdorin LV!"

if [ "${1:-}" = --session ]; then
  shift
  build=$1 root=$2 starts=$3 work=$4
  openbox --sm-disable > /dev/null 2>&1 &
  wm=$!
  game=
  # A game that hangs cannot act on SIGTERM: it is killed outright rather than left spinning.
  end_game() {
    [ -n "$game" ] && kill "$game" 2> /dev/null || return 0
    sleep 1
    kill -9 "$game" 2> /dev/null || true
  }
  trap 'end_game; kill $wm 2> /dev/null || true; wait 2> /dev/null || true' EXIT
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  # wait_window TITLE SECONDS: the id of the visible window with exactly this title.
  wait_window() {
    local id
    for _ in $(seq 1 $(($2 * 10))); do
      id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1 || true)
      [ -n "$id" ] && { echo "$id"; return 0; }
      kill -0 "$game" 2> /dev/null || return 1
      sleep 0.1
    done
    return 1
  }
  # ended SIGNAL: the game ends within 20 s with status 0 and leaves no core.
  ended() {
    local status=0
    for _ in $(seq 1 200); do
      kill -0 "$game" 2> /dev/null || break
      sleep 0.1
    done
    kill -0 "$game" 2> /dev/null && { kill -9 "$game"; fail "still running 20 s after SIG$1"; }
    wait "$game" || status=$?
    game=
    [ "$status" = 0 ] || { cat "$work/log" >&2; fail "exit status $status after SIG$1"; }
    ls "$work"/core* > /dev/null 2>&1 && fail "a core dump after SIG$1"
    return 0
  }
  start() {
    (cd "$work" && exec env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS \
      -u AT_SPI_BUS_ADDRESS "$build/valdorin" > "$work/log" 2>&1) &
    game=$!
  }

  # Where the platform cannot start on a working display, the start-up names the real reason:
  # a platform that Qt does not have; the Wayland display, not the X one, where Wayland has no
  # runtime folder.
  status=0
  (cd "$work" && QT_QPA_PLATFORM=nosuch "$build/valdorin" > /dev/null 2> "$work/err") || status=$?
  { [ "$status" = 1 ] && grep -q "„nosuch“" "$work/err" && grep -q offscreen "$work/err" &&
    ! grep -q displej "$work/err"; } ||
    { cat "$work/err" >&2; fail "QT_QPA_PLATFORM=nosuch: status $status, not the unknown platform"; }
  echo "unknown platform: $(grep Valdorin "$work/err")"
  status=0
  (cd "$work" && env -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland \
    "$build/valdorin" > /dev/null 2> "$work/err") || status=$?
  { [ "$status" = 1 ] && grep -q "displej Wayland" "$work/err" &&
    grep -q "XDG_RUNTIME_DIR" "$work/err" && ! grep -qF "„$DISPLAY“" "$work/err"; } ||
    { cat "$work/err" >&2; fail "Wayland without XDG_RUNTIME_DIR: status $status, not its reason"; }
  echo "Wayland without its runtime folder: $(grep Valdorin "$work/err")"

  # An X server that publishes an accessibility bus that would have to be started
  # ("autolaunch:"): the game takes nothing of it and runs no other program (libdbus would fork
  # and run dbus-launch from a thread of Qt's).
  if command -v strace > /dev/null; then
    xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "autolaunch:"
    # LeakSanitizer cannot run under ptrace: a sanitizer build leaves its leak check out here.
    (cd "$work" && exec env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      strace -f -qq -e trace=execve -e signal=none \
      -o "$work/trace" "$build/valdorin" > "$work/log" 2>&1) &
    game=$! # strace, which ends as the game does
    wait_window "$welcome_title" 30 > /dev/null || fail "AT_SPI_BUS autolaunch: no welcome window"
    sleep 1 # the accessibility bridge connects once the window is there
    # The game's own pid leads the trace's first line, the game's start.
    kill -TERM "$(awk 'NR == 1 { print $1 }' "$work/trace")"
    ended "TERM (AT_SPI_BUS autolaunch:)"
    xprop -root -remove AT_SPI_BUS
    others=$(grep execve "$work/trace" | tail -n +2 || true)
    [ -z "$others" ] || fail "with AT_SPI_BUS=autolaunch: the game ran: $others"
    echo "AT_SPI_BUS autolaunch: nothing started, status 0"
  else
    echo "SKIP: strace is not installed: the published bus 'autolaunch:' is not checked"
  fi

  for i in $(seq 1 "$starts"); do
    start
    wait_window "$welcome_title" 30 > /dev/null || {
      cat "$work/log" >&2
      fail "start $i of $starts: no welcome window within 30 s"
    }
    kill -TERM "$game"
    ended TERM
  done
  echo "$starts starts without a session bus: every one showed its window"

  for signal in TERM HUP INT; do
    start
    welcome=$(wait_window "$welcome_title" 30) || fail "no welcome window"
    xdotool windowactivate --sync "$welcome" key Return
    main=$(wait_window "Valdorin Linux version" 30) || fail "no main window"
    # Ctrl+Shift+C opens a message box, which stays open while the signal comes.
    for _ in 1 2 3 4 5; do
      xdotool windowactivate --sync "$main" key ctrl+shift+c 2> /dev/null || true
      wait_window "Informace" 2 > /dev/null && break
    done
    wait_window "Informace" 10 > /dev/null || fail "no message box opened"
    kill -"$signal" "$game"
    ended "$signal"
    [ -z "$(find "$work" -name '*.kdr' -o -name '.valdorin-*')" ] || fail "a file was written"
    echo "SIG$signal with a dialog open: status 0, no core, nothing written"
  done

  # The same signal again and again while the game ends (a second Ctrl+C, a repeated SIGTERM):
  # one every few milliseconds after the first, until the game has ended.
  for signal in TERM INT; do
    for run in 1 2 3 4; do
      start
      welcome=$(wait_window "$welcome_title" 30) || fail "no welcome window"
      xdotool windowactivate --sync "$welcome" key Return
      wait_window "Valdorin Linux version" 30 > /dev/null || fail "no main window"
      kill -"$signal" "$game"
      for _ in $(seq 1 2000); do
        # An ended game stays a zombie until waited for, and kill still reaches it.
        state=$(cut -d' ' -f3 "/proc/$game/stat" 2> /dev/null || true)
        [ -n "$state" ] && [ "$state" != Z ] || break
        kill -"$signal" "$game" 2> /dev/null || break
        sleep 0.002
      done
      ended "$signal and a burst of them (run $run)"
    done
    echo "SIG$signal and a burst of them while ending: status 0, four runs"
  done
  exit 0
fi

build=$(cd "${1:?usage: check_endings.sh BUILD_DIR [STARTS]}" && pwd)
starts=${2:-10}
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in xvfb-run Xvfb openbox xdotool xprop; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$build/valdorin" ] || fail "build $build first"
ulimit -c unlimited 2> /dev/null || true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game reads its lot pictures from budovy/ in its working folder.
ln -s "$root/assets/budovy" "$work/budovy"

status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$build/valdorin" \
  > "$work/out" 2> "$work/err") || status=$?
[ "$status" = 1 ] || fail "without a display: exit status $status, expected 1"
grep -q "grafické prostředí" "$work/err" || { cat "$work/err" >&2; fail "no Czech message"; }
ls "$work"/core* > /dev/null 2>&1 && fail "a core dump without a display"
echo "no display: status 1, $(head -1 "$work/err")"

xvfb-run -a -s "-noreset -screen 0 1366x768x24" bash "$0" --session "$build" "$root" "$starts" "$work"
echo "endings check passed"
