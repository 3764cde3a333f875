#!/usr/bin/env bash
# check_sway.sh BUILD_DIR [SHOTS_DIR]
# Plays the game as a Wayland client of sway, a tiling compositor, run headless: once on a
# 1366 × 768 output, once on an output at scale 2 (2732 × 1536 pixels, 1366 × 768 for the
# windows). The welcome window must come up above the main window with the keyboard; Enter
# (at scale 2 a click on "Nová hra") starts the game; Pause holds it; the lot menu, Ctrl+click
# and Shift+click build; F opens the statistics and Escape closes them; Ctrl+S opens the save
# dialog and Escape cancels it; Ctrl+Q asks whether to save and ends the game. At 1366 × 768
# also Alt+click and Del in the lot menu pull down, Ctrl+Shift+C brings a cash bonus (F1 in its
# box opens the help above it, and Escape there goes back to the box), F1 the help, Ctrl+O the
# open dialog, I the welcome window with a new game, and Ctrl+N a new game.
# Every window must lie inside the output, and before the first game the main window behind the
# welcome window shows none of a game.
# With SHOTS_DIR, saves wayland-welcome-1366x768.png, wayland-statistics-1366x768.png,
# wayland-save-1366x768.png and wayland-main-window-scale2.png (the top-left part of the
# window) there.
#
# sway refuses to run as root: run as root, the check plays as the user valdorin-test, which it
# creates when it is missing, from a copy of the game in a temporary folder. The seat's pointer
# and keyboard come from virtual_seat (built beside the game's tests).
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "${1:-}" = --round ]; then
  work=$2 shots=$3
  cd "$work"
  sway_pid= game= seat_pid=
  # Everything this round started ends with it (the virtual seat at the end of its input).
  cleanup() {
    [ -n "$game" ] && kill "$game" 2> /dev/null || true
    [ -n "$sway_pid" ] && kill "$sway_pid" 2> /dev/null || true
    wait 2> /dev/null || true
  }
  trap cleanup EXIT

  logs() {
    echo "--- sway's windows:" >&2
    swaymsg -t get_tree 2> /dev/null | jq -c '.. | objects | select(.pid != null) |
      {name, type, focused, rect}' >&2 || true
    echo "--- sway's log (last lines):" >&2
    tail -n 20 "$work/sway.log" >&2 || true
    echo "--- the game's output:" >&2
    cat "$work/game.log" >&2 || true
  }
  # until_true SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails after SECONDS (a
  # loaded machine may be slow, a broken game never gets there).
  until_true() {
    local seconds=$1 what=$2
    local limit=$((SECONDS + seconds))
    shift 2
    while ! "$@"; do
      if [ -n "$game" ] && ! kill -0 "$game" 2> /dev/null; then
        logs
        fail "the game ended while waiting for $what"
      fi
      if [ "$SECONDS" -ge "$limit" ]; then
        logs
        fail "no $what within $seconds s"
      fi
      sleep 0.2
    done
  }

  # window TITLE: sway's node of the mapped window with this title, or nothing.
  window() {
    swaymsg -t get_tree | jq -c --arg t "$1" \
      'first(.. | objects | select((.type == "con" or .type == "floating_con") and
        .name == $t and .visible == true and .pid != null)) // empty'
  }
  shown() { [ -n "$(window "$1")" ]; }
  gone() { [ -z "$(window "$1")" ]; }
  # focused TITLE: the window has the keyboard. A box that the game opens by itself (a report of
  # the tick that the statistics' showing runs: on day 0 the welcome message again, or a random
  # event) is answered with Escape, as no answer.
  focused() {
    local now
    now=$(swaymsg -t get_tree |
      jq -r 'first(.. | objects | select(.focused == true and .pid != null)) | .name')
    [ "$now" = "$1" ] && return 0
    if [ "$now" = Informace ] || [ "$now" = "$question" ]; then
      echo "the game's own box \"$now\" came up: Escape"
      wtype -k Escape
      until_true 60 "closing of the game's own box" gone "$now"
    fi
    return 1
  }
  # frame TITLE: x y width height of the window with sway's title bar and borders.
  frame() {
    window "$1" | jq -r '.rect as $r | .deco_rect.height as $t |
      "\($r.x) \($r.y - $t) \($r.width) \($r.height + $t)"'
  }
  # client TITLE: x y width height of the window's own surface.
  client() {
    window "$1" | jq -r '.rect as $r | .window_rect as $w |
      "\($r.x + $w.x) \($r.y + $w.y) \($w.width) \($w.height)"'
  }
  # inside TITLE: the window, title bar and borders included, lies inside the output.
  inside() {
    local x y w h
    read -r x y w h < <(frame "$1")
    echo "\"$1\" at scale $scale: frame $x,$y ${w}x$h on a ${out_w}x$out_h output"
    [ "$x" -ge "$out_x" ] && [ "$y" -ge "$out_y" ] && [ $((x + w)) -le $((out_x + out_w)) ] &&
      [ $((y + h)) -le $((out_y + out_h)) ] || fail "\"$1\" sticks out of the output"
  }

  # The pointer (in the output's coordinates, as the windows see them) and the modifiers held
  # by the virtual seat.
  point() { swaymsg seat - cursor set "$1" "$2" > /dev/null; }
  click() { # click BUTTON X Y [MODIFIER]
    local reply
    point "$2" "$3"
    echo "hold ${4:-none}" >&"${seat[1]}"
    read -r -t 60 reply <&"${seat[0]}" && [ "$reply" = ok ] || fail "the virtual seat: $reply"
    swaymsg seat - cursor press "$1" > /dev/null
    swaymsg seat - cursor release "$1" > /dev/null
    if [ -n "${4:-}" ]; then
      echo "hold none" >&"${seat[1]}"
      read -r -t 60 reply <&"${seat[0]}" && [ "$reply" = ok ] || fail "the virtual seat: $reply"
    fi
  }
  # A part of the screen, to see whether it changes: grab "X,Y WxH" FILE; changed "X,Y WxH" FILE.
  grab() { grim -g "$1" "$2"; }
  changed() { grim -g "$1" "$work/now.png" && ! cmp -s "$work/now.png" "$2"; }

  main="Valdorin Linux version"
  welcome="Vítejte ve hře Valdorin LV!"
  stats="Valdorin - Statistiky"
  save="Valdorin - Uložení hry"
  open="Valdorin - Načetní uložené hry"
  question="Varování"

  # lot COL ROW: the lot's top-left corner, its size and its middle on the output. The suburb
  # lies in the middle of the window's width (the bars' own growth moves it by a few pixels).
  lot() {
    awk -v c="$1" -v r="$2" -v cx="$cx" -v y="$cy" -v w="$cw" -v h="$ch" 'BEGIN {
      s = w / 1300; if (h / 960 < s) s = h / 960; if (s > 1) s = 1
      x = cx + int((w - 1300 * s) / 2)
      printf "%d %d %d %d %d\n", x + c * 100 * s, y + r * 100 * s, 100 * s,
        x + (c + 0.5) * 100 * s, y + (r + 0.5) * 100 * s }'
  }
  # region X Y WIDTH HEIGHT: a part of the main window's design, as grim takes it.
  region() {
    awk -v x="$cx" -v y="$cy" -v w="$cw" -v h="$ch" -v rx="$1" -v ry="$2" -v rw="$3" -v rh="$4" \
      'BEGIN { s = w / 1300; if (h / 960 < s) s = h / 960; if (s > 1) s = 1
        printf "%d,%d %dx%d\n", x + rx * s, y + ry * s, rw * s, rh * s }'
  }
  # press_lot COL ROW MODIFIER: Ctrl+click or Shift+click builds on the lot, Alt+click pulls its
  # building down; its picture must change.
  press_lot() {
    local x y size px py corner
    read -r x y size px py < <(lot "$1" "$2")
    corner="$((x + size / 10)),$((y + size / 10)) $((size / 3))x$((size / 3))"
    grab "$corner" "$work/lot.png"
    click button1 "$px" "$py" "$3"
    until_true 60 "building on lot $1, $2 ($3+click)" changed "$corner" "$work/lot.png"
  }

  # Pause holds the game (its button goes down), so that no random event opens a box of its own
  # in the middle of a step.
  hold_game() {
    local pause
    until_true 60 "keyboard in the main window" focused "$main"
    pause=$(region 204 2 45 52)
    grab "$pause" "$work/pause.png"
    wtype -k Pause
    until_true 60 "pause button down" changed "$pause" "$work/pause.png"
  }

  # The lot menu's Del, Alt+click and the game's other keys.
  other_keys() {
    local x y size px py corner below help="Valdorin - Nápověda"
    # Alt+click pulls a building down; so does Del in the lot menu, once confirmed.
    press_lot 3 2 alt
    read -r x y size px py < <(lot 1 3)
    corner="$((x + size / 10)),$((y + size / 10)) $((size / 3))x$((size / 3))"
    below="$((px + 30)),$((py + 30)) 40x30" # clear of the pointer
    grab "$below" "$work/below.png"
    click button3 "$px" "$py"
    until_true 60 "lot menu" changed "$below" "$work/below.png"
    grab "$corner" "$work/lot.png"
    wtype -k Delete
    until_true 60 "question before pulling down" shown "$question"
    inside "$question"
    wtype -k Return
    until_true 60 "pulling down from the lot menu" changed "$corner" "$work/lot.png"

    # Ctrl+Shift+C: a cash bonus, told in a box.
    wtype -M ctrl -M shift c -m shift -m ctrl
    until_true 60 "box of the cash bonus" shown "Informace"
    until_true 60 "keyboard in the box" focused "Informace"
    inside "Informace"
    # F1 while the box waits: the help comes above it with the keyboard; Escape closes it and
    # the keyboard goes back to the box.
    wtype -k F1
    until_true 60 "help window over the box" shown "$help"
    until_true 60 "keyboard in the help over the box" focused "$help"
    [ "$(window "$help" | jq -r .type)" = floating_con ] ||
      fail "the help window over the box is tiled instead of floating above it"
    inside "$help"
    wtype -k Escape
    until_true 60 "closing of the help over the box" gone "$help"
    until_true 60 "keyboard back in the box" focused "Informace"
    wtype -k Return
    until_true 60 "closing of the box" gone "Informace"

    # F1: the help, over the main window that it belongs to.
    until_true 60 "keyboard back in the main window" focused "$main"
    wtype -k F1
    until_true 60 "help window" shown "$help"
    [ "$(window "$help" | jq -r .type)" = floating_con ] ||
      fail "the help window is tiled beside the main window instead of above it"
    inside "$help"
    swaymsg "[title=\"^$help\$\"] kill" > /dev/null
    until_true 60 "closing of the help" gone "$help"

    # Ctrl+O: first the question whether to save, then Qt's open dialog; both declined.
    until_true 60 "keyboard back in the main window" focused "$main"
    wtype -M ctrl o -m ctrl
    until_true 60 "question before loading" shown "$question"
    wtype -k Escape
    until_true 60 "open dialog" shown "$open"
    until_true 60 "keyboard in the open dialog" focused "$open"
    inside "$open"
    wtype -k Escape
    until_true 60 "closing of the open dialog" gone "$open"

    # I brings the welcome window back above the main window, with the keyboard. Enter there
    # first offers to save the game in progress; Escape declines, and a new game begins.
    until_true 60 "keyboard back in the main window" focused "$main"
    wtype i
    until_true 60 "welcome window again" shown "$welcome"
    until_true 60 "keyboard in the welcome window again" focused "$welcome"
    inside "$welcome"
    wtype -k Return
    until_true 60 "question before the new game" shown "$question"
    wtype -k Escape
    until_true 60 "closing of the welcome window" gone "$welcome"
    until_true 60 "end of the question" gone "$question"
    hold_game
    press_lot 2 2 ctrl

    # Ctrl+N: the question whether to save, declined, and a new game on new land.
    read -r x y size px py < <(lot 2 2)
    corner="$((x + size / 10)),$((y + size / 10)) $((size / 3))x$((size / 3))"
    grab "$corner" "$work/lot.png"
    until_true 60 "keyboard back in the main window" focused "$main"
    wtype -M ctrl n -m ctrl
    until_true 60 "question before the new game" shown "$question"
    wtype -k Escape
    until_true 60 "new game on new land" changed "$corner" "$work/lot.png"
    hold_game
    press_lot 2 2 ctrl # something to lose, for the question of Ctrl+Q
  }

  round() { # round MODE SCALE
    local mode=$1 x y w h corner below
    scale=$2
    run=$(mktemp -d "$work/run.XXXXXX")
    printf 'output HEADLESS-1 resolution %s scale %s\nxwayland disable\n' "$mode" "$scale" \
      > "$work/sway.conf"
    env -u SWAYSOCK -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless \
      WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" \
      > "$work/sway.log" 2>&1 &
    sway_pid=$!
    export XDG_RUNTIME_DIR=$run
    sway_up() {
      kill -0 "$sway_pid" 2> /dev/null || { logs; fail "sway ended at its start"; }
      SWAYSOCK=$(ls "$run"/sway-ipc.*.sock 2> /dev/null | head -1) &&
        [ -n "$SWAYSOCK" ] && export SWAYSOCK && swaymsg -t get_outputs > /dev/null 2>&1
    }
    until_true 120 "sway" sway_up
    WAYLAND_DISPLAY=$(cd "$run" && ls -d wayland-* | grep -v '\.lock$' | head -1)
    export WAYLAND_DISPLAY
    read -r out_x out_y out_w out_h < <(swaymsg -t get_outputs |
      jq -r '.[0].rect | "\(.x) \(.y) \(.width) \(.height)"')

    coproc seat { exec "$work/virtual_seat"; }
    local ready=
    read -r -t 120 ready <&"${seat[0]}" || true
    [ "$ready" = ready ] || { logs; fail "the virtual seat did not start"; }

    env -u DISPLAY QT_QPA_PLATFORM=wayland ./valdorin > "$work/game.log" 2>&1 &
    game=$!

    # The welcome window comes up above the main window and takes the keyboard.
    until_true 120 "welcome window" shown "$welcome"
    until_true 60 "main window" shown "$main"
    until_true 60 "keyboard in the welcome window" focused "$welcome"
    [ "$(window "$welcome" | jq -r .type)" = floating_con ] ||
      fail "the welcome window is tiled beside the main window instead of above it"
    inside "$welcome"
    # Before a game has started the main window, tiled at its full size, shows none of a game:
    # its status bar's corner and the lots beside the welcome window look the same (blank).
    if [ "$scale" = 1 ]; then
      read -r x y w h < <(client "$main")
      sleep 1 # the windows' first paint
      grab "$((x + 2)),$((y + h - 22)) 150x18" "$work/status-corner.png"
      grab "$((x + 2)),$((y + h / 2)) 150x18" "$work/lots-edge.png"
      cmp -s "$work/status-corner.png" "$work/lots-edge.png" ||
        fail "the main window shows a game behind the welcome window before any game started"
    fi
    if [ "$scale" = 1 ] && [ -n "$shots" ]; then
      sleep 1 # the windows' first paint
      grim "$shots/wayland-welcome-1366x768.png"
    fi
    if [ "$scale" = 1 ]; then
      wtype -k Return
    else
      read -r x y w h < <(client "$welcome")
      click button1 $((x + w * 500 / 1023)) $((y + h * 628 / 672)) # "Nová hra"
    fi
    until_true 60 "closing of the welcome window" gone "$welcome"
    enlarged() { read -r cx cy cw ch < <(client "$main") && [ "$cw" -gt 80 ]; }
    until_true 60 "main window enlarged for play" enlarged
    inside "$main"
    hold_game

    # The lot menu: a block of flats ("Obytné budovy", "Bytový dům") by their access keys.
    read -r x y w px py < <(lot 1 2)
    corner="$((x + w / 10)),$((y + w / 10)) $((w / 3))x$((w / 3))"
    below="$((px + 30)),$((py + 30)) 40x30" # clear of the pointer
    grab "$below" "$work/below.png"
    click button3 "$px" "$py"
    until_true 60 "lot menu" changed "$below" "$work/below.png"
    grab "$corner" "$work/lot.png"
    wtype -k o -k b
    until_true 60 "block of flats from the lot menu" changed "$corner" "$work/lot.png"
    press_lot 2 2 ctrl
    press_lot 5 3 shift
    if [ "$scale" = 1 ]; then
      for lot in "3 2 ctrl" "1 3 ctrl" "6 3 shift" "7 5 shift" "9 6 ctrl" "10 6 ctrl" \
                 "4 7 shift" "12 8 ctrl"; do
        press_lot $lot
      done
    fi
    point "$((cx + cw - 5))" "$((cy + ch - 5))"
    if [ "$scale" = 2 ] && [ -n "$shots" ]; then
      sleep 1.5 # the next tick shows the new figures
      # The top-left part of the main window: the whole output would be a very large picture.
      grim -g "$cx,$cy $((cw / 2))x$((ch * 3 / 8))" "$shots/wayland-main-window-scale2.png"
    fi

    # The statistics: F opens them, Escape closes them.
    until_true 60 "keyboard in the main window" focused "$main"
    wtype f
    until_true 60 "statistics window" shown "$stats"
    until_true 60 "keyboard in the statistics window" focused "$stats"
    inside "$stats"
    if [ "$scale" = 1 ] && [ -n "$shots" ]; then
      sleep 1.5 # the next tick shows the new figures
      grim "$shots/wayland-statistics-1366x768.png"
    fi
    wtype -k Escape
    until_true 60 "closing of the statistics" gone "$stats"

    # The save dialog, Qt's own in Czech, cancelled.
    until_true 60 "keyboard back in the main window" focused "$main"
    wtype -M ctrl s -m ctrl
    until_true 60 "save dialog" shown "$save"
    until_true 60 "keyboard in the save dialog" focused "$save"
    inside "$save"
    if [ "$scale" = 1 ] && [ -n "$shots" ]; then
      sleep 1
      grim "$shots/wayland-save-1366x768.png"
    fi
    wtype -k Escape
    until_true 60 "closing of the save dialog" gone "$save"
    ! grep -q "qtbase_cs" "$work/game.log" || { logs; fail "Qt's dialogs are not in Czech"; }

    if [ "$scale" = 1 ]; then other_keys; fi

    # A picture that could not be read would have shown an error box.
    gone "Chyba" || { logs; fail "an error box came up"; }

    # Ctrl+Q: with buildings standing the game asks whether to save first; Escape answers no
    # question, and the game ends.
    until_true 60 "keyboard back in the main window" focused "$main"
    wtype -M ctrl q -m ctrl
    until_true 60 "question before the end" shown "$question"
    inside "$question"
    wtype -k Escape
    ended() { ! kill -0 "$game" 2> /dev/null; }
    local status=0 limit=$((SECONDS + 60))
    until ended || [ "$SECONDS" -ge "$limit" ]; do sleep 0.2; done
    ended || { logs; fail "the game did not end after Ctrl+Q"; }
    wait "$game" || status=$?
    game=
    [ "$status" = 0 ] || { logs; fail "the game ended with status $status"; }
    eval "exec ${seat[1]}>&-" # the virtual seat ends with its input
    kill "$sway_pid" 2> /dev/null || true
    wait "$sway_pid" 2> /dev/null || true
    sway_pid=
    echo "scale $scale: played through"
  }

  round "$4" "$5"
  exit 0
