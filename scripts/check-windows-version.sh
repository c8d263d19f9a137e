#!/usr/bin/env bash
# Reads the headers of every program and module of the Windows trees and
# checks that each declares the oldest Windows it runs on (the linker's OS and
# subsystem versions) as CMakeLists.txt sets it, and that each tree holds code
# for its own processor; that every program is marked ready for a terminal
# server (linked --tsaware); that every program of the package (the utility,
# the tools and the sample sender) carries the manifest (resource 1 of type
# RT_MANIFEST) with the asInvoker execution level, which keeps a 32-bit
# program out of the system's file and registry virtualization, and with the
# Windows versions it is meant for (supportedOS, Vista to 10 and 11); that the
# utility's manifest asks for GDI scaling; that every program and module of
# the package carries the company and copyright that the tree's CMake cache
# sets (CFGPAGE_COMPANY, CFGPAGE_COPYRIGHT) in its version resource; and that
# the sending library exports exactly the functions its .def file names, by
# their plain names (no stdcall decoration in the i686 tree). The 32-bit
# programs cannot be started on these machines; this check and the
# compile-time layout checks stand in for running them.
#
#   scripts/check-windows-version.sh [TREE...]    default: build/win64 build/win32
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. scripts/script-lib.sh
fail_tag=check-windows-version

major=$(sed -n 's/^ *set(CFGPAGE_WINDOWS_VERSION_MAJOR \([0-9][0-9]*\))/\1/p' CMakeLists.txt)
minor=$(sed -n 's/^ *set(CFGPAGE_WINDOWS_VERSION_MINOR \([0-9][0-9]*\))/\1/p' CMakeLists.txt)
[[ -n $major && -n $minor ]] || fail "CFGPAGE_WINDOWS_VERSION_MAJOR/MINOR not found in CMakeLists.txt"
want=$major.$minor
# The programs that the release package ships.
shipped=(cfgpage.exe cfgsend.exe cfgrecord.exe cfgmodule.exe cfgsample.exe)
# The Windows versions each program's manifest names: Vista, 7, 8, 8.1, 10 and 11.
supported_os=(e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a
              4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78
              8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a)

# The value of string KEY in the version resource of FILE: the strings of the
# resource are UTF-16, each key followed by its value.
version_value() {
  strings -el "$2" | awk -v key="$1" 'found { print; exit } $0 == key { found = 1 }'
}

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

# check_tree TREE: the checks above on one tree; fails when one of them fails.
check_tree() {
  local tree=$1 objdump format files company copyright tree_failed file header found_format
  local os subsystem characteristics name id pair key want_value found_value library def
  local exported named program
  objdump=$(sed -n 's/^CMAKE_OBJDUMP:[A-Z]*=//p' "$tree/CMakeCache.txt" 2>/dev/null || true)
  case $(basename "${objdump:-none}") in
    x86_64-w64-mingw32-objdump) format=pei-x86-64 ;;
    i686-w64-mingw32-objdump) format=pei-i386 ;;
    *)
      echo "check-windows-version: $tree is not a configured Windows tree" \
           "(cmake --preset win64 or win32 first)" >&2
      return 1
      ;;
  esac
  shopt -s nullglob
  files=("$tree"/bin/*.exe "$tree"/bin/*.dll)
  shopt -u nullglob
  if [[ ${#files[@]} -eq 0 ]]; then
    echo "check-windows-version: no programs in $tree/bin (cmake --build the tree first)" >&2
    return 1
  fi
  company=$(sed -n 's/^CFGPAGE_COMPANY:STRING=//p' "$tree/CMakeCache.txt")
  copyright=$(sed -n 's/^CFGPAGE_COPYRIGHT:STRING=//p' "$tree/CMakeCache.txt")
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
    name=$(basename "$file")
    if [[ " ${shipped[*]} " == *" $name "* ]]; then
      if ! has_manifest_resource "$header" || ! grep -qa 'level="asInvoker"' "$file"; then
        echo "check-windows-version: $file: no manifest resource with the asInvoker" \
             "execution level" >&2
        tree_failed=1
      fi
      for id in "${supported_os[@]}"; do
        if ! grep -qa "<supportedOS Id=\"{$id}\"/>" "$file"; then
          echo "check-windows-version: $file: its manifest does not name the Windows version" \
               "{$id} (supportedOS)" >&2
          tree_failed=1
        fi
      done
    fi
    if [[ $name == cfgpage.exe ]] &&
       ! grep -qa '<gdiScaling xmlns="http://schemas.microsoft.com/SMI/2017/WindowsSettings">true</gdiScaling>' "$file"; then
      echo "check-windows-version: $file: its manifest does not ask for GDI scaling" >&2
      tree_failed=1
    fi
    if [[ " ${shipped[*]} " == *" $name "* || $name == cfgpage-*.dll ]]; then
      for pair in "CompanyName=$company" "LegalCopyright=$copyright"; do
        key=${pair%%=*} want_value=${pair#*=}
        found_value=$(version_value "$key" "$file")
        if [[ -z $want_value || $found_value != "$want_value" ]]; then
          echo "check-windows-version: $file: version resource's $key is" \
               "\"$found_value\", the tree's cache sets \"$want_value\"" >&2
          tree_failed=1
        fi
      done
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
         "every program terminal-server aware; ${shipped[*]} with the asInvoker manifest" \
         "naming Vista to 10/11, the utility's with GDI scaling; company and copyright" \
         "\"$company\", \"$copyright\" in the package's programs and modules;" \
         "cfgpagesend.dll exports" $exported
  else
    return 1
  fi
}

# The trees at once, each a process of its own (a tree takes seconds: a few
# processes a file); their reports in the order of the trees.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
checks=()
for i in "${!trees[@]}"; do
  check_tree "${trees[$i]}" >"$reports/$i.out" 2>"$reports/$i.err" &
  checks+=($!)
done
failed=0
for i in "${!trees[@]}"; do
  wait "${checks[$i]}" || failed=1
  cat "$reports/$i.out"
  cat "$reports/$i.err" >&2
done
exit "$failed"
