#!/usr/bin/env bash
# Reads the headers of every program and module of the Windows trees and
# checks that each declares the oldest Windows it runs on (the linker's OS and
# subsystem versions) as CMakeLists.txt sets it, and that each tree holds code
# for its own processor; that every program is marked ready for a terminal
# server (linked --tsaware); that the utility, both tools and the sample
# sender carry the manifest (resource 1 of type RT_MANIFEST) with the
# asInvoker execution level, which keeps a 32-bit program out of the system's
# file and registry virtualization; and that the sending library exports
# exactly the functions its .def file names, by their plain names (no stdcall
# decoration in the i686 tree). The 32-bit programs cannot be started on
# these machines; this check and the compile-time layout checks stand in for
# running them.
#
#   scripts/check-windows-version.sh [TREE...]    default: build/win64 build/win32
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

major=$(sed -n 's/^ *set(CFGPAGE_WINDOWS_VERSION_MAJOR \([0-9][0-9]*\))/\1/p' CMakeLists.txt)
minor=$(sed -n 's/^ *set(CFGPAGE_WINDOWS_VERSION_MINOR \([0-9][0-9]*\))/\1/p' CMakeLists.txt)
if [[ -z $major || -z $minor ]]; then
  echo "check-windows-version: CFGPAGE_WINDOWS_VERSION_MAJOR/MINOR not found in CMakeLists.txt" >&2
  exit 1
fi
want=$major.$minor
# The programs that the release package ships.
shipped=(cfgpage.exe cfgsend.exe cfgrecord.exe cfgsample.exe)

# Whether objdump's header listing $1 has resource 1 of type 24 (RT_MANIFEST).
# Its resource entries are indented by level: type, name, language.
has_manifest_resource() {
  awk '/Entry: ID: / {
         line = $0; sub(/^[0-9a-f]+/, "", line)
         indent = index(line, "Entry") - 1
         id = line; sub(/.*Entry: ID: /, "", id); sub(/,.*/, "", id)
         if (indent == 3) type = id
         else if (indent == 5 && type == "0x000018" && id == "0x000001") found = 1
       }
       END { exit !found }' <<<"$1"
}

trees=("$@")
[[ ${#trees[@]} -gt 0 ]] || trees=(build/win64 build/win32)

failed=0
for tree in "${trees[@]}"; do
  objdump=$(sed -n 's/^CMAKE_OBJDUMP:[A-Z]*=//p' "$tree/CMakeCache.txt" 2>/dev/null || true)
  case $(basename "${objdump:-none}") in
    x86_64-w64-mingw32-objdump) format=pei-x86-64 ;;
    i686-w64-mingw32-objdump) format=pei-i386 ;;
    *)
      echo "check-windows-version: $tree is not a configured Windows tree" \
           "(cmake --preset win64 or win32 first)" >&2
      failed=1
      continue
      ;;
  esac
  shopt -s nullglob
  files=("$tree"/bin/*.exe "$tree"/bin/*.dll)
  shopt -u nullglob
  if [[ ${#files[@]} -eq 0 ]]; then
    echo "check-windows-version: no programs in $tree/bin (cmake --build the tree first)" >&2
    failed=1
    continue
  fi
  tree_failed=0
  for file in "${files[@]}"; do
    header=$("$objdump" -p "$file")
    field() { awk -v key="$1" '$1 == key { print $2; exit }' <<<"$header"; }
    found_format=$(sed -n 's/.*file format \(.*\)$/\1/p' <<<"$header" | head -1)
    os=$(field MajorOSystemVersion).$(field MinorOSystemVersion)
    subsystem=$(field MajorSubsystemVersion).$(field MinorSubsystemVersion)
    if [[ $found_format != "$format" || $os != "$want" || $subsystem != "$want" ]]; then
      echo "check-windows-version: $file: $found_format, OS version $os, subsystem version" \
           "$subsystem; expected $format and $want for both" >&2
      tree_failed=1
    fi
    if [[ $file == *.exe ]]; then
      characteristics=$(field DllCharacteristics)
      if [[ -z $characteristics ]] || (( (16#$characteristics & 0x8000) == 0 )); then
        echo "check-windows-version: $file: not marked ready for a terminal server" \
             "(DllCharacteristics ${characteristics:-missing}; link it with --tsaware)" >&2
        tree_failed=1
      fi
    fi
    if [[ " ${shipped[*]} " == *" $(basename "$file") "* ]]; then
      if ! has_manifest_resource "$header" || ! grep -qa 'level="asInvoker"' "$file"; then
        echo "check-windows-version: $file: no manifest resource with the asInvoker" \
             "execution level" >&2
        tree_failed=1
      fi
    fi
  done
  # The sending library's exports: the .def file's names without their
  # argument sizes ("CfgPageSend@32" in the i686 tree), and nothing else.
  library=$tree/bin/cfgpagesend.dll def=$tree/bin/cfgpagesend.def
  if [[ -f $library && -f $def ]]; then
    exported=$("$objdump" -p "$library" |
      awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^\t\[/ { print $3; next } { on = 0 }' |
      sort)
    named=$(tr -d '\r' <"$def" | awk 'on && NF { sub(/@[0-9]+$/, "", $1); print $1 } /^EXPORTS/ { on = 1 }' | sort)
    if [[ -z $named || $exported != "$named" ]]; then
      echo "check-windows-version: $library exports" $exported "; $def names" $named \
           "(each by its plain name, --kill-at in the i686 tree)" >&2
      tree_failed=1
    fi
  else
    echo "check-windows-version: $library or $def is missing (cmake --build the tree first)" >&2
    tree_failed=1
  fi
  for program in "${shipped[@]}"; do
    if [[ ! -f $tree/bin/$program ]]; then
      echo "check-windows-version: $tree/bin/$program is missing (cmake --build the tree first)" >&2
      tree_failed=1
    fi
  done
  if [[ $tree_failed == 0 ]]; then
    echo "$tree: ${#files[@]} programs and modules, $format, Windows $want in every header;" \
         "every program terminal-server aware; ${shipped[*]} with the asInvoker manifest;" \
         "cfgpagesend.dll exports" $exported
  else
    failed=1
  fi
done
exit "$failed"
