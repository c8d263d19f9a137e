# The harness of every script that drives the tree's programs under Wine and
# prints on the checkout's own print server: the test command, the end-to-end
# and script cases, the demo, the benchmark and the storm. It holds the tree
# option, a case's checks, the print server and its queues (what a queue has
# printed: note_queue and take_page), the tree's programs and prefix, and the
# picture of the print question. Sourced, not run. The caller sets `source`
# (the source tree), and `prefix` (the Wine prefix) and `bin` (the tree's bin
# folder), or has use_tree_option set them.

# The Wine helpers (the loader, the display and the prefix's state) and fail.
. "$source/scripts/wine-lib.sh"

# use_tree_option ARGS...: the option "--tree DIR" (or --tree=DIR) of the demo
# and the benchmark. Sets `tree` (default build/win64), `prefix` and `bin`, and
# leaves the other arguments in the array `args`.
use_tree_option() {
  tree=$source/build/win64
  args=()
  while [[ $# -gt 0 ]]; do
    case $1 in
      --tree)
        [[ $# -ge 2 ]] || fail "--tree needs a folder"
        tree=$2
        shift 2
        ;;
      --tree=*)
        tree=${1#--tree=}
        shift
        ;;
      *)
        args+=("$1")
        shift
        ;;
    esac
  done
  tree=$(realpath -m "$tree")
  prefix=$tree/wineprefix
  bin=$tree/bin
}

# check DESCRIPTION COMMAND...: one check of a case, printed as "ok: ..." or
# "FAILED: ..."; `failures` counts the failed ones.
failures=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

# The checks each script makes before its first step; each failure names what
# is missing and how to get it.

# The tests' own print server (scripts/print-server.sh) runs, and this script
# and every program it starts print there: CUPS_SERVER names its socket. In a
# test of a ctest worker, the server has the worker's own queues too
# (worker_queue in script-lib.sh).
use_print_server() {
  local exports worker_queues=()
  [[ -z $(ctest_worker) ]] || worker_queues=("$(worker_queue PDF)" "$(worker_queue PDF-3264)")
  exports=$("$source/scripts/print-server.sh" start "${worker_queues[@]}") ||
    fail "the tests' print server did not start (see the line above)"
  eval "$exports"
}

# The folder where the print server writes the pages of the queue $1.
queue_pdf_dir() {
  echo "$CFGPAGE_PRINT_SERVER/out/$1"
}

# lpstat in English, whatever locale a case runs under: its words are read.
cups_status() {
  LC_ALL=C lpstat "$@"
}

# The queue $1 of the print server exists, is enabled and accepts jobs: one
# question to the server (a program start costs seconds in the emulated
# machine, and every case asks this).
check_queue() {
  local queue=$1 status line enabled="" accepting=""
  command -v lpstat >/dev/null || fail "CUPS is not installed; scripts/setup.sh installs it"
  status=$(cups_status -r -p "$queue" -a "$queue" 2>/dev/null) || true
  [[ $status == "scheduler is running"* ]] ||
    fail "the print server ${CUPS_SERVER:-} does not answer; scripts/print-server.sh start starts it"
  while IFS= read -r line; do
    case $line in
      "printer $queue "*" enabled since"*) enabled=yes ;;
      "printer $queue "*) enabled=no ;;
      "$queue accepting requests"*) accepting=yes ;;
      "$queue not accepting requests"*) accepting=no ;;
    esac
  done <<<"$status"
  [[ -n $enabled ]] || fail "the printer queue $queue is missing; scripts/print-server.sh start adds it"
  [[ $enabled == yes ]] || fail "the printer queue $queue is disabled; scripts/print-server.sh start enables it"
  [[ $accepting == yes ]] ||
    fail "the printer queue $queue does not accept jobs; read $CFGPAGE_PRINT_SERVER/log/error_log"
}

# The tree's programs $@ are built.
check_programs() {
  local program
  for program in "$@"; do
    [[ -f $bin/$program ]] || fail "$bin/$program is missing; build the tree $tree first"
  done
}

# The prefix, its wineserver and the display are ready, and the prefix has its
# settings (wine-ready.sh makes them so, and names Wine's log when a step
# fails); this script counts as a user of the prefix until it ends or calls
# wine-stop.sh --user=$$. Options go to wine-ready.sh (--system-fonts).
check_prefix() {
  "$source/scripts/wine-ready.sh" --prefix="$prefix" --user=$$ "$@" ||
    fail "the Wine prefix $prefix is not ready (see the line above)"
}

