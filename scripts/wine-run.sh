#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in a private prefix.
#
#   scripts/wine-run.sh [--prefix=DIR] PROGRAM.exe [ARGS...]
#
# The prefix defaults to $WINEPREFIX, else build/wineprefix. On first use the
# prefix is created and "Arial" is mapped to Liberation Sans (Arial's metrics).
# Without a DISPLAY, a headless X server is started for the prefix and reused
# by later calls; a persistent wineserver keeps each start cheap.
# scripts/wine-ready.sh makes all of that ready ahead of a run;
# scripts/wine-stop.sh ends it.
#
# Wine's messages for each start go to the log beside the prefix (wine.log);
# the program's own standard error reaches the caller too. When the program
# ends with an exit code other than 0, a line on standard error names the log.
# With WINEDEBUG set by the caller, Wine's messages go to the caller instead.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/wine-lib.sh"

dir=${WINEPREFIX:-$here/../build/wineprefix}
if [[ ${1:-} == --prefix=* ]]; then
  dir=${1#--prefix=}
  shift
fi
[[ $# -ge 1 ]] || { echo "usage: scripts/wine-run.sh [--prefix=DIR] PROGRAM [ARGS...]" >&2; exit 2; }
wine_use_prefix "$dir"
wine_ready $$
trap 'wine_user_remove $$' EXIT

# The program gets none of the caller's other open files: Wine's desktop
# process, started by the first program with a window, outlives it and would
# hold them (a lock its caller's caller holds while it prints, say).
if [[ -n $wine_caller_debug ]]; then
  rc=0
  (close_inherited_files && exec "${WINE_START[@]}" "$@") || rc=$?
  exit "$rc"
fi

# Wine's lines (…:err:channel:…) go to the log only; every other line of the
# program's standard error goes to the log and to the caller.
split_stderr() {
  awk -v tag="[$$]" -v logfile="$wine_log" '
    { print tag, $0 >> logfile; fflush(logfile) }
    !/^ *([0-9]+\.[0-9]+:)?([0-9a-f]+:)*(err|warn|fixme|trace):/ { print > "/dev/stderr"; fflush("/dev/stderr") }
  ' >/dev/null
}

wine_note "start: $* (DISPLAY=$DISPLAY)"
exec 4> >(split_stderr)
splitter=$!
rc=0
(close_inherited_files && WINEDEBUG=$CFGPAGE_WINE_CHANNELS exec "${WINE_START[@]}" "$@") 2>&4 || rc=$?
exec 4>&-
# Let the last lines reach the log before naming it; a process the program
# left running may hold its standard error, so do not wait for long.
for _ in $(seq 1 20); do
  kill -0 "$splitter" 2>/dev/null || break
  sleep 0.05
done
wine_note "end: exit code $rc: $1"
if [[ $rc -ne 0 && -z ${CFGPAGE_WINE_EXIT_EXPECTED:-} ]]; then
  echo "wine-run: $(basename "$1") ended with exit code $rc; Wine's messages for this start are the lines tagged [$$] in $wine_log" >&2
fi
exit "$rc"
