#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
# Usage: tools/test.sh [build-dir [extra cmake arguments...]]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test
build=${1:-build}
shift || true
cmake -S . -B "$build" -G Ninja -DVALDORIN_WERROR=ON -DVALDORIN_BUILD_TESTS=ON "$@"
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
