#!/usr/bin/env bash
# check_screen_fit.sh BUILD_DIR [SHOTS_DIR]
# Starts the game in Xvfb at 1024 × 600 and at 1366 × 768 with openbox as the window manager
# (and again under xfwm4 where it is installed), requires the welcome window inside the screen,
# presses Enter there and requires the main window's frame (and, after F, the statistics
# window's) inside the screen too, the suburb in the middle of the main window's width (the free
# bands beside it differ by at most 2 pixels), and the save dialog (Ctrl+S) inside the screen
# and larger than Qt's own size. Then the same at
# device scale 2 on a screen big enough for the designed size. Then at 2560 × 1440: the main
# window opens with exactly its designed client area of 1300 × 960 inside openbox's frame, and
# maximised (a double click on its title bar) its design fills it, the suburb in the middle.
# With SHOTS_DIR, builds a few houses first and saves screenshots there: screen-WxH.png,
# statistics-WxH.png and save-dialog-WxH.png of both small screens, main-window-scale2.png (the
# top-left part of the window), and from the large screen welcome.png, main-window.png,
# lot-menu.png, statistics.png and main-window-maximised-2560x1440.png.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "${1:-}" = --session ]; then
  shift
  mode=$1 build=$2 shots=$3 root=$4 wm_name=${5:-openbox}
  scale=${mode%big} # "1big": scale 1 on the large screen
  log=$(mktemp)
  case $wm_name in
  openbox) openbox > /dev/null 2>&1 & ;;
  xfwm4) xfwm4 --compositor=off --sm-client-disable > /dev/null 2>&1 & ;;
  esac
  wm=$!
  game=
  home=
  trap 'kill $game $wm 2> /dev/null || true; wait 2> /dev/null || true; rm -f "$log"
    [ -z "$home" ] || rm -rf "$home"' EXIT
  for _ in $(seq 1 150); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' ||
    fail "$wm_name did not start"
  read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')

  # wait_window TITLE: the id of the visible window with exactly this title.
  wait_window() {
    for _ in $(seq 1 100); do
      id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1 || true)
      [ -n "$id" ] && { echo "$id"; return 0; }
      sleep 0.1
    done
    cat "$log" >&2
    fail "no window \"$1\" appeared"
  }
  # frame ID: x y width height of the window with its frame, on the screen. A window that
  # openbox has not framed yet has no _NET_FRAME_EXTENTS (on a busy machine that can take a
  # while): wait for them.
  frame() {
    local x y w h l r t b extents=
    for _ in $(seq 1 150); do
      extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2> /dev/null || true)
      [[ $extents =~ =\ *[0-9]+,\ *[0-9]+,\ *[0-9]+,\ *[0-9]+$ ]] && break
      extents=
      sleep 0.1
    done
    [ -n "$extents" ] || fail "window $1 was not framed by the window manager"
    read -r l r t b <<< "$(sed 's/.*= //; s/,/ /g' <<< "$extents")"
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4}
      /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
  }
  # inside ID WHAT: the window's frame lies inside the screen (which has no panel here).
  inside() {
    local x y w h
    read -r x y w h < <(frame "$1")
    echo "$2 at scale $scale: frame $x,$y ${w}x$h on a ${screen_w}x$screen_h screen"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] &&
      [ $((y + h)) -le "$screen_h" ] || fail "$2 sticks out of the screen"
  }
  # centred WHAT: the suburb lies in the middle of the main window's width: on a row through the
  # lots, the free bands of the window's colour left and right differ by at most 2 pixels.
  centred() {
    local cx cy cw ch left right
    read -r cx cy cw ch < <(client "$main")
    read -r left right < <(env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb \
      "$build/tests/x11/grab_screen" --bands "$cx" $((cy + ch / 2)) "$cw")
    echo "$1: free bands of $left and $right pixels beside the suburb, client ${cw}x$ch"
    [ $((left - right)) -le 2 ] && [ $((right - left)) -le 2 ] ||
      fail "the suburb is not in the middle of the window ($1)"
  }
  # settle ID: waits until the window's frame stays put for a moment.
  settle() {
    local last= now
    for _ in $(seq 1 30); do
      sleep 0.2
      now=$(frame "$1")
      [ "$now" = "$last" ] && return 0
      last=$now
    done
  }

  cd "$root/assets" # the lot pictures are read from budovy/
  # A home of its own, where the file dialogs open on a saved game of 26,9 KiB (and Qt keeps
  # its file dialog's settings).
  home=$(mktemp -d)
  head -c 27546 /dev/zero > "$home/Uložená hra Valdorin.kdr"
  env -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_SCALE_FACTOR="$scale" \
    "$build/valdorin" > "$log" 2>&1 &
  game=$!
  welcome=$(wait_window "Vítejte ve hře Valdorin LV!")
  settle "$welcome"
  inside "$welcome" "welcome window"
  # The main window comes after the welcome window's first frame: the welcome window keeps the
  # keyboard and stays in front of it.
  first_main=$(wait_window "Valdorin Linux version")
  sleep 0.5
  [ "$(xdotool getactivewindow)" = "$welcome" ] ||
    fail "the welcome window lost the keyboard to the main window"
  # _NET_CLIENT_LIST_STACKING lists the windows from the bottom up.
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' |
    while read -r id; do printf '%d\n' "$id"; done)
  echo "$stacking" | awk -v m="$first_main" -v w="$welcome" \
    '$1 == m {pm = NR} $1 == w {pw = NR} END {exit !(pm && pw > pm)}' ||
    fail "the welcome window is not in front of the main window: stacking" $stacking
  # Of fixed size, it has only a close button: openbox keeps a maximise button that does nothing
  # as long as a window may be minimised, so it must offer neither.
  actions=$(xprop -id "$welcome" _NET_WM_ALLOWED_ACTIONS)
  case $actions in
  *_NET_WM_ACTION_MAXIMIZE* | *_NET_WM_ACTION_MINIMIZE*)
    fail "the welcome window's title bar offers more than closing: $actions" ;;
  *_NET_WM_ACTION_CLOSE*) ;;
  *) fail "the welcome window cannot be closed from its title bar: $actions" ;;
  esac
  # client ID: x y width height of the window's client area, on the screen.
  client() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
      /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
  }
  # popup_menus: the ids of the menus shown now, the latest first (shown children of the root
  # that the window manager does not frame, other than its own tiny helper windows).
  popup_menus() {
    local id
    for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}' | tac); do
      xwininfo -id "$id" | awk '/Map State: IsViewable/ {v=1} /Override Redirect State: yes/ {o=1}
        /Width:/ {w=$2} END {exit !(v && o && w > 20)}' && printf '%d\n' "$id"
    done
    return 0
  }
  # shoot_client ID FILE: the window's client area as a picture in SHOTS_DIR.
  shoot_client() {
    local x y w h
    read -r x y w h < <(client "$1")
    env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$build/tests/x11/grab_screen" "$shots/$2" \
      "$x" "$y" "$w" "$h"
  }
  if [ "$mode" = 1big ] && [ -n "$shots" ]; then
    shoot_client "$welcome" welcome.png
  fi
  xdotool windowactivate --sync "$welcome" key Return
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Vítejte ve hře Valdorin LV!\$" > /dev/null 2>&1 || break
    sleep 0.1
  done
  main=$(wait_window "Valdorin Linux version")
  for _ in $(seq 1 50); do
    [ "$(xwininfo -id "$main" | awk '/Width:/ {print $2}')" -gt 80 ] && break
    sleep 0.1
  done
  settle "$main"
  inside "$main" "main window"
  # The window fills a small screen: the suburb lies in the middle of it.
  if [ "$mode" = 1 ]; then centred "main window"; fi
  if [ "$mode" = 1big ]; then
    read -r _ _ cw ch < <(client "$main")
    echo "main window on the large screen: client ${cw}x$ch"
    [ "$cw" = 1300 ] && [ "$ch" = 960 ] || fail "the main window opened at ${cw}x$ch, not 1300x960"
  fi

  if [ -n "$shots" ]; then
    # A few houses and blocks of flats, so that the pictures show a suburb: Ctrl and Shift with
    # a press on a lot build them.
    read -r cx cy cw ch < <(xwininfo -id "$main" | awk '/Absolute upper-left X:/ {x=$4}
      /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    # Screen pixels per designed pixel: the design fills the client area, its shape kept, in
    # the middle of its width (the bars' growth for their texts moves it by a few pixels).
    s=$(awk -v w="$cw" -v h="$ch" 'BEGIN {s = w / 1300; if (h / 960 < s) s = h / 960; print s}')
    cx=$(awk -v w="$cw" -v s="$s" -v x="$cx" 'BEGIN {printf "%d", x + (w - 1300 * s) / 2}')
    for lot in "1 2 ctrl" "2 2 ctrl" "3 2 ctrl" "1 3 ctrl" "5 3 shift" "6 3 shift" "7 5 shift" \
               "9 6 ctrl" "10 6 ctrl" "11 6 ctrl" "4 7 shift" "12 8 ctrl"; do
      set -- $lot
      px=$(awk -v c="$1" -v s="$s" -v x="$cx" 'BEGIN {printf "%d", x + (c + 0.5) * 100 * s}')
      py=$(awk -v r="$2" -v s="$s" -v y="$cy" 'BEGIN {printf "%d", y + (r + 0.5) * 100 * s}')
      xdotool mousemove "$px" "$py" keydown "$3" click 1 keyup "$3"
    done
    xdotool mousemove 0 0
    sleep 1.5 # the next tick shows the new figures
    if [ "$mode" = 1big ]; then
      shoot_client "$main" main-window.png
      # The lot menu on a lot in the middle, its industry submenu, and the hint of its last item.
      xdotool mousemove $((cx + 300)) $((cy + 250)) click 3
      sleep 0.5
      menu=$(popup_menus | head -1)
      if [ -n "$menu" ]; then
        read -r mx my mw mh < <(client "$menu")
        # The seventh of the eight items; items are alike in height.
        xdotool mousemove $((mx + 40)) $((my + mh * 13 / 16))
        sleep 0.8
        sub=$(popup_menus | grep -v "^$menu\$" | head -1 || true)
        if [ -n "$sub" ]; then
          read -r sx sy _ sh < <(client "$sub")
          xdotool mousemove $((sx + 40)) $((sy + sh * 5 / 6))
          sleep 1.5 # the hint comes after a short rest
        fi
        env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$build/tests/x11/grab_screen" \
          "$shots/lot-menu.png" $((cx + 140)) $((cy + 100)) 1040 500
        xdotool key Escape key Escape key Escape
        sleep 0.3
      fi
    elif [ "$scale" = 1 ]; then
      env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$build/tests/x11/grab_screen" \
        "$shots/screen-${screen_w}x$screen_h.png"
    else
      # The top-left part of the window: the whole of it would make a very large picture.
      read -r x y w h < <(frame "$main")
      env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$build/tests/x11/grab_screen" \
        "$shots/main-window-scale2.png" "$x" "$y" $((w / 2)) $((h * 3 / 8))
    fi
  fi

  if [ "$scale" = 1 ]; then
    # Under xfwm4 a box answered over the statistics, which then ask for the keyboard, can leave
    # the window manager's keyboard with the main window and Qt's with the statistics: the
    # first days pass first there, so that the showing opens no report box of its own.
    if [ "$wm_name" = xfwm4 ]; then sleep 2; fi
    # A key pressed at once after the activation can come before the window takes the keyboard;
    # F again while the window is up does nothing.
    xdotool windowactivate --sync "$main"
    for _ in 1 2 3 4 5; do
      sleep 0.3
      xdotool key f
      sleep 0.3
      xdotool search --onlyvisible --name '^Valdorin - Statistiky$' > /dev/null 2>&1 && break
    done
    stats=$(wait_window "Valdorin - Statistiky")
    settle "$stats"
    inside "$stats" "statistics window"
    if [ -n "$shots" ] && [ "$mode" = 1big ]; then
      # With the graph of the money.
      read -r sx sy _ _ < <(client "$stats")
      xdotool mousemove $((sx + 68)) $((sy + 416)) click 1 mousemove 0 0
      sleep 0.5
      shoot_client "$stats" statistics.png
    elif [ -n "$shots" ]; then
      env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$build/tests/x11/grab_screen" \
        "$shots/statistics-${screen_w}x$screen_h.png"
    fi
  fi
  if [ "$mode" = 1 ]; then
    # The save dialog opens larger than Qt's own 607 × 412, for its columns, inside the screen.
    xdotool key Escape
    xdotool windowactivate --sync "$main"
    for _ in 1 2 3 4 5; do
      sleep 0.3
      xdotool key ctrl+s
      sleep 0.3
      xdotool search --onlyvisible --name '^Valdorin - Uložení hry$' > /dev/null 2>&1 && break
    done
    save=$(wait_window "Valdorin - Uložení hry")
    settle "$save"
    inside "$save" "save dialog"
    read -r _ _ dw dh < <(client "$save")
    echo "save dialog: client ${dw}x$dh"
    [ "$dw" -gt 700 ] && [ "$dh" -gt 450 ] || fail "the save dialog opened at ${dw}x$dh"
    if [ -n "$shots" ]; then
      sleep 0.5
      shoot_client "$save" "save-dialog-${screen_w}x$screen_h.png"
    fi
    xdotool key Escape
  fi
  if [ "$mode" = 1big ]; then
    # Maximised by a double click on the title bar, the design fills the window: the grass
    # strip lies at the bottom, above the status bar, and reaches the window's right edge or the
    # lots are as high as the window allows.
    xdotool key Escape
    read -r x y _ _ < <(frame "$main")
    read -r cx cy cw ch < <(client "$main")
    xdotool mousemove $((cx + 600)) $((y + (cy - y) / 2)) click --repeat 2 --delay 80 1
    for _ in $(seq 1 30); do
      read -r _ _ w _ < <(client "$main")
      [ "$w" -gt 2000 ] && break
      sleep 0.2
    done
    settle "$main"
    read -r cx cy cw ch < <(client "$main")
    echo "maximised main window: client ${cw}x$ch"
    [ "$cw" -gt 2000 ] || fail "the main window did not maximise"
    xdotool mousemove 0 0
    sleep 1.5
    centred "maximised main window"
    if [ -n "$shots" ]; then
      env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$build/tests/x11/grab_screen" \
        "$shots/main-window-maximised-2560x1440.png"
    fi
  fi
  # A picture that could not be read would have shown an error box.
  if xdotool search --onlyvisible --name '^Chyba$' > /dev/null 2>&1; then
    cat "$log"
    fail "an error box came up"
  fi
  exit 0
fi

build=$(cd "${1:?usage: check_screen_fit.sh BUILD_DIR [SHOTS_DIR]}" && pwd)
shots=
if [ -n "${2:-}" ]; then mkdir -p "$2" && shots=$(cd "$2" && pwd); fi
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in xvfb-run Xvfb openbox xdotool xprop xwininfo; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$build/valdorin" ] && [ -x "$build/tests/x11/grab_screen" ] || fail "build $build first"

# A small netbook screen and a laptop screen, then device scale 2 on a screen that holds the designed size twice over, then
# a large screen. -noreset: an X server that resets when its last client leaves (xprop,
# xwininfo) refuses some connections meanwhile (Debian 13's does), and then openbox or the game
# could not start.
xvfb-run -a -s "-noreset -screen 0 1024x600x24" bash "$0" --session 1 "$build" "$shots" "$root"
xvfb-run -a -s "-noreset -screen 0 1366x768x24" bash "$0" --session 1 "$build" "$shots" "$root"
xvfb-run -a -s "-noreset -screen 0 2800x2000x24" bash "$0" --session 2 "$build" "$shots" "$root"
xvfb-run -a -s "-noreset -screen 0 2560x1440x24" bash "$0" --session 1big "$build" "$shots" "$root"
# The small screens under xfwm4 too, whose frames are thicker than openbox's (no screenshots;
# its settings come over D-Bus).
if command -v xfwm4 > /dev/null && command -v dbus-run-session > /dev/null; then
  for screen in 1024x600 1366x768; do
    xvfb-run -a -s "-noreset -screen 0 ${screen}x24" dbus-run-session -- \
      bash "$0" --session 1 "$build" "" "$root" xfwm4
  done
else
  echo "xfwm4 or dbus-run-session is not installed: not tried under xfwm4"
fi
echo "screen fit check passed"
