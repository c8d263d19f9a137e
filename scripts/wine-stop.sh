#!/usr/bin/env bash
# Ends the wineserver (with the programs of the prefix) and the headless X
# server that wine-run.sh or wine-ready.sh started for a prefix, and waits
# until both are gone: unless another run still uses the prefix (see
# wine-ready.sh), which then stops them when it ends.
#
#   scripts/wine-stop.sh [--user=PID] [--force] PREFIX
#
# PREFIX defaults to $WINEPREFIX.
# --user=PID: the caller's own use of the prefix ends here (it does not count
# as another run). --force: stop even while other runs use the prefix.
set -uo pipefail
# The script's folder, without a program start (see wine_use_prefix).
here=${BASH_SOURCE[0]%/*}
[[ $here != "${BASH_SOURCE[0]}" ]] || here=.
. "$here/wine-lib.sh"
user=""
force=no
dir=${WINEPREFIX:-}
usage="usage: scripts/wine-stop.sh [--user=PID] [--force] PREFIX"
while [[ $# -gt 0 ]]; do
  case $1 in
    --user=*) user=${1#--user=} ;;
    --force) force=yes ;;
    -*) fail --code 2 "$usage" ;;
    *) dir=$1 ;;
  esac
  shift
done
[[ -n $dir ]] || fail --code 2 "$usage"
[[ -d $dir ]] || exit 0
wine_use_prefix "$dir"
wine_lock
[[ -z $user ]] || wine_user_remove "$user"
others=$(wine_other_users "$user" | tr '\n' ' ')
if [[ -n $others && $force == no ]]; then
  wine_note "not stopping: the prefix is still used by process(es) $others"
  echo "wine-stop: $prefix is still used by process(es) ${others% }; its wineserver stays up" >&2
  wine_unlock
  exit 0
fi
if wine_server_running; then
  wine_note "stopping the wineserver"
  timeout -k 5 60 "$WINESERVER" -k >/dev/null 2>&1 9>&-
fi
if read -r n pid start < <(read_display_state "$state"); then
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
fi
forget_display_state "$state"
wine_unlock
exit 0
