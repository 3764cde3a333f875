#!/usr/bin/env bash
# Installs what building and playing need, builds only the game and starts it from the folder
# with its pictures. Tests and benchmarks are left out, so it needs neither GoogleTest nor
# Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh play
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVALDORIN_BUILD_TESTS=OFF -DVALDORIN_BUILD_BENCH=OFF
cmake --build build-play -j"$(nproc)" --target valdorin
cd assets
exec ../build-play/valdorin