fi

build=$(cd "${1:?usage: check_sway.sh BUILD_DIR [SHOTS_DIR]}" && pwd)
shots=
if [ -n "${2:-}" ]; then mkdir -p "$2" && shots=$(cd "$2" && pwd); fi
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in sway swaymsg grim wtype jq; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" > /dev/null ||
  { echo "SKIP: Qt's Wayland plugin (qt6-wayland) is not installed"; exit 77; }
[ -x "$build/tests/wayland/virtual_seat" ] ||
  { echo "SKIP: virtual_seat is not built (libwayland-dev, libxkbcommon-dev)"; exit 77; }
[ -x "$build/valdorin" ] || fail "build $build first"

# A copy that the player's user can read wherever the build lies; the lot pictures are read
# from budovy/ in the working folder.
work=$(mktemp -d /tmp/valdorin-wayland.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$build/valdorin" "$build/tests/wayland/virtual_seat" "$0" "$work/"
cp -r "$root/assets/budovy" "$work/"
mkdir "$work/home" "$work/shots"
chmod -R a+rX "$work"

# The sanitizers' options go along (a build with them), with a copy of a suppressions file.
source "$root/tests/wayland/sanitizer_options.sh"
sanitizer_options "$work"
chmod -R a+rX "$work"

player=()
if [ "$(id -u)" = 0 ]; then
  user=valdorin-test
  if ! id -u "$user" > /dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      "$user" 2> /dev/null || id -u "$user" > /dev/null || fail "cannot create the user $user"
  fi
  chown -R "$user" "$work"
  player=(runuser -u "$user" --)
fi
# play MODE SCALE: one round, as the player.
play() {
  "${player[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
    "${sanitizers[@]}" bash ${VALDORIN_TRACE:+-x} "$work/$(basename "$0")" --round "$work" \
    "${shots:+$work/shots}" "$1" "$2"
}
for output in "1366x768 1" "2732x1536 2"; do
  status=0
  play $output || status=$?
  # Two ends are not the game's: Qt 6.4's Wayland plugin may abort in a race of its
  # frame-callback thread, which destroys a callback twice (mended in later Qt releases), and
  # LeakSanitizer's own thread may crash while it stops the game's threads at the exit. Either,
  # once, plays the round again; any other end, and a second one, fails the check.
  not_the_games='wl_proxy_unref: Assertion|LeakSanitizer has encountered a fatal error'
  if [ "$status" != 0 ] && grep -qE "$not_the_games" "$work/game.log"; then
    echo "not the game's fault: $(grep -m1 -E "$not_the_games" "$work/game.log"); once more"
    status=0
    play $output || status=$?
  fi
  [ "$status" = 0 ] || exit "$status"
done
if [ -n "$shots" ]; then cp "$work"/shots/*.png "$shots/"; fi
echo "sway check passed"
