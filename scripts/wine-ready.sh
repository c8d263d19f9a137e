#!/usr/bin/env bash
# Makes a prefix ready for a run and checks it: the X display (the caller's
# DISPLAY, else a headless X server of the prefix's own), the prefix itself,
# its persistent wineserver with Wine's background services, and one program
# start. The test command calls it before ctest, so that no test and no test
# listing is the first Wine start of a run; the demo and the benchmark call it
# before their first program. Says what is missing and names the log when a
# step fails.
#
#   scripts/wine-ready.sh [--prefix=DIR] [--user=PID]
#
# The prefix defaults to $WINEPREFIX, else build/wineprefix. With --user, the
# process PID (a script that runs several programs) counts as a user of the
# prefix until it ends or calls scripts/wine-stop.sh --user=PID; the server
# and the headless X server are stopped by the last user's wine-stop.sh,
# never under another run's feet.
# Prints the DISPLAY that the prefix's programs use.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/wine-lib.sh"

dir=${WINEPREFIX:-$here/../build/wineprefix}
user=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --prefix=*) dir=${1#--prefix=} ;;
    --user=*) user=${1#--user=} ;;
    *) echo "usage: scripts/wine-ready.sh [--prefix=DIR] [--user=PID]" >&2; exit 2 ;;
  esac
  shift
done
[[ -x $WINE && -x $WINESERVER ]] ||
  fail_tag=wine fail --code 98 "$WINE or $WINESERVER is missing; scripts/setup.sh installs them"
command -v setarch >/dev/null ||
  fail_tag=wine fail --code 98 "setarch is missing (util-linux), which starts Wine without address-space randomization"
wine_use_prefix "$dir"

# One log per tree, kept across runs; the older half goes when it grows large.
if [[ -f $wine_log && $(stat -c %s "$wine_log") -gt $((32 * 1024 * 1024)) ]]; then
  mv -f "$wine_log" "$wine_log.old"
fi

started=$SECONDS
wine_note "making the prefix ready"
wine_ready "$user"
# One program start through the server: the registry of the prefix is read.
# Once for each server: a later call (each end-to-end case makes sure of the
# prefix) that finds the server it checked still running takes it as checked.
server=""
[[ ! -f $state/server ]] || read -r server <"$state/server"
checked=""
[[ ! -f $state/checked ]] || read -r checked <"$state/checked"
if [[ -n $server && $server == "$checked" ]]; then
  wine_note "ready: DISPLAY=$DISPLAY (server $server checked before)"
  echo "wine: prefix $prefix ready, wineserver running (checked before), DISPLAY=$DISPLAY"
  exit 0
fi
out=$(WINEDEBUG=${wine_caller_debug:-$CFGPAGE_WINE_CHANNELS} \
      "${WINE_START[@]}" reg query 'HKCU\Software\Wine\Fonts\Replacements' /v Arial 2>>"$wine_log" </dev/null) ||
  wine_fail 98 "a program start in $prefix failed (reg query ended with $?)"
grep -q 'Liberation Sans' <<<"$out" ||
  wine_fail 98 "the prefix $prefix lacks its font settings; remove it to have it made again"
[[ -z $server ]] || echo "$server" >"$state/checked"
wine_note "ready: DISPLAY=$DISPLAY"
echo "wine: prefix $prefix ready, wineserver running, DISPLAY=$DISPLAY ($((SECONDS - started)) s; log $wine_log)"
