#!/usr/bin/env bash
# Ends the wineserver (with the programs of the prefix) and the headless X
# server that wine-run.sh or wine-ready.sh started for a prefix, and waits
# until both are gone.
#   scripts/wine-stop.sh [PREFIX]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/wine-lib.sh"
dir=${1:-${WINEPREFIX:-$here/../build/wineprefix}}
[[ -d $dir ]] || exit 0
wine_use_prefix "$dir"
wine_lock
if wine_server_running; then
  wine_note "stopping the wineserver"
  "$WINESERVER" -k >/dev/null 2>&1 9>&-
fi
if [[ -f $state/display ]]; then
  read -r n pid start <"$state/display" || true
  # Only the server this prefix started: the process id must still be that Xvfb.
  if [[ -n ${pid:-} && $(cat "/proc/$pid/comm" 2>/dev/null) == Xvfb &&
        $(process_start "$pid") == "${start:-}" ]]; then
    wine_note "stopping the headless X server :$n (process $pid)"
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
  fi
  rm -f "$state/display" "$state/display.number"
fi
rm -f "$state/xvfb.pid"  # left by earlier versions of these scripts
wine_unlock
exit 0
