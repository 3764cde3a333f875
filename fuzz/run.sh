#!/usr/bin/env bash
# Builds the saved-game loader's fuzzer with clang (libFuzzer, ASan, UBSan) through CMake and
# runs it on a scratch copy of the corpus. Extra arguments go to libFuzzer, e.g.
# -max_total_time=600.
# Usage: fuzz/run.sh [build-dir] [libFuzzer arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=$(realpath -m "${1:-$root/build-fuzz}") # the fuzzer runs in it and names it to libFuzzer
shift || true
bash "$root/tools/deps.sh" play fuzz
CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVALDORIN_WERROR=ON \
  -DVALDORIN_SANITIZE=ON -DVALDORIN_BUILD_FUZZ=ON -DVALDORIN_BUILD_UI=OFF \
  -DVALDORIN_BUILD_TESTS=OFF -DVALDORIN_BUILD_BENCH=OFF
cmake --build "$out" --target load_fuzzer
mkdir -p "$out/work"
cp -n "$here"/corpus/* "$out/work/" 2> /dev/null || true
cd "$out"
exec ./fuzz/load_fuzzer -artifact_prefix="$out/" "$@" work
