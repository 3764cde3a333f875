#!/usr/bin/env bash
# Screenshots of every window at the same states, taken from two commits and compared pixel for
# pixel: does the game look the same after a change of its painting?
#
#   bench/ui/compare_shots.sh BASE [PLATFORM [own]]
#
# BASE is the commit to compare the working tree with (e.g. main). Its files are copied to a
# scratch folder with this tree's bench/ui/ (so both sides take the same shots) and built there;
# this tree is built in build/. PLATFORM is xcb (default: under Xvfb) or offscreen. With "own",
# BASE keeps its own bench/ui/: for a change that renamed what the shots program calls, when the
# two programs still play the same script. Prints one line per picture and exits 1 when any
# differs. The pictures stay in the scratch folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
base=${1:?usage: compare_shots.sh BASE [xcb|offscreen]}
platform=${2:-xcb}
own=${3:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/valdorin-shots.XXXXXX")
echo "scratch folder: $work"

mkdir -p "$work/src"
git -C "$here" archive "$base" | tar -x -C "$work/src"
[ "$own" = own ] || cp "$here"/bench/ui/* "$work/src/bench/ui/"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$work/src" -B "$work/build" -G Ninja "${launcher[@]}" > "$work/configure.log"
cmake --build "$work/build" --target valdorin_ui_shots > "$work/build.log"
cmake --build "$here/build" --target valdorin_ui_shots > "$work/build-here.log"

shoot() { # binary assets out
  if [ "$platform" = offscreen ]; then
    QT_QPA_PLATFORM=offscreen "$1" --out "$3" --assets "$2"
  else
    xvfb-run -a -s '-noreset -screen 0 1600x1200x24' "$1" --out "$3" --assets "$2"
  fi
}
shoot "$work/build/bench/ui/valdorin_ui_shots" "$work/src/assets" "$work/before" > "$work/before.txt"
shoot "$here/build/bench/ui/valdorin_ui_shots" "$here/assets" "$work/after" > "$work/after.txt"
# The states themselves (size, active window, the game's day and money) must agree too.
diff "$work/before.txt" "$work/after.txt" || true
"$here/build/bench/ui/valdorin_ui_shots" --compare "$work/before" "$work/after"
