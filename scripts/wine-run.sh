#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in a private prefix.
#
#   scripts/wine-run.sh [--prefix=DIR] PROGRAM.exe [ARGS...]
#
# The prefix defaults to $WINEPREFIX, else build/wineprefix. On first use the
# prefix is created and "Arial" is mapped to Liberation Sans (Arial's metrics).
# Without a DISPLAY, a headless X server is started for the prefix and reused
# by later calls; a persistent wineserver keeps each start cheap.
# scripts/wine-stop.sh ends both.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=${WINEPREFIX:-$here/../build/wineprefix}
if [[ ${1:-} == --prefix=* ]]; then
  prefix=${1#--prefix=}
  shift
fi
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

state=$prefix.state          # beside the prefix: display number, lock
mkdir -p "$state"

# A display of our own when none is given.
if [[ -z ${DISPLAY:-} ]]; then
  exec 8>"$state/display.lock"
  flock 8
  disp=""
  if [[ -f $state/display ]]; then
    disp=$(cat "$state/display")
    if ! xdpyinfo -display ":$disp" >/dev/null 2>&1 && ! [[ -e /tmp/.X11-unix/X$disp ]]; then
      disp=""
    fi
  fi
  if [[ -z $disp ]]; then
    for n in $(seq 90 190); do
      [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
      setsid Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 < /dev/null &
      for _ in $(seq 1 50); do
        [[ -e /tmp/.X11-unix/X$n ]] && break
        sleep 0.1
      done
      if [[ -e /tmp/.X11-unix/X$n ]]; then
        disp=$n
        echo "$n" > "$state/display"
        echo $! > "$state/xvfb.pid"
        break
      fi
    done
  fi
  flock -u 8
  [[ -n $disp ]] || { echo "wine-run: no X display could be started" >&2; exit 97; }
  export DISPLAY=:$disp
fi

# The prefix, made once.
exec 9>"$state/prefix.lock"
flock 9
if [[ ! -f $prefix/system.reg ]]; then
  "$WINE" wineboot -i >/dev/null 2>&1 || true
  "$WINESERVER" -w
  tmp=$(mktemp --suffix=.reg)
  cat > "$tmp" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Arial Bold"="Liberation Sans Bold"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
REG
  "$WINE" regedit /S "Z:${tmp//\//\\}" >/dev/null 2>&1 || true
  rm -f "$tmp"
  "$WINESERVER" -w
fi

# A persistent server: each program start then costs a fraction of a second.
# Wine's background services start with the first program of a server; they are
# started here with their output sent nowhere, since they outlive the program
# and would otherwise keep the caller's output open (a test runner reading it
# would wait forever).
server_id=$(printf '%x-%x' $(stat -c '%d %i' "$prefix"))
server_running() {
  local pid
  for pid in $(pgrep -x 'wineserver(64)?' 2>/dev/null); do
    [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == */server-$server_id ]] && return 0
  done
  return 1
}
if ! server_running; then
  "$WINESERVER" -p >/dev/null 2>&1 < /dev/null || true
  "$WINE" wineboot >/dev/null 2>&1 < /dev/null || true
fi
flock -u 9

exec "$WINE" "$@"
