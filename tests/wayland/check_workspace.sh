#!/usr/bin/env bash
# check_workspace.sh BUILD_DIR [TEST FUNCTION...]
# The game's windows as a Wayland client of sway, run headless, with the main window moved to
# another workspace: the start-up tests' cases that only sway can run. By default the case "on
# another workspace": not drawn while it is there, right in its first frame when it comes back.
# sway refuses to run as root: run as root, the test runs as the user valdorin-test (see
# check_sway.sh), from a copy in a temporary folder.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "${1:-}" = --round ]; then
  work=$2
  shift 2
  cd "$work"
  run=$(mktemp -d "$work/run.XXXXXX")
  printf 'output HEADLESS-1 resolution 1600x1200 scale 1\nxwayland disable\n' > "$work/sway.conf"
  env -u SWAYSOCK -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" \
    > "$work/sway.log" 2>&1 &
  sway_pid=$!
  trap 'kill "$sway_pid" 2> /dev/null || true; wait 2> /dev/null || true' EXIT
  export XDG_RUNTIME_DIR=$run
  for _ in $(seq 1 600); do
    kill -0 "$sway_pid" 2> /dev/null || { tail -n 20 "$work/sway.log" >&2; fail "sway ended"; }
    SWAYSOCK=$(ls "$run"/sway-ipc.*.sock 2> /dev/null | head -1) || true
    [ -n "$SWAYSOCK" ] && SWAYSOCK=$SWAYSOCK swaymsg -t get_outputs > /dev/null 2>&1 && break
    sleep 0.2
  done
  [ -n "$SWAYSOCK" ] || fail "sway did not start"
  export SWAYSOCK
  WAYLAND_DISPLAY=$(cd "$run" && ls -d wayland-* | grep -v '\.lock$' | head -1)
  export WAYLAND_DISPLAY
  cd "$work/assets"
  QT_QPA_PLATFORM=wayland "$work/ui_startup_tests" "$@"
  exit 0
fi

build=$(cd "${1:?usage: check_workspace.sh BUILD_DIR [TEST FUNCTION...]}" && pwd)
shift
[ $# -gt 0 ] || set -- "anUnseenGameSetsNothingAndIsRightWhenSeen:on another workspace"
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in sway swaymsg; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" > /dev/null ||
  { echo "SKIP: Qt's Wayland plugin (qt6-wayland) is not installed"; exit 77; }
tests="$build/tests/ui_stats/ui_startup_tests"
[ -x "$tests" ] || fail "build $build first"

work=$(mktemp -d /tmp/valdorin-workspace.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$tests" "$0" "$work/"
mkdir "$work/assets" "$work/home"
cp -r "$root/assets/budovy" "$work/assets/"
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
"${player[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
  "${sanitizers[@]}" bash "$work/$(basename "$0")" --round "$work" "$@"
