#!/usr/bin/env bash
# The tests' print server (scripts/print-server.sh) held against another local
# user: it starts only in a folder that no one but its owner can change, and
# opens or changes nothing through another user's links; only its owner
# administers it, its socket stands in a folder only the
# owner can enter (also the one under /tmp when the server's path is long),
# a scheduler or process of someone else's is never taken for its own, and
# its backend writes only under the server's output folder, never through a
# link planted there. Runs its own server in WORK.
#
#   print_server_cases.sh SOURCE WORK
#
# Needs root: the other user's commands run as "nobody" through setpriv.
set -uo pipefail
source=$1
work=$2
export LC_ALL=C

if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: these cases run commands as another user (nobody) through setpriv, which needs root; run as root to hold the print server against another user"
  exit 77
fi

# check DESCRIPTION COMMAND... and the count of failed checks, `failures`;
# fail, for a case that cannot go on.
. "$source/scripts/harness-lib.sh"
fail_tag=FAILED
# Commands of another user: nobody, without root's groups and capabilities.
as_nobody() {
  setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$@"
}
# nobody with one capability of root's kept: passing through folders it may
# not enter, so that it reaches the socket and the scheduler's own rules
# answer it.
as_nobody_past_folders() {
  as_nobody --inh-caps=+dac_read_search --ambient-caps=+dac_read_search "$@"
}

servers=()
cleanup() {
  local server
  for server in "${servers[@]}"; do
    CFGPAGE_PRINT_SERVER=$server "$source/scripts/print-server.sh" stop
  done
  [[ -z ${stranger:-} ]] || kill "$stranger" 2>/dev/null
  for server in "${tmp_folders[@]}"; do
    remove_socket_folder "$server"
  done
}
tmp_folders=()
# Removes $1 only when it is a folder of the kind the print server makes for
# its socket under /tmp, never anything else a wrong answer may name.
remove_socket_folder() {
  [[ $1 =~ ^/tmp/cfgpage-cups\.[A-Za-z0-9]{10}$ ]] && rm -rf -- "$1"
}
trap cleanup EXIT

[[ $work == /?*/?* ]] || fail "WORK must be a folder of the case's own, not \"$work\""
rm -rf -- "$work"
mkdir -p "$work"
server=$work/server
servers+=("$server")
exports=$(CFGPAGE_PRINT_SERVER=$server "$source/scripts/print-server.sh" start) ||
  fail "the print server did not start; read $server/log/error_log"
eval "$exports"
log=$server/log/error_log

# --- The socket's folder ---------------------------------------------------
folder_is_private() {
  [[ $(stat -c '%U %a' -- "$1") == "root 700" ]]
}
check "the socket's folder $(dirname "$CUPS_SERVER") is root's alone (mode 700)" \
  folder_is_private "$(dirname "$CUPS_SERVER")"

# --- The server's folder --------------------------------------------------
# A folder anyone may write stands in for /tmp. In it nobody plants the
# server's folder, or a folder on its way, for a start of root's; a folder of
# root's that anyone may write is refused too. Each start is refused, naming
# the folder and its owner, before anything is opened, made or changed there
# or through a link there: the root-only file and the folder that nobody's
# links point at stay as they were, and the start leaves nothing of root's in
# the shared folder.
shared=$work/shared
mkdir -m 1777 "$shared"
victim_file=$work/victim-file
victim_folder=$work/victim-folder
printf 'secret\n' >"$victim_file"
chmod 0600 "$victim_file"
mkdir -m 0755 "$victim_folder"
victims_before=$(stat -c '%n %a %s %Y' "$victim_file" "$victim_folder")
# The ways to plant: each makes what the server's folder $1 is to meet.
plant_links() {  # nobody's folder: lock a link to root's file, run to root's folder
  as_nobody bash -c 'mkdir -m 0755 "$1" && ln -s "$2" "$1/lock" && ln -s "$3" "$1/run"' - \
    "$1" "$victim_file" "$victim_folder"
}
plant_folder() { as_nobody mkdir -m 0755 "$1"; }
plant_folder_above() { as_nobody mkdir -m 0755 "${1%/*}"; }
plant_open_folder() { mkdir -m 0777 "$1"; }
refused_start() {  # PLANT SERVER-FOLDER WHAT-THE-REFUSAL-SAYS
  local said before
  "$1" "$2" || { echo "  $1 failed"; return 1; }
  before=$(find "$shared" -user root | sort)
  said=$(CFGPAGE_PRINT_SERVER=$2 "$source/scripts/print-server.sh" start 2>&1) &&
    { echo "  the start succeeded"; CFGPAGE_PRINT_SERVER=$2 "$source/scripts/print-server.sh" stop; return 1; }
  echo "  $said"
  [[ $said == *"$3"* ]] || { echo "  the refusal does not say \"$3\""; return 1; }
  [[ $(stat -c '%n %a %s %Y' "$victim_file" "$victim_folder") == "$victims_before" ]] ||
    { echo "  changed: $(stat -c '%n %a %s' "$victim_file" "$victim_folder")"; return 1; }
  [[ $(find "$shared" -user root | sort) == "$before" ]] ||
    { echo "  the start left files of root's:"; find "$shared" -user root -newer "$victim_folder"; return 1; }
}
while read -r plant name says; do
  check "a start in $name is refused: ${says//\$s/$shared}" \
    refused_start "$plant" "$shared/$name" "${says//\$s/$shared}"
