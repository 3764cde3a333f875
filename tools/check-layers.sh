#!/usr/bin/env bash
# Fails when a folder of the game includes or links a folder it may not use: the layers only
# ever reach down (docs/ARCHITECTURE.md draws them). Every library exports the source root as
# its include path, so the compiler alone would not notice an include of a higher layer.
# Usage: tools/check-layers.sh [source-root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# folder | the folders it may include and link besides itself | its CMake targets
layers='
model      |                                                              | valdorin_model
savegame   | model                                                        | valdorin_savegame
session    | savegame model                                               | valdorin_session
tools/sim  | session savegame model                                       | valdorin_sim valdorin-sim
ui/fit     |                                                              | valdorin_ui_fit
ui/keys    |                                                              | valdorin_ui_keys
ui/help    | model                                                        | valdorin_ui_help
ui/welcome | ui/fit                                                       | valdorin_ui_welcome
ui/main    | ui/fit ui/help ui/keys session savegame model                | valdorin_ui_main
ui/stats   | ui/fit ui/help ui/keys session savegame model                | valdorin_ui_stats
ui/app     | ui/main ui/stats ui/welcome ui/help ui/keys ui/fit session savegame model | valdorin_ui_startup valdorin
'
# The folders that make no use of Qt: the rules run headless.
without_qt='model savegame session tools/sim'

declare -A allowed target_folder
folders=()
while IFS='|' read -r folder uses targets; do
  folder=$(echo "$folder" | xargs)
  [ -n "$folder" ] || continue
  folders+=("$folder")
  allowed[$folder]=" $folder $(echo "$uses" | xargs) "
  for t in $targets; do target_folder[$t]=$folder; done
done <<<"$layers"

faults=0
fault() {
  echo "layers: $1" >&2
  faults=$((faults + 1))
}

for folder in "${folders[@]}"; do
  dir=$root/$folder
  [ -d "$dir" ] || { fault "$folder: folder missing"; continue; }
  mapfile -t files < <(find "$dir" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \))
  [ ${#files[@]} -gt 0 ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rel=${file#"$root"/}
    [[ $hit =~ \"([^\"]+)\" ]] && name=${BASH_REMATCH[1]}
    if [[ $name == */* ]]; then
      used=${name%/*}
      # The folder a path names is its first two parts under ui/ and tools/, else its first.
      case $used in ui/* | tools/*) used=${used#*/} && used=${name%%/*}/${used%%/*} ;; *) used=${used%%/*} ;; esac
      [[ ${allowed[$folder]} == *" $used "* ]] ||
        fault "$rel includes \"$name\": $folder may not use $used"
    elif [[ $name != *.moc && ! -e ${file%/*}/$name ]]; then
      # A bare name must be a neighbour (or Qt's generated .moc); anything else arrives
      # through an include path.
      fault "$rel includes \"$name\", which is not in its own folder"
    fi
  done < <(grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${files[@]}" || true)
  if [[ " $without_qt " == *" $folder "* ]]; then
    while IFS= read -r file; do
      fault "${file#"$root"/} includes Qt, which $folder may not use"
    done < <(grep -lE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]|qt)' "${files[@]}" || true)
  fi

  cmake_file=$dir/CMakeLists.txt
  [ -f "$cmake_file" ] || continue
  # Each target_link_libraries(...) call on one line, then the game's own targets it names.
  while IFS= read -r call; do
    read -r -a words <<<"$(sed -E 's/^target_link_libraries\(//; s/\).*//' <<<"$call")"
    for word in "${words[@]:1}"; do
      if [[ $word == valdorin* ]]; then
        used=${target_folder[$word]:-}
        if [ -z "$used" ]; then
          fault "$folder/CMakeLists.txt links $word, a target of no known layer"
        elif [[ ${allowed[$folder]} != *" $used "* ]]; then
          fault "$folder/CMakeLists.txt links $word: $folder may not use $used"
        fi
      elif [[ $word == Qt6::* && " $without_qt " == *" $folder "* ]]; then
        fault "$folder/CMakeLists.txt links $word, which $folder may not use"
      fi
    done
  done < <(tr '\n' ' ' <"$cmake_file" | grep -oE 'target_link_libraries\([^)]*\)' || true)
done

if [ "$faults" -gt 0 ]; then
  echo "layers: $faults fault(s); the allowed uses are at the top of $0" >&2
  exit 1
fi
echo "layers: every include and link reaches only down"
