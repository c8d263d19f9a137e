#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in a private prefix.
#
#   scripts/wine-run.sh --prefix=DIR PROGRAM.exe [ARGS...]
#   scripts/wine-run.sh --worker-prefix=DIR PROGRAM.exe [ARGS...]
#
# The prefix is DIR, else $WINEPREFIX; with --worker-prefix, in a test that a
# ctest worker runs, that worker's own copy of DIR (wine_worker_prefix in
# wine-lib.sh; the Windows tests' runner). On first use the prefix is created with
# its settings ("Arial" mapped to Liberation Sans, Arial's metrics, and the
# others of wine_settings in wine-lib.sh).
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

# The script's folder, without a program start (see wine_use_prefix).
here=${BASH_SOURCE[0]%/*}
[[ $here != "${BASH_SOURCE[0]}" ]] || here=.
. "$here/wine-lib.sh"

dir=${WINEPREFIX:-}
if [[ ${1:-} == --prefix=* ]]; then
  dir=${1#--prefix=}
  shift
elif [[ ${1:-} == --worker-prefix=* ]]; then
  dir=$(wine_worker_prefix "${1#--worker-prefix=}")
  shift
fi
[[ $# -ge 1 && -n $dir ]] ||
  fail --code 2 "usage: scripts/wine-run.sh --prefix=DIR|--worker-prefix=DIR PROGRAM [ARGS...]"
wine_use_prefix "$dir"
wine_ready $$ known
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
# program's standard error goes to the log and to the caller. The end mark
# (written here once the program has ended) is not passed on: it makes the
# splitter create `drained`, which tells that every line the
# program wrote before it ended has been passed on. The splitter then goes on
# with the lines of processes the program left running, which may hold its
# standard error for as long as they run.
split_stderr() {
  awk -v tag="[$$]" -v logfile="$wine_log" -v mark="$end_mark" -v drained="$drained" '
    { ended = 0 }
    length($0) >= length(mark) && substr($0, length($0) - length(mark) + 1) == mark {
      # After a last line without its line end, the mark ends that line.
      ended = 1
      $0 = substr($0, 1, length($0) - length(mark))
      if ($0 == "") { printf "" > drained; close(drained); next }
    }
    { print tag, $0 >> logfile; fflush(logfile) }
    !/^ *([0-9]+\.[0-9]+:)?([0-9a-f]+:)*(err|warn|fixme|trace):/ { print > "/dev/stderr"; fflush("/dev/stderr") }
    ended { printf "" > drained; close(drained) }
  ' >/dev/null
}

wine_note "start: $* (DISPLAY=$DISPLAY)"
drained=$state/drained.$$
[[ ! -e $drained ]] || rm -f "$drained"
end_mark="wine-run: end of program $$ $RANDOM$RANDOM"
# The splitter may outlive this script (see below): it keeps none of the
# caller's open files, such as the pipe whose end tells a caller's probe to end.
exec 4> >(close_inherited_files && split_stderr)
rc=0
(close_inherited_files && WINEDEBUG=$CFGPAGE_WINE_CHANNELS exec "${WINE_START[@]}" "$@") 2>&4 || rc=$?
# The program's last lines reach the caller before this script ends: they
# stand in the pipe before the end mark, and the splitter marks when it has
# read that far. It is not enough to wait for the splitter to end, since a
# process that the program left running (Wine's desktop) keeps the pipe open,
# nor to wait a moment, which a loaded machine outlasts. The limit is reached
# only by a splitter that hangs.
echo "$end_mark" >&4
exec 4>&-
for ((i = 0; i < 1200; i++)); do
  [[ -e $drained ]] && break
  sleep 0.05
done
[[ -e $drained ]] ||
  echo "wine-run: the program's standard error was not passed on in full within 60 s" >&2
[[ ! -e $drained ]] || rm -f "$drained"
wine_note "end: exit code $rc: $1"
if [[ $rc -ne 0 && -z ${CFGPAGE_WINE_EXIT_EXPECTED:-} ]]; then
  echo "wine-run: ${1##*/} ended with exit code $rc; Wine's messages for this start are the lines tagged [$$] in $wine_log" >&2
fi
exit "$rc"