done <<'EOC'
plant_links        links         $s/links belongs to nobody, not to root
plant_folder       plain         $s/plain belongs to nobody, not to root
plant_folder_above above/server  $s/above belongs to nobody, not to root
plant_open_folder  open          $s/open can be written by others than its owner root (mode 777)
EOC

# --- Administration --------------------------------------------------------
# lpadmin as nobody ends with an error and the queue stays missing.
refused_admin() {  # RUNNER
  local said
  said=$("$1" env CUPS_SERVER="$CUPS_SERVER" lpadmin -p intruder -E -v "cfgpdf:$server/out/PDF" 2>&1) &&
    { echo "  lpadmin as nobody succeeded"; return 1; }
  echo "  lpadmin as nobody: $said"
  ! lpstat -p intruder >/dev/null 2>&1
}
check "nobody's lpadmin does not reach the socket" refused_admin as_nobody
check "nobody's lpadmin that reaches the socket is refused by the scheduler" \
  refused_admin as_nobody_past_folders
# nobody may still see the queues and print there.
check "nobody sees the queues" as_nobody_past_folders env CUPS_SERVER="$CUPS_SERVER" lpstat -p PDF

# --- The backend's folders -------------------------------------------------
# A job of root's on queue $1, its number printed.
print_job() {  # QUEUE
  local said
  said=$(printf '%%!PS\n/Helvetica findfont 20 scalefont setfont 72 700 moveto (case) show showpage\n' |
           lp -d "$1" 2>&1) || { echo "  lp -d $1: $said" >&2; return 1; }
  sed -n 's/^request id is [^ ]*-\([0-9]*\) .*/\1/p' <<<"$said"
}
# Waits (at most 60 s; a loaded machine takes seconds) until the log has
# a line of job $1 matching $2.
wait_log() {  # JOB PATTERN
  local i
  for ((i = 0; i < 300; i++)); do
    grep -q "\[Job $1\] .*$2" "$log" && return 0
    sleep 0.2
  done
  echo "  job $1: no line \"$2\" in $log within 60 s" >&2
  return 1
}
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
ln -sfn "$elsewhere" "$server/out/through-link"
nothing_written_outside() {  # DEVICE-FOLDER
  local queue=outside-$RANDOM job
  lpadmin -p "$queue" -E -v "cfgpdf:$1" -o printer-error-policy=abort-job ||
    { echo "  the owner could not add $queue"; return 1; }
  job=$(print_job "$queue") && wait_log "$job" "refused" &&
    [[ -z $(ls -A "$elsewhere") ]] || { ls -lA "$elsewhere"; return 1; }
}
check "a queue whose device names a folder outside out/ prints nothing there" \
  nothing_written_outside "$elsewhere"
check "a queue whose device leads out of out/ through a link prints nothing there" \
  nothing_written_outside "$server/out/through-link"
# A queue's folder that others can write (the backend's fresh folder there
# could be swapped for a link while the job prints) is refused before the
# backend makes anything in it.
nothing_written_in_open_folder() {
  local open=$server/out/open job
  mkdir -m 0777 "$open"
  lpadmin -p open -E -v "cfgpdf:$open" -o printer-error-policy=abort-job ||
    { echo "  the owner could not add the queue open"; return 1; }
  job=$(print_job open) && wait_log "$job" "refused" &&
    [[ -z $(ls -A "$open") ]] || { ls -lA "$open"; return 1; }
}
check "a queue whose folder others can write prints nothing there" nothing_written_in_open_folder

