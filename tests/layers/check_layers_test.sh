#!/usr/bin/env bash
# The layer check passes on the tree as it is and fails, naming the fault, on each way of
# reaching up that it is meant to catch.
# Usage: check_layers_test.sh source-root
set -euo pipefail
src=$(cd "${1:?source root}" && pwd)
check=$src/tools/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
  rm -rf "$work/tree" && mkdir -p "$work/tree/tools" "$work/tree/ui"
  cp -r "$src/model" "$src/savegame" "$src/session" "$work/tree/"
  cp -r "$src/tools/sim" "$work/tree/tools/"
  for d in app fit help keys main stats welcome; do cp -r "$src/ui/$d" "$work/tree/ui/"; done
}

failures=0
copy
if ! bash "$check" "$work/tree" >"$work/out" 2>&1; then
  echo "FAIL: the unchanged tree does not pass:" && cat "$work/out"
  failures=$((failures + 1))
fi

# file | line appended to it | what the report must say
cases='
model/game.h                 | #include "session/session.h"                          | model may not use session
ui/fit/design_layout.cpp     | #include "ui/main/main_window.h"                      | ui/fit may not use ui/main
ui/welcome/welcome_window.cpp| #include "main_window.h"                              | not in its own folder
session/session.cpp          | #include <QString>                                    | includes Qt
savegame/CMakeLists.txt      | target_link_libraries(valdorin_savegame PUBLIC valdorin_session) | savegame may not use session
model/CMakeLists.txt         | target_link_libraries(valdorin_model PRIVATE Qt6::Core)          | links Qt6::Core
ui/help/CMakeLists.txt       | target_link_libraries(valdorin_ui_help PUBLIC\n  valdorin_ui_stats) | ui/help may not use ui/stats
'
while IFS='|' read -r file line expect; do
  file=$(echo "$file" | xargs)
  [ -n "$file" ] || continue
  line=$(echo "$line" | sed -E 's/^ +| +$//g')
  expect=$(echo "$expect" | sed -E 's/^ +| +$//g')
  copy
  printf '%b\n' "$line" >>"$work/tree/$file"
  if bash "$check" "$work/tree" >"$work/out" 2>&1; then
    echo "FAIL: $file + '$line' passed the check"
    failures=$((failures + 1))
  elif ! grep -qF -- "$expect" "$work/out"; then
    echo "FAIL: $file + '$line': the report lacks '$expect':" && cat "$work/out"
    failures=$((failures + 1))
  fi
done <<<"$cases"

[ "$failures" -eq 0 ] && echo "layer check: all cases as expected"
exit $((failures > 0))
