#!/usr/bin/env bash
# The tests' own print server: a CUPS scheduler run from the build folder, with
# its own configuration, spool, socket and log, and two PDF queues whose pages
# land in the build folder. The machine's own print server is neither used nor
# changed, and no job printed by anyone else shows on these queues.
#
#   scripts/print-server.sh start   starts it when it does not answer yet, adds
#                                   the queues, and prints the variables that
#                                   point a program at it:
#                                     eval "$(scripts/print-server.sh start)"
#   scripts/print-server.sh stop    ends it
#
# Its folder is build/print-server (CFGPAGE_PRINT_SERVER names another):
#   out/QUEUE/job_N.pdf   the pages, one file a job
#   log/error_log         the scheduler's log (read it when a job fails)
#   etc/ spool/ cache/ state/ bin/   its configuration and working folders
#   run/cups.sock         its socket
# That folder, the folders on its way and those in it that the script writes
# into must be the caller's alone (root's may stand above): otherwise it stops
# before it opens, makes or changes anything there, naming the folder and its
# owner.
# Programs reach it through CUPS_SERVER, the path of its socket. The socket
# stands in a folder that only the server's owner (the caller) can enter:
# run/, or, when that path is too long for a socket, a folder made under /tmp
# with a name nobody can guess, remembered in state/socket-folder. A running
# scheduler is used only when that folder, its socket and its process are the
# caller's.
#
# Only the owner administers it (adds, changes or deletes queues): the
# scheduler knows who calls through its socket from the socket's peer
# credentials. Its backend writes only into the folders under out/.
#
# The queues: "PDF" (the cups-pdf PPD: A4 and Letter, the whole sheet
# printable) and "PDF-3264", whose Letter page is printable from 8.64 points
# above the bottom edge (3,264 dots high at 300 dpi instead of 3,300). The
# backend makes each page from the queue's PostScript with Ghostscript, with
# the settings of the cups-pdf backend.
set -euo pipefail
# lpstat's and lpadmin's words are read here: in English, whatever the caller's
# locale.
export LC_ALL=C
# Every end-to-end case starts this script: its way when the server runs
# already starts as few programs as it can (each start costs a tenth of a
# second and more in the emulated 32-bit machine).
here=${BASH_SOURCE[0]%/*}
[[ $here != "${BASH_SOURCE[0]}" ]] || here=.
source=$(cd "$here/.." && pwd)
dir=$(realpath -m "${CFGPAGE_PRINT_SERVER:-$source/build/print-server}")
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
uid=$EUID
# The caller's name, which the configuration names: set by write_configuration.
owner=""

. "$source/scripts/script-lib.sh"
fail_tag=print-server

# Where the socket's folder is remembered when it is not run/.
remembered=$dir/state/socket-folder

# Whether $1 is a folder (not a link) of the caller's that no one else can
# enter.
private_folder() {
  [[ -d $1 && ! -L $1 ]] && [[ $(stat -c '%u %a' -- "$1") == "$uid 700" ]]
}

# Sets socket_folder and socket: run/ in the server's folder, or the folder
# remembered under /tmp when that path is too long for a socket ("" when none
# is remembered).
locate_socket() {
  socket_folder=$dir/run
  if [[ ${#socket_folder} -gt 90 ]]; then
    socket_folder=""
    [[ -f $remembered ]] && socket_folder=$(<"$remembered")
  fi
  socket=$socket_folder/cups.sock
}

# The server's folder, the folders on its way and the ones in it that this
# script writes into are the caller's, and no one else can change them
# (own_folders), or the script stops, naming the folder and its owner, before
# it opens, makes or changes anything there. Everything it then opens or makes
# stands in folders only the caller can write, so no name there can be
# another user's link. With --make, the missing ones are made.
check_folders() {  # [--make]
  own_folders ${1:+--make 0755} "$dir" "$dir"/{etc,state,log,bin,bin/backend,out,out/PDF,out/PDF-3264} ||
    fail "$unfit; the print server's folder $dir and the folders on its way must be $(id -un)'s alone"
}

# Makes the socket's folder private to the caller: run/, or, when the one
# remembered under /tmp is missing or is not the caller's alone, a new one.
make_socket_folder() {
  if [[ $socket_folder == "$dir/run" ]]; then
    [[ -e $socket_folder || -L $socket_folder ]] || mkdir -m 0700 -- "$socket_folder"
    own_folders "$socket_folder" || fail "$unfit"
    chmod 0700 -- "$socket_folder"
    private_folder "$socket_folder" || fail "$socket_folder is not a folder of $(id -un)'s"
  elif [[ -z $socket_folder ]] || ! private_folder "$socket_folder"; then
    socket_folder=$(mktemp -d /tmp/cfgpage-cups.XXXXXXXXXX)
    printf '%s\n' "$socket_folder" >"$remembered"
  fi
  socket=$socket_folder/cups.sock
}

# The scheduler's process, from its pid file, when it still runs this
# configuration as the caller.
server_pid() {
  local pid args
  [[ -f $dir/state/cupsd.pid ]] || return 1
  pid=$(<"$dir/state/cupsd.pid")
  [[ $pid =~ ^[0-9]+$ && -r /proc/$pid/cmdline && -O /proc/$pid ]] || return 1
  mapfile -d '' args <"/proc/$pid/cmdline"
  [[ " ${args[*]} " == *" $dir/etc/cupsd.conf "* ]] && echo "$pid"
}

# What the scheduler says of itself and of both queues (lpstat -r, -p and
# -a), in `status`, one line each.
status=""
ask_status() {
  status=$(CUPS_SERVER=$socket timeout 10 lpstat -r -p PDF,PDF-3264 -a PDF,PDF-3264 2>/dev/null) || true
}

# Whether the caller's own scheduler answers on the socket: the socket's
# folder and the socket are the caller's, and so is the process. Asks it of
# the queues at the same time (ask_status).
answers() {
  [[ -n $socket_folder ]] && private_folder "$socket_folder" &&
    [[ -S $socket && ! -L $socket && -O $socket ]] &&
    server_pid >/dev/null || return 1
  ask_status
  [[ $status == "scheduler is running"* ]]
}

write_configuration() {
  local user group
  owner=$(id -un)
  mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log,bin/backend,out}
  # Run as root, the scheduler runs filters as an unprivileged user and the
  # backend as root (its file is private to root); otherwise all as the caller.
  if [[ $uid -eq 0 ]]; then
    user=lp group=lp
  else
    user=$owner group=$(id -gn)
  fi
  cat >"$dir/etc/cups-files.conf" <<EOC
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User $user
Group $group
SystemGroup $(id -gn)
Printcap $dir/state/printcap
ServerKeychain $dir/etc/ssl
FileDevice No
Sandboxing Relaxed
EOC
  # Anyone who reaches the socket may print and see the queues; the jobs are
  # their senders' and the owner's; queues, the server and its settings are
  # the owner's alone, who proves who they are by the socket's peer
  # credentials (AuthType Default asks for them).
  cat >"$dir/etc/cupsd.conf" <<EOC
Listen $socket
LogLevel info
Browsing No
WebInterface No
DefaultAuthType Basic
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Location /admin>
  AuthType Default
  Require user $owner
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    Order deny,allow
  </Limit>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document Cancel-Job CUPS-Authenticate-Job>
    Require user @OWNER $owner
    Order deny,allow
  </Limit>
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user $owner
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOC
  # The programs' folders of the machine's CUPS, and the backend of ours.
  local part
  for part in filter cgi-bin daemon driver notifier monitor; do
    [[ -e /usr/lib/cups/$part ]] && ln -sfn "/usr/lib/cups/$part" "$dir/bin/$part"
  done
  install -m 0700 "$source/scripts/print-server-backend.sh" "$dir/bin/backend/cfgpdf"
  # The backend checks its folders by the same rule as this script.
  install -m 0644 "$source/scripts/script-lib.sh" "$dir/bin/script-lib.sh"
  [[ $uid -eq 0 ]] || chmod 0755 "$dir/bin/backend/cfgpdf"
}

# A scheduler that ended at its start: how it ended and the last lines of its
# logs, on standard error, where a caller's log keeps them (the 32-bit
# machine's disk, where the logs stand, goes when it powers off).
scheduler_ended() {  # PID
  local rc=0 log
  wait "$1" || rc=$?
  for log in cupsd.out error_log; do
    echo "print-server: the last lines of $dir/log/$log:" >&2
    tail -n 20 "$dir/log/$log" 2>/dev/null | sed 's/^/    /' >&2 || true
  done
  fail "the scheduler ended at its start with exit code $rc$( ((rc > 128)) && echo " (signal $((rc - 128)))");" \
    "read $dir/log/cupsd.out and $dir/log/error_log"
}

start_scheduler() {
  local i pid
  rm -f "$socket"
  (
    close_inherited_files
    exec setsid /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
      </dev/null >>"$dir/log/cupsd.out" 2>&1
  ) &
  pid=$!
  echo "$pid" >"$dir/state/cupsd.pid"
  for ((i = 0; i < 100; i++)); do
    answers && return 0
    kill -0 "$pid" 2>/dev/null || scheduler_ended "$pid"
    sleep 0.1
  done
  fail "the scheduler does not answer on $socket within 10 s; read $dir/log/error_log"
}

# Whether the queue $1 exists, is enabled and accepts jobs, as `status` (of
# ask_status) tells.
queue_ready() {
  local line enabled=no accepting=no
  while IFS= read -r line; do
    case $line in
      "printer $1 "*" enabled since"*) enabled=yes ;;
      "printer $1 "*) return 1 ;;
      "$1 accepting requests"*) accepting=yes ;;
    esac
  done <<<"$status"
  [[ $enabled == yes && $accepting == yes ]]
}

# add_queue NAME [LETTER-AREA]: the queue, its pages in out/NAME.
add_queue() {
  local name=$1 area=${2:-} own=$dir/etc/$1.ppd
  mkdir -p "$dir/out/$name"
  if [[ -n $area ]]; then
    sed -e "s|^\*ImageableArea Letter/\([^:]*\): .*|*ImageableArea Letter/\1: \"$area\"|" "$ppd" >"$own"
    grep -q "^\*ImageableArea Letter/.*\"$area\"" "$own" || fail "$ppd has no Letter entry to change"
  else
    cp "$ppd" "$own"
  fi
  # lpadmin warns on every PPD that drivers are deprecated: shown only when it
  # fails.
  local said
  said=$(CUPS_SERVER=$socket lpadmin -p "$name" -E -v "cfgpdf:$dir/out/$name" -P "$own" 2>&1) ||
    fail "the queue $name could not be added ($said); read $dir/log/error_log"
}

start() {
  command -v lpstat >/dev/null && [[ -x /usr/sbin/cupsd ]] ||
    fail "CUPS is not installed; scripts/setup.sh installs it"
  command -v gs >/dev/null || fail "Ghostscript is missing; scripts/setup.sh installs it"
  [[ -f $ppd ]] || fail "$ppd is missing; scripts/setup.sh installs printer-driver-cups-pdf"
  check_folders --make
  [[ ! -L $dir/lock ]] || fail "$dir/lock is a link; refused"
  exec 8>"$dir/lock"
  flock 8
  locate_socket
  if ! answers; then
    end_scheduler
    make_socket_folder
    write_configuration
    start_scheduler
  fi
  if ! queue_ready PDF || ! queue_ready PDF-3264; then
    queue_ready PDF || add_queue PDF
    queue_ready PDF-3264 || add_queue PDF-3264 "0 8.64 612 792"
    ask_status
    queue_ready PDF && queue_ready PDF-3264 ||
      fail "the queues PDF and PDF-3264 do not both take jobs (lpstat: ${status//$'\n'/; }); read $dir/log/error_log"
  fi
  printf 'export CUPS_SERVER=%q\nexport CFGPAGE_PRINT_SERVER=%q\n' "$socket" "$dir"
}

# Ends the caller's scheduler of this configuration, when one runs.
end_scheduler() {
  local pid i
  pid=$(server_pid) || return 0
  kill "$pid" 2>/dev/null || true
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$dir/state/cupsd.pid"
}

stop() {
  check_folders
  locate_socket
  server_pid >/dev/null || return 0
  end_scheduler
  if [[ -n $socket_folder ]] && private_folder "$socket_folder"; then
    rm -f "$socket"
  fi
}

case ${1:-} in
  start) start ;;
  stop) stop ;;
  *) fail "usage: scripts/print-server.sh start|stop" ;;
esac
