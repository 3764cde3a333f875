#!/usr/bin/env bash
# Two games saving into one folder on the named temporary-file path, 3 000 saves each (or
# SAVES each): none may fail. Usage: tools/stress-saves.sh [build-dir] [SAVES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
VALDORIN_SAVE_STRESS=${2:-3000} "$build/tests/savegame/savegame_tests" \
  --gtest_filter='AtomicWrite.TwoSaversInOneFolderNeverTakeEachOthersFile'
