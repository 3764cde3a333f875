#!/bin/sh
# Rebuilds the picture generator and redraws assets/ and docs/pictures.png.
# Usage: tools/regenerate-assets.sh   (set BUILD_DIR to use another build folder)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-pics}
# The generator builds on its own, so this works even while the rest of the
# tree does not configure.
cmake -S "$root/tools/picgen" -B "$build" >/dev/null
cmake --build "$build" --target valdorin-picgen -j2
mkdir -p "$root/docs"
QT_QPA_PLATFORM=offscreen "$build/valdorin-picgen" "$root/assets" "$root/docs/pictures.png"
echo "Pictures written to $root/assets and $root/docs/pictures.png"
