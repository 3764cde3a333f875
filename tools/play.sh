#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the folder with its pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j"$(nproc)" --target valdorin
cd assets
exec ../build/valdorin
