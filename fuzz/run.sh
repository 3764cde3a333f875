#!/usr/bin/env bash
# Builds the saved-game loader's fuzzer with clang (libFuzzer, ASan, UBSan) and runs it on a
# scratch copy of the corpus. Extra arguments go to libFuzzer, e.g. -max_total_time=600.
# Usage: fuzz/run.sh [build-dir] [libFuzzer arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$root/build-fuzz}
shift || true
mkdir -p "$out/work"
bash "$root/tools/deps.sh" fuzz
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -Werror -I"$root" \
  "$root"/model/*.cpp "$root"/savegame/*.cpp "$here/load_fuzzer.cpp" -o "$out/load_fuzzer"
cp -n "$here"/corpus/* "$out/work/" 2>/dev/null || true
cd "$out"
exec ./load_fuzzer -artifact_prefix="$out/" "$@" work