# start_probe ARGS...: starts the tree's probe (e2e_probe ARGS) with its
# standard input a pipe of ours (the probe ends when that closes) and its
# standard output a FIFO that read_probe reads. Sets probe_to and probe_from
# (the two descriptors), probe_pid and probe_fifo, which the caller keeps.
start_probe() {
  probe_fifo=$(mktemp -d)/out
  mkfifo "$probe_fifo"
  # Opened for reading and writing, so that neither end waits for the other.
  # The probe's runner keeps none of the caller's other files: the input of
  # another probe of the caller's would not end while it ran.
  exec {probe_from}<>"$probe_fifo"
  exec {probe_to}> >(close_inherited_files
                     exec "$source/scripts/wine-run.sh" --prefix="$prefix" "$bin/e2e_probe.exe" \
                       "$@" >"$probe_fifo")
  probe_pid=$!
}

# read_probe FROM PID SECONDS: the next line the probe PID wrote to the
# descriptor FROM, in $probe_line; 1 when the probe ended first or wrote no
# whole line within SECONDS. Shell built-ins only: in the emulated 32-bit
# machine each process a script starts costs a quarter of a second.
read_probe() {
  local part="" i
  probe_line=""
  for ((i = 0; i < $3; i++)); do
    if read -r -t 1 -u "$1" probe_line; then
      probe_line=${part}${probe_line%$'\r'}
      return 0
    fi
    part+=$probe_line  # what a timeout cut off
    kill -0 "$2" 2>/dev/null || return 1
  done
  return 1
}

