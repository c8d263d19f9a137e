#!/bin/sh
# Builds a resource module (a resource-only DLL) from a resource script of
# this folder with mingw-w64; see BUILDING.txt.
#
#   sh build-mingw.sh cfgpage-xx.rc      writes cfgpage-xx.dll beside the script
set -eu
if [ $# -ne 1 ]; then
  echo "usage: sh build-mingw.sh cfgpage-xx.rc" >&2
  exit 2
fi
prefix=${MINGW_PREFIX:-i686-w64-mingw32}
script=$1
base=${script%.rc}
# The ids, the layout rows and the icon are found beside the script.
folder=$(dirname "$script")
for tool in "$prefix-windres" "$prefix-gcc"; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "build-mingw.sh: $tool is missing (install mingw-w64)" >&2; exit 1; }
done
"$prefix-windres" --input-format=rc --output-format=coff --include-dir="$folder" \
  -i "$script" -o "$base.o"
"$prefix-gcc" -shared -nostdlib -Wl,-e,0 \
  -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0 \
  -Wl,--major-os-version,6 -Wl,--minor-os-version,0 \
  -o "$base.dll" "$base.o"
rm -f "$base.o"
echo "build-mingw.sh: wrote $base.dll"
