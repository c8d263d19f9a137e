# Shell functions behind wine-run.sh, wine-ready.sh and wine-stop.sh: one
# prefix, its persistent wineserver and, when the caller gives no DISPLAY, a
# headless X server of its own. Sourced, not run.
#
# Every Wine start that these scripts make sends its standard error, with the
# debug channels below, to the tree's Wine log: <folder of the prefix>/wine.log
# (build/win64/wine.log for the x86_64 tree). A caller that sets WINEDEBUG
# itself gets Wine's messages on its own standard error instead, as before.

# The 64-bit loader on these machines; the 32-bit test machine names its own
# (/usr/lib/wine/wine) in CFGPAGE_WINE.
WINE=${CFGPAGE_WINE:-/usr/lib/wine/wine64}
WINESERVER=/usr/lib/wine/wineserver

# How every Wine program is started: the loader without address-space
# randomization (setarch -R), which the programs it starts inherit. Wine's
# fault, worked around here: Debian's Wine 8.0 comes without Wine's
# preloader, which reserves the shared user data at 0x7ffe0000 before
# anything else is mapped. The loader is linked at 0x7d000000, and the kernel
# puts the C heap (the program break) at a random place up to 1 GB above the
# loader's end; in about one start in 5,000 the heap (some 130 KB by then)
# covers 0x7ffe0000 when Wine's ntdll maps the shared user data there, and
# the start ends at once with exit code 1 and "failed to map the shared user
# data: c0000018" (STATUS_CONFLICTING_ADDRESSES), printed only when Wine's
# err channel is on. Any process may meet it: a program, or Wine's desktop
# process started on a program's behalf. Without the randomization the heap
# starts right after the loader, at 0x7d005000, 48 MB below 0x7ffe0000, and
# never reaches there before Wine has taken that page.
# (Repeated on purpose by moving the program break over 0x7ffe0000 in a
# library's constructor: the start fails with exactly that message.)
WINE_START=(setarch -R "$WINE")

. "${BASH_SOURCE[0]%/*}/script-lib.sh"

# The one way to start a Windows program is scripts/wine-run.sh, which makes
# the prefix ready, counts the program as a user of it and logs Wine's
# messages. Inside this library and those scripts the loader starts as
# WINE_START; a script that starts many programs in a row in a prefix it has
# made ready (scripts/wine-ready.sh --user=PID) may skip wine-run.sh's checks,
# which cost more than half a second a start, with wine_start_ready.

# wine_start_ready [--limit SECONDS] PREFIX DISPLAY PROGRAM [ARGS...]: starts
# PROGRAM in PREFIX, made ready before, on DISPLAY, with the caller's WINEDEBUG
# (Wine's messages on the caller's standard error); with --limit, ended after
# SECONDS (exit code 124, or 137 when it had to be killed).
wine_start_ready() {
  local ended_after=()
  if [[ $1 == --limit ]]; then
    ended_after=(timeout -k 5 "$2")
    shift 2
  fi
  "${ended_after[@]}" env WINEPREFIX="$1" DISPLAY="$2" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}" \
    "${WINE_START[@]}" "${@:3}"
}

# wine_server_stop PREFIX: ends the prefix's wineserver and every program of
# it at once (a run that hangs).
wine_server_stop() {
  WINEPREFIX=$1 "$WINESERVER" -k >/dev/null 2>&1
}

# Wine's version, as its loader says it.
wine_version() {
  "$WINE" --version 2>/dev/null
}

# Errors of every channel and the DLLs each process loads (its program file
# first), each line with the time and the Windows process and thread: enough to
# see how far a start got and what stopped it, a few dozen lines a start.
CFGPAGE_WINE_CHANNELS=${CFGPAGE_WINE_CHANNELS:-+timestamp,+pid,err+all,fixme-all,+loaddll}

