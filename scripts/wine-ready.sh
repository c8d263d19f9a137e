#!/usr/bin/env bash
# Makes a prefix ready for a run and checks it: the X display (the caller's
# DISPLAY, else a headless X server of the prefix's own), the prefix itself,
# its persistent wineserver with Wine's background services, and one program
# start, which writes the prefix's settings (wine_settings in wine-lib.sh;
# with --system-fonts, no stand-in for Arial). The test command calls it
# before ctest, so that no test and no test listing is the first Wine start of
# a run; the demo, the benchmark, the storm and every end-to-end case call it
# before their first program. Says what is missing and names the log when a
# step fails.
#
#   scripts/wine-ready.sh --prefix=DIR [--user=PID] [--system-fonts]
#
# The prefix is DIR, else $WINEPREFIX. With --user, the
# process PID (a script that runs several programs) counts as a user of the
# prefix until it ends or calls scripts/wine-stop.sh --user=PID; the server
# and the headless X server are stopped by the last user's wine-stop.sh,
# never under another run's feet.
# Prints the DISPLAY that the prefix's programs use.
set -euo pipefail
# The script's folder, without a program start (see wine_use_prefix).
here=${BASH_SOURCE[0]%/*}
[[ $here != "${BASH_SOURCE[0]}" ]] || here=.
. "$here/wine-lib.sh"

usage="usage: scripts/wine-ready.sh --prefix=DIR [--user=PID] [--system-fonts]"
dir=${WINEPREFIX:-}
user=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --prefix=*) dir=${1#--prefix=} ;;
    --user=*) user=${1#--user=} ;;
    --system-fonts) wine_settings_options=(--system-fonts) ;;
    *) fail --code 2 "$usage" ;;
  esac
  shift
done
[[ -n $dir ]] || fail --code 2 "$usage"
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
# One program start through the server, which writes the prefix's settings.
# Once for each server and set of settings: a later call (each end-to-end
# case makes sure of its prefix) that finds the server it set up still
# running takes it as ready.
server=""
[[ ! -f $state/server ]] || read -r server <"$state/server"
done_for=""
[[ ! -f $state/checked ]] || read -r done_for <"$state/checked"
# The server and the options, as read back: read drops a space at the end,
# which the options, when there are none, would leave.
this=$server
[[ ${#wine_settings_options[@]} -eq 0 ]] || this+=" ${wine_settings_options[*]}"
if [[ -n $server && $this == "$done_for" ]]; then
  wine_note "ready: DISPLAY=$DISPLAY (settings written for server $server before)"
  echo "wine: prefix $prefix ready, wineserver running (set up before), DISPLAY=$DISPLAY"
  exit 0
fi
wine_write_settings 120 "${wine_settings_options[@]}" ||
  wine_fail 98 "a program start in $prefix failed (regedit of the prefix's settings ended with $?)"
[[ -z $server ]] || echo "$this" >"$state/checked"
wine_note "ready: DISPLAY=$DISPLAY"
echo "wine: prefix $prefix ready, wineserver running, DISPLAY=$DISPLAY ($((SECONDS - started)) s; log $wine_log)"