# end_probe TO FROM PID FIFO: ends a probe that start_probe started by closing
# its input, and waits for it (30 s at the most; a probe still running then
# is named and left).
end_probe() {
  local to=$1 from=$2 pid=$3 i
  exec {to}>&-
  # A read of the quiet FIFO serves as a pause that starts no process.
  for ((i = 0; i < 300; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    read -r -t 0.1 -u "$from" _ || true
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the probe (process $pid) did not end within 30 s of its input's end; left running" >&2
  else
    wait "$pid" 2>/dev/null || true
  fi
  exec {from}<&-
  rm -rf "${4%/out}"
}

# hold_desktop: a program of the tree's probe that keeps a hidden window on
# the prefix's desktop for as long as the caller runs (or until
# release_desktop), so that the desktop does not close between the tests'
# programs: Wine makes a program that starts while the desktop closes wait
# about a minute when another starts beside it (see e2e_probe.cpp). The
# holder ends when its standard input, a pipe of the caller's, closes.
desktop_holder="" desktop_holder_from="" desktop_holder_pid="" desktop_holder_fifo=""
hold_desktop() {
  start_probe hold-desktop
  desktop_holder=$probe_to desktop_holder_from=$probe_from desktop_holder_pid=$probe_pid
  desktop_holder_fifo=$probe_fifo
  read_probe "$probe_from" "$probe_pid" 120 && [[ $probe_line == holding ]] || {
    release_desktop
    fail "no program holds the desktop of $prefix (e2e_probe.exe hold-desktop, within 120 s; what it said is above)"
  }
  echo "the desktop of $prefix is held by process $desktop_holder_pid"
}
release_desktop() {
  [[ -n $desktop_holder ]] || return 0
  end_probe "$desktop_holder" "$desktop_holder_from" "$desktop_holder_pid" "$desktop_holder_fifo"
  desktop_holder="" desktop_holder_from="" desktop_holder_pid="" desktop_holder_fifo=""
}

# /a/b.exe -> Z:\a\b.exe (Wine maps the Unix root to drive Z).
windows_path() {
  local path=$1
  printf 'Z:%s\n' "${path//\//\\}"
}

# Runs a program of the tree's bin folder under Wine in the prefix.
wine_run() {
  local program=$1
  shift
  "$source/scripts/wine-run.sh" --prefix="$prefix" "$bin/$program" "$@"
}

# The X display that the prefix's windows appear on: the caller's, or the
# headless one that wine-run.sh started.
x_display() {
  prefix_display "$prefix"
}

# The highest job number the queue has seen (0 when none).
last_job_id() {
  cups_status -W all -o "$1" 2>/dev/null |
    awk -v q="$1" 'index($1, q "-") == 1 { n = substr($1, length(q) + 2) + 0; if (n > m) m = n }
                   END { print m + 0 }'
}

# How many jobs the queue $1 has seen since its job number $2. Job numbers
# run across all the server's queues, so a queue's next job need not be its
# last one's number plus one.
jobs_since() {
  cups_status -W all -o "$1" 2>/dev/null |
    awk -v q="$1" -v after="$2" 'index($1, q "-") == 1 && substr($1, length(q) + 2) + 0 > after { n++ }
                                 END { print n + 0 }'
}

# The PDF files in a folder, one name a line.
pdf_files() {
  [[ -d $1 ]] || return 0
  (cd "$1" && ls -1 -- *.pdf 2>/dev/null) || true
}

# The PDF files in folder $1 that are not in the list $2.
new_pdf_files() {
  comm -13 <(sort <<<"$2") <(pdf_files "$1" | sort) | sed '/^$/d'
}

# Waits up to $3 seconds for one new PDF in folder $1 (not in list $2) that is
# complete, and prints its path. Fails when none comes or several do.
wait_for_new_pdf() {
  local dir=$1 before=$2 limit=$3 file="" size="" last="" i
  for ((i = 0; i < limit * 4; i++)); do
    mapfile -t found < <(new_pdf_files "$dir" "$before")
    if [[ ${#found[@]} -gt 1 ]]; then
      echo "more than one new PDF: ${found[*]}" >&2
      return 1
    fi
    if [[ ${#found[@]} -eq 1 ]]; then
      file=$dir/${found[0]}
      size=$(stat -c %s "$file" 2>/dev/null || echo 0)
      if [[ $size -gt 0 && $size == "$last" ]] && pdfinfo "$file" >/dev/null 2>&1; then
        echo "$file"
        return 0
      fi
      last=$size
    fi
    sleep 0.25
  done
  echo "no new PDF in $dir within $limit s" >&2
  return 1
}

# What a queue has printed since a note of it. A note, named by the caller
# (a case's, a run's, a chunk's), holds the queue, its last job number and
# the PDFs its folder held:
#   note_queue NOTE QUEUE       notes the queue's jobs and pages now
#   take_page NOTE FILE SECONDS waits for the one page printed since, and
#                               moves it to FILE (fails, saying why, when none
#                               comes or several do)
#   jobs_since_note NOTE        how many jobs the queue has seen since
#   pages_since_note NOTE       the PDFs that came since, one name a line
# note_queue must run in the caller's shell, not in a subshell.
declare -A noted_queue noted_job noted_pages
note_queue() {  # NOTE QUEUE
  noted_queue[$1]=$2
  noted_job[$1]=$(last_job_id "$2")
  noted_pages[$1]=$(pdf_files "$(queue_pdf_dir "$2")")
}
take_page() {  # NOTE FILE SECONDS
  local pdf
  pdf=$(wait_for_new_pdf "$(queue_pdf_dir "${noted_queue[$1]}")" "${noted_pages[$1]}" "$3") &&
    mv -- "$pdf" "$2"
}
jobs_since_note() {  # NOTE
  jobs_since "${noted_queue[$1]}" "${noted_job[$1]}"
}
pages_since_note() {  # NOTE
  new_pdf_files "$(queue_pdf_dir "${noted_queue[$1]}")" "${noted_pages[$1]}"
}

# The probe session: a case's questions to the tree's probe (e2e_probe serve,
# whose questions and replies tests/e2e/e2e_probe.cpp lists: country, key,
# confirm, yes, no, code-page), all answered by one start of it, which the
# first question makes (a start costs seconds in the emulated 32-bit machine).
# probe_ask QUESTION... puts one, and leaves the reply's text in $probe_said;
# it returns 1 when the probe could not do what was asked ($probe_said then
# says why), or ended, or gave no reply within a minute beyond the seconds
# the question names. probe_end ends the session; a dialog not answered is
# left to the person at the screen.
session_to="" session_from="" session_pid="" session_fifo="" probe_said=""
probe_ask() {  # QUESTION...
  local limit=60
  if [[ -z $session_to ]]; then
    start_probe serve
    session_to=$probe_to session_from=$probe_from session_pid=$probe_pid session_fifo=$probe_fifo
  fi
  [[ $1 != confirm ]] || limit=$((limit + ${*: -1}))
  probe_said="the probe ended or gave no reply within $limit s"
  # A write to the input of a probe that has ended would end this script.
  kill -0 "$session_pid" 2>/dev/null || return 1
  echo "$*" >&"$session_to" 2>/dev/null || return 1
  read_probe "$session_from" "$session_pid" "$limit" || return 1
  probe_said=${probe_line#* }
  [[ $probe_line == "ok "* ]]
}
probe_end() {
  [[ -n $session_to ]] || return 0
  end_probe "$session_to" "$session_from" "$session_pid" "$session_fifo"
  session_to="" session_from="" session_pid="" session_fifo=""
}

# Runs a sending command in the background; once the utility's confirm
# dialog is up, takes a picture of the screen into $1, then answers with $2
# (yes or no; "person" leaves the answer to the person at the screen), and
# returns the command's exit code. With CFGPAGE_NO_PICTURES set (the 32-bit
# machine, whose cases' pictures would show what the x86_64 tree's show, at
# some seconds each) it takes no picture.
preview_and_answer() {
  local shot=$1 reply=$2 pid rc=0
  shift 2
  "$@" &
  pid=$!
  if probe_ask confirm 120; then
    if [[ -z ${CFGPAGE_NO_PICTURES:-} ]]; then
      # The probe's "up" comes once the preview behind the dialog has painted.
      import -window root -display "$(x_display)" "$shot" || echo "no picture of the screen" >&2
    fi
    if [[ $reply != person ]]; then
      probe_ask "$reply" || echo "the answer $reply was not pressed: $probe_said" >&2
    fi
  else
    echo "the confirm dialog did not appear: $probe_said" >&2
  fi
  wait "$pid" || rc=$?
  return "$rc"
}