# wine_use_prefix DIR: the prefix, its state folder (display, lock) and its log.
# Every step of a program start is made of shell built-ins where it can: in
# the emulated 32-bit machine each process the script starts costs a quarter
# of a second, and a start used to spend more in its checks than in Wine.
wine_use_prefix() {
  [[ -d $1 ]] || mkdir -p "$1"
  prefix=$(cd "$1" && pwd)
  state=$prefix.state
  wine_log=${prefix%/*}/wine.log
  [[ -d $state ]] || mkdir -p "$state"
  export WINEPREFIX=$prefix
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
  # Set by the caller: the caller's channels, on the caller's standard error.
  wine_caller_debug=${WINEDEBUG:-}
}

# A line of our own in the log, tagged with this script's process id.
wine_note() {
  local now=${EPOCHREALTIME/,/.}
  printf '%(%F %T)T.%s [%s] %s\n' "${now%.*}" "${now: -6:3}" "$$" "$*" >>"$wine_log"
}

# wine_fail CODE WHAT: says what is missing, names the log, and exits.
wine_fail() {
  local code=$1
  shift
  wine_note "FAILED: $*"
  fail_tag=wine fail --code "$code" "$* (Wine's log: $wine_log)"
}

# wine_logged SECONDS COMMAND...: a Wine start of the set-up (wineboot,
# regedit, wineserver) with its output in the log only, ended after SECONDS:
# a wineboot whose server went away waits forever. It gets none of the
# caller's other open files: whatever it leaves running (the server, Wine's
# services) must not hold the prefix's lock or a lock of the caller's.
wine_logged() {
  local limit=$1 rc=0
  shift
  wine_note "run: $*"
  (
    close_inherited_files
    WINEDEBUG=${wine_caller_debug:-$CFGPAGE_WINE_CHANNELS} exec timeout -k 5 "$limit" "$@"
  ) </dev/null >>"$wine_log" 2>&1 || rc=$?
  if [[ $rc -eq 124 ]]; then
    wine_note "no end within $limit s: $*"
  elif [[ $rc -ne 0 ]]; then
    wine_note "exit code $rc: $*"
  fi
  return "$rc"
}

# Takes the prefix's lock (descriptor 9) for the set-up steps.
wine_lock() {
  exec 9>"$state/lock"
  flock 9
}
wine_unlock() {
  flock -u 9
  exec 9>&-
}

# Whether an X display answers.
display_answers() {
  timeout 20 xdpyinfo -display "$1" >/dev/null 2>&1
}

# The caller's DISPLAY answers (none given: wine-ready.sh starts a headless
# one). Checked by each script before its first step.
check_display() {
  [[ -z ${DISPLAY:-} ]] && return 0
  command -v xdpyinfo >/dev/null || fail "xdpyinfo is missing; scripts/setup.sh installs it"
  display_answers "$DISPLAY" ||
    fail "DISPLAY=$DISPLAY names no X server that answers; start that server, or unset DISPLAY to run on a headless one"
}

# The prefix's own headless X server, as its state folder $1 records it:
# "NUMBER PROCESS START" (see wine_start_display). Fails when none is recorded.
read_display_state() {
  local line
  [[ -f $1/display ]] && read -r line <"$1/display" && echo "$line"
}

# Forgets the headless X server of the state folder $1 (once it is ended).
forget_display_state() {
  rm -f "$1/display" "$1/display.number" "$1/xvfb.pid"
}

# The X display that the programs of the prefix $1 appear on: the caller's,
# or the prefix's own headless one.
prefix_display() {
  if [[ -n ${DISPLAY:-} ]]; then
    echo "$DISPLAY"
    return 0
  fi
  local n rest
  read -r n rest < <(read_display_state "$1.state") && [[ -n $n ]] && echo ":$n"
}

# The start time of a process (clock ticks since boot), to tell a process from
# a later one that got the same id.
process_start() {
  local line fields
  read -r line 2>/dev/null <"/proc/$1/stat" || return 0
  read -ra fields <<<"${line##*) }"
  echo "${fields[19]}"
}

# The number of the prefix's own headless X server, when that server still
# runs and answers; fails otherwise.
# With "known", a server that still runs as the one recorded is taken without
# asking it: it answered when it was started.
wine_own_display() {  # [known]
  local n="" pid="" start="" comm=""
  [[ -f $state/display ]] && read -r n pid start <"$state/display"
  [[ -n $n && -n $pid && -n $start ]] || return 1
  read -r comm 2>/dev/null <"/proc/$pid/comm" || return 1
  [[ $comm == Xvfb && $(process_start "$pid") == "$start" ]] || return 1
  [[ ${1:-} == known ]] || display_answers ":$n" || return 1
  echo "$n"
}

# Starts a headless X server for the prefix. The server picks a free display
# number itself (-displayfd), which no other caller can take at the same time,
# and writes it only once it accepts clients.
wine_start_display() {
  local fdfile=$state/display.number pid n="" i
  rm -f "$state/display"
  : >"$fdfile"
  wine_note "starting a headless X server"
  (
    close_inherited_files
    exec setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile"
  ) </dev/null >>"$wine_log" 2>&1 &
  pid=$!
  for ((i = 0; i < 600; i++)); do  # 60 s: a loaded machine is slow to start it
    if [[ $(wc -l <"$fdfile") -ge 1 ]]; then
      read -r n <"$fdfile"
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $n ]]; then
    kill "$pid" 2>/dev/null
    wine_fail 97 "no headless X server could be started (Xvfb ended or gave no display number within 60 s)"
  fi
  display_answers ":$n" || wine_fail 97 "the headless X server :$n (Xvfb process $pid) does not answer"
  echo "$n $pid $(process_start "$pid")" >"$state/display"
  wine_note "headless X server :$n, process $pid"
}

# Sets DISPLAY: the caller's, when it answers, else the prefix's own.
wine_display_own=no
wine_display_ready() {
  if [[ -n ${DISPLAY:-} ]]; then
    display_answers "$DISPLAY" ||
      wine_fail 97 "DISPLAY=$DISPLAY names no X server that answers; start it, or unset DISPLAY to use a headless one"
    return 0
  fi
  local n
  if ! n=$(wine_own_display "${1:-}"); then
    wine_start_display
    n=$(wine_own_display) || wine_fail 97 "the headless X server of $prefix does not answer"
  fi
  wine_display_own=yes
  export DISPLAY=:$n
}

# The prefix's settings, written in this one place, as a registry file for
# regedit (REGEDIT4) on standard output:
# - "Arial" drawn with Liberation Sans (Arial's metrics); with --system-fonts
#   no such stand-in (the key is deleted), so that Wine picks a font of the
#   character set asked for, as Windows does (the Japanese case);
# - a program that faults ends with Wine's report on standard error instead of
#   a dialog that waits for a person;
# - on the prefix's own headless display (no window manager) Wine manages and
#   frames the windows itself, so that a hidden or destroyed window does not
#   wait for a window manager and pictures show the captions; on a display of
#   the caller's, the window manager's settings stand.
# The user's locale is the caller's LC_ALL, under which the prefix's server and
# services start (see wine_server_ready); the user's country is a case's own.
wine_settings() {  # [--system-fonts]
  echo REGEDIT4
  echo
  if [[ ${1:-} == --system-fonts ]]; then
    echo '[-HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
  else
    echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    echo '"Arial"="Liberation Sans"'
    echo '"Arial Bold"="Liberation Sans Bold"'
  fi
  echo
  echo '[HKEY_CURRENT_USER\Software\Wine\WineDbg]'
  echo '"ShowCrashDialog"=dword:00000000'
  if [[ $wine_display_own == yes ]]; then
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]'
    echo '"Managed"="N"'
    echo '"Decorated"="N"'
  fi
}

# wine_write_settings SECONDS [--system-fonts]: writes the prefix's settings
# with one regedit start, its output in the log.
wine_write_settings() {
  local limit=$1 tmp rc=0
  shift
  tmp=$(mktemp --suffix=.reg)
  wine_settings "$@" >"$tmp"
  wine_logged "$limit" "${WINE_START[@]}" regedit /S "Z:${tmp//\//\\}" || rc=$?
  rm -f "$tmp"
  return "$rc"
}

# The options of wine_settings that the caller asks for (wine-ready.sh
# --system-fonts), from the prefix's making on.
wine_settings_options=()

# Makes the prefix once, with its settings (wine_settings).
wine_prefix_ready() {
  [[ -f $prefix/system.reg ]] && return 0
  wine_note "creating the prefix $prefix"
  wine_logged 300 "${WINE_START[@]}" wineboot -i || true
  wine_logged 120 "$WINESERVER" -w || true
  wine_write_settings 120 "${wine_settings_options[@]}" || true
  wine_logged 120 "$WINESERVER" -w || true
  [[ -f $prefix/system.reg ]] || wine_fail 98 "the Wine prefix $prefix could not be created"
}

# Whether the prefix's wineserver runs. Servers are told apart by their
# folder, which is named after the prefix's device and inode; only a process
# of the caller's counts (anyone may start a program named wineserver in a
# folder of that name).
# The server found is recorded in the state folder ("PROCESS START"), and a
# later call that finds that process still running takes it without a search.
wine_server_running() {
  local id pid start="" line
  if [[ -f $state/server ]] && read -r pid start <"$state/server" && [[ -n $start ]] &&
    [[ -O /proc/$pid && $(process_start "$pid") == "$start" ]]; then
    return 0
  fi
  id=$(printf '%x-%x' $(stat -c '%d %i' "$prefix"))
  for pid in $(pgrep -u "$EUID" -x 'wineserver(32|64)?' 2>/dev/null); do
    if [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == */server-$id ]]; then
      echo "$pid $(process_start "$pid")" >"$state/server"
      return 0
    fi
  done
  rm -f "$state/server"
  return 1
}

