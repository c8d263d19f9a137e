#!/usr/bin/env bash
# Fails when a source file includes a layer its folder may not reach, or when
# the files of one folder include each other in a circle.
#
# Layers under src/, lowest first; each folder may include the folders named
# for it and no other:
#   content                 window-free page logic
#   win32                   Win32 basics (the owner of handles); no content
#   dialogs                 the three dialogs, their placement and setup
#   render                  the page on a surface
#   rendezvous              the registry key the sender reads
#   print                   the print job and its paper
#   shell                   start-up and its command line, main window and its
#                           sizes, job sequence (the command line and the sizes
#                           are window-free files of it)
#
# An include circle: foo.h/foo.cpp (one unit) includes bar.h, and bar.h or
# bar.cpp includes foo.h, directly or through other units of the same folder.
# Every folder under src/ and tools/ is checked.
#   scripts/check-layers.sh [ROOT]   (default: this repository)
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

declare -A may=(
  [content]=""
  [win32]=""
  [dialogs]="content win32"
  [render]="content win32"
  [rendezvous]="win32"
  [print]="content dialogs render rendezvous win32"
  [shell]="content win32 dialogs render rendezvous print"
)
status=0
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'

for dir in src/*/; do
  layer=$(basename "$dir")
  if [[ -z ${may[$layer]+set} ]]; then
    echo "check-layers: src/$layer/ is no known layer (add it to scripts/check-layers.sh)" >&2
    status=1
    continue
  fi
  for other in "${!may[@]}"; do
    [[ $other == "$layer" || " ${may[$layer]} " == *" $other "* ]] && continue
    while IFS= read -r hit; do
      echo "check-layers: $hit: $layer must not include $other/" >&2
      status=1
    done < <(grep -rnE "${include_pattern}$other/" "$dir" || true)
  done
done

# The units of a folder and who includes whom, as pairs for tsort; a unit is
# a file's name without its extension. An include names a unit of the folder
# by its folder path ("shell/x.h") or by its bare name ("x.h").
folder_edges() {
  local dir=$1 name file unit target
  name=$(basename "$dir")
  for file in "$dir"*.h "$dir"*.cpp; do
    [[ -f $file ]] || continue
    unit=$(basename "${file%.*}")
    echo "$unit $unit"
    while IFS= read -r target; do
      target=${target#"$name/"}
      [[ $target == */* || ! -f $dir$target ]] && continue
      [[ ${target%.*} == "$unit" ]] && continue
      echo "$unit ${target%.*}"
    done < <(sed -nE "s/${include_pattern}([^\"]+)\".*/\\1/p" "$file")
  done
}

for dir in src/*/ tools/*/; do
  if ! output=$(folder_edges "$dir" | tsort 2>&1 >/dev/null); then
    echo "check-layers: ${dir%/}: its files include each other in a circle:" >&2
    sed -n 's/^tsort: //p' <<<"$output" | grep -v 'input contains a loop' | sed 's/^/  /' >&2
    status=1
  fi
done

if [[ $status -eq 0 ]]; then
  echo "check-layers: no include runs upward, no folder includes itself in a circle"
fi
exit $status
