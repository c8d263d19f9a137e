#!/usr/bin/env bash
# The test command: installs what is missing from Debian's packages, builds
# the three trees (native with sanitizers, x86_64 Windows, i686 Windows), runs
# every native test, every Windows and end-to-end test under 64-bit Wine, a
# short fuzzing run, and builds the release packages.
#
#   scripts/test.sh            everything
#   FUZZ_SECONDS=0 scripts/test.sh   skips the fuzzing run
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/setup.sh
scripts/cups-setup.sh

jobs=$(nproc)
stop_wine() { scripts/wine-stop.sh "$root/build/win64/wineprefix"; }
trap stop_wine EXIT

for preset in host win64 win32; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
done

echo "== Windows version and processor in the headers of both Windows trees"
# The 32-bit programs cannot run here; their headers are read instead.
scripts/check-windows-version.sh build/win64 build/win32

echo "== native tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
ctest --preset host -j"$jobs"

echo "== packages"
# Built before the Windows tests: one of them runs a job from the unpacked ZIP.
for preset in win64 win32; do
  cmake --build --preset "$preset" --target package
done

echo "== Windows and end-to-end tests under Wine"
# One at a time: they share the tree's registry, display and printer queue.
ctest --preset win64 --timeout 600

if [[ ${FUZZ_SECONDS:-20} != 0 && -x scripts/fuzz.sh ]]; then
  echo "== fuzzing for ${FUZZ_SECONDS:-20} s"
  scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
  scripts/fuzz.sh 10 tools
fi

echo "== all tests passed"