# Links planted where job N's files go, N the next job's number, point at
# two files of root's; the job's PDF still lands, and both files and the
# planted partial file's link stay as they were.
planted_links_untouched() {
  local last next victim=$work/victim victim2=$work/victim2 job before
  last=$(lpstat -W all -o 2>/dev/null | sed -n 's/^[^ ]*-\([0-9]*\) .*/\1/p' | sort -n | tail -n 1)
  next=$((${last:-0} + 1))
  printf 'secret\n' >"$victim"
  printf 'secret\n' >"$victim2"
  chmod 0600 "$victim" "$victim2"
  before=$(stat -c '%a %s %Y' "$victim" "$victim2")
  ln -s "$victim" "$server/out/PDF/.job_$next.part"
  ln -s "$victim2" "$server/out/PDF/job_$next.pdf"
  job=$(print_job PDF) || return 1
  [[ $job == "$next" ]] || { echo "  the job is $job, not $next as foreseen"; return 1; }
  wait_log "$job" "Job completed" || return 1
  [[ $(stat -c '%a %s %Y' "$victim" "$victim2") == "$before" ]] ||
    { echo "  a planted link's file changed: $(stat -c '%n %a %s' "$victim" "$victim2")"; return 1; }
  [[ $(readlink "$server/out/PDF/.job_$next.part") == "$victim" ]] ||
    { echo "  the planted .job_$next.part changed"; return 1; }
  [[ -f $server/out/PDF/job_$next.pdf && ! -L $server/out/PDF/job_$next.pdf ]] &&
    pdfinfo "$server/out/PDF/job_$next.pdf" >/dev/null 2>&1 ||
    { echo "  job_$next.pdf is no PDF of its own"; return 1; }
}
check "links planted in the queue's folder are left alone, and their files too" planted_links_untouched

# --- A long path: the socket's folder under /tmp ---------------------------
long=$work/$(printf 'long%.0s' {1..24})/server
servers+=("$long")
exports=$(CFGPAGE_PRINT_SERVER=$long "$source/scripts/print-server.sh" start) ||
  fail "the print server in a long folder did not start; read $long/log/error_log"
socket_long=$(sed -n 's/^export CUPS_SERVER=//p' <<<"$exports")
socket_folder_long=$(dirname "$socket_long")
tmp_folders+=("$socket_folder_long")
own_socket_folder() {  # FOLDER
  [[ $1 =~ ^/tmp/cfgpage-cups\.[A-Za-z0-9]{10}$ ]] && [[ $(stat -c "%U %a" -- "$1") == "root 700" ]]
}
check "with a long path, the socket's folder $socket_folder_long is a new one under /tmp, root's alone" \
  own_socket_folder "$socket_folder_long"
CFGPAGE_PRINT_SERVER=$long "$source/scripts/print-server.sh" stop
own_socket_folder "$socket_folder_long" ||
  fail "the cases of a long path cannot go on without a socket folder of the server's own"
# The folder is gone (a cleaner of /tmp) and nobody makes one of that name:
# the next start makes another.
remove_socket_folder "$socket_folder_long"
as_nobody mkdir -m 0700 "$socket_folder_long"
# And a process of nobody's that names the configuration stands where the
# pid file points.
setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
  bash -c 'exec -a "cupsd -c $1" sleep 300' - "$long/etc/cupsd.conf" </dev/null >/dev/null 2>&1 &
stranger=$!
sleep 0.2
echo "$stranger" >"$long/state/cupsd.pid"
exports=$(CFGPAGE_PRINT_SERVER=$long "$source/scripts/print-server.sh" start) ||
  fail "the print server in a long folder did not start again; read $long/log/error_log"
socket_long=$(sed -n 's/^export CUPS_SERVER=//p' <<<"$exports")
tmp_folders+=("$(dirname "$socket_long")")
not_taken() {
  [[ $(dirname "$socket_long") != "$socket_folder_long" ]] && own_socket_folder "$(dirname "$socket_long")"
}
check "a folder of nobody's at the remembered path is not taken: the socket is in a new one" not_taken
check "nobody's process named in the pid file is not taken for the scheduler, nor ended" \
  kill -0 "$stranger"
check "the scheduler started in its place answers" \
  bash -c 'CUPS_SERVER=$1 lpstat -r | grep -q "is running"' - "$socket_long"

[[ $failures -eq 0 ]] || fail "$failures case(s) failed; the server's log: $log"
echo "all print server cases passed"
