#!/usr/bin/env bash
# Builds a resource module, a resource-only DLL (strings, dialogs and icon; no
# code, no runtime and no entry point), from its resource script with the
# mingw-w64 tools: the one recipe of the tree's modules (resources/CMakeLists.txt)
# and of the modules that the storm and the module check's cases make.
#
#   resources/build-module.sh [--tools PREFIX] [--windows MAJOR.MINOR]
#                             [-I FOLDER]... MODULE.dll SCRIPT.rc [SCRIPT.rc...]
#
# A script finds the ids, the shared layout rows and the icon of this folder,
# the files of its own folder and those of each -I FOLDER. Further scripts
# (a version resource) are built into the same module. PREFIX names the tools,
# PREFIX-windres and PREFIX-gcc (x86_64-w64-mingw32 unless given). --windows
# names the oldest Windows the module is for in its header (the linker's
# subsystem and OS versions) and in the headers the scripts read; without it,
# the tools' defaults. The objects are made beside MODULE.dll and removed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../scripts/script-lib.sh"
fail_tag=build-module

usage="usage: resources/build-module.sh [--tools PREFIX] [--windows MAJOR.MINOR] [-I FOLDER]... MODULE.dll SCRIPT.rc..."
tools=x86_64-w64-mingw32
includes=(-I "$here")
defines=()
links=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --tools) tools=$2; shift 2 ;;
    --windows)
      [[ ${2:-} =~ ^([0-9]+)\.([0-9]+)$ ]] || fail --code 2 "$usage"
      major=${BASH_REMATCH[1]} minor=${BASH_REMATCH[2]}
      printf -v version '0x%02x%02x' "$major" "$minor"
      defines=(-D "_WIN32_WINNT=$version" -D "WINVER=$version")
      # shellcheck disable=SC2054  # the linker's options hold commas
      links=(-Wl,--major-subsystem-version,"$major" -Wl,--minor-subsystem-version,"$minor"
             -Wl,--major-os-version,"$major" -Wl,--minor-os-version,"$minor")
      shift 2
      ;;
    -I) includes+=(-I "$2"); shift 2 ;;
    -*) fail --code 2 "$usage" ;;
    *) break ;;
  esac
done
[[ $# -ge 2 ]] || fail --code 2 "$usage"
module=$1
shift
for tool in "$tools-windres" "$tools-gcc"; do
  command -v "$tool" >/dev/null || fail "$tool is missing; scripts/setup.sh installs mingw-w64"
done

objects=()
trap 'rm -f -- "${objects[@]}"' EXIT
for script in "$@"; do
  object=${module%.dll}.$((${#objects[@]} + 1)).o
  objects+=("$object")
  "$tools-windres" "${defines[@]}" "${includes[@]}" -I "$(dirname "$script")" \
    --input-format=rc --output-format=coff -i "$script" -o "$object"
done
# -nostdlib and -e 0: no runtime and no entry point.
"$tools-gcc" -shared -nostdlib -Wl,-e,0 "${links[@]}" -o "$module" "${objects[@]}"