# A persistent server: each program start then costs a fraction of a second.
# Wine's background services start with the first program of a server; they
# are started here, by wineboot, with their output in the log, since they
# outlive the program and would otherwise keep the caller's output open (a test
# runner reading it would wait forever).
wine_server_ready() {
  wine_server_running && return 0
  wine_note "starting the wineserver"
  wine_logged 30 "$WINESERVER" -p || true
  # The server goes to the background at once and settles in its folder a
  # moment later: wait for that, up to 20 s on a loaded machine.
  local i
  for ((i = 0; i < 200; i++)); do
    wine_server_running && break
    sleep 0.1
  done
  wine_server_running || wine_fail 98 "the wineserver of $prefix did not start within 20 s"
  wine_logged 120 "${WINE_START[@]}" wineboot ||
    wine_fail 98 "wineboot did not finish in $prefix (exit code $?)"
  wine_server_running || wine_fail 98 "the wineserver of $prefix ended while Wine's services started"
}

# The runs that use the prefix: a file per process in $state/users, named by
# its id and holding its start time. wine-stop.sh leaves the server and the
# display alone while another of them still runs: stopping the server ends
# every program of the prefix at once with exit code 1 and no output, which is
# how a test listing died when one script's stop met another script's start.
# Files of processes that have ended do not count; they are removed.
wine_user_add() {  # PID
  [[ -d $state/users ]] || mkdir -p "$state/users"
  process_start "$1" >"$state/users/$1"
}
wine_user_remove() {  # PID
  rm -f "$state/users/$1"
}
wine_other_users() {  # PID: prints the ids of the other runs that still use the prefix
  local file id
  for file in "$state/users"/*; do
    [[ -f $file ]] || continue
    id=${file##*/}
    [[ $id == "$1" ]] && continue
    if [[ -n $(process_start "$id") && $(process_start "$id") == "$(cat "$file" 2>/dev/null)" ]]; then
      echo "$id"
    else
      rm -f "$file"
    fi
  done
}

# Everything a program start needs, under the prefix's lock; the process PID
# (none when empty) counts as a user of the prefix from then on. With "known"
# (a program start), a headless X server that runs as recorded is not asked
# again.
wine_ready() {  # PID [known]
  wine_lock
  wine_display_ready "${2:-}"
  wine_prefix_ready
  wine_server_ready
  [[ -z $1 ]] || wine_user_add "$1"
  wine_unlock
}
