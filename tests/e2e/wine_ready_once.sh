#!/usr/bin/env bash
# The prefix's settings are written once for each wineserver: a second
# scripts/wine-ready.sh that finds the server it set up still running takes
# the prefix as ready and starts no program (every end-to-end case makes sure
# of its prefix, and in the emulated 32-bit machine a start costs seconds).
#
#   wine_ready_once.sh TREE SOURCE
set -euo pipefail
tree=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$source/scripts/wine-lib.sh"
prefix=$(wine_worker_prefix "$tree/wineprefix")
trap '"$source/scripts/wine-stop.sh" --user=$$ "$prefix"' EXIT
"$source/scripts/wine-ready.sh" --prefix="$prefix" --user=$$
said=$("$source/scripts/wine-ready.sh" --prefix="$prefix" --user=$$)
echo "$said"
if [[ $said != *"(set up before)"* ]]; then
  echo "FAILED: the second call wrote the prefix's settings again"
  exit 1
fi
echo "ok: the second call took the prefix as ready"
