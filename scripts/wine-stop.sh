#!/usr/bin/env bash
# Ends the wineserver and the headless X server that wine-run.sh started for a prefix.
#   scripts/wine-stop.sh [PREFIX]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=${1:-${WINEPREFIX:-$here/../build/wineprefix}}
[[ -d $prefix ]] || exit 0
prefix=$(cd "$prefix" && pwd)
WINEPREFIX=$prefix /usr/lib/wine/wineserver -k >/dev/null 2>&1
state=$prefix.state
if [[ -f $state/xvfb.pid ]]; then
  kill "$(cat "$state/xvfb.pid")" >/dev/null 2>&1
  rm -f "$state/xvfb.pid" "$state/display"
fi
exit 0
