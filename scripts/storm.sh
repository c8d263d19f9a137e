#!/usr/bin/env bash
# Bad input through the real programs: starts the utility through cfgsend N
# times under 64-bit Wine, with records of random and of mutated bytes and
# with resource modules mutated from the English one, answering most print
# questions no and some yes on the PDF queue.
#
#   scripts/storm.sh [N] [SEED]          N runs (default 20), SEED (default 1)
#
# Each run draws, from SEED and its number alone (so that any run can be
# repeated by itself with STORM_FIRST):
#   record   random bytes (30 %), an example record with mutated bytes (65 %),
#            or a file of the wrong size (5 %, which cfgsend must refuse)
#   module   the English module (45 %) or a copy of it with 1 to 5 mutations:
#            strings missing, formats with wrong or surplus conversions, texts
#            far over their limits, row strings of random numbers and
#            separators, a dialog or the icon missing
#   answer   yes (STORM_YES_PERCENT, default 15) or no
#   variant  the model variant on the command line, mostly 0, 3, 4 or 5
#
# Expected of every run: cfgsend ends with 0 (4 for a file that is no
# record), the utility neither crashes nor hangs, the rendezvous key is gone,
# and exactly the runs that must print leave one PDF of one page: a yes, or
# any answer when the module lacks the confirm dialog (the job then prints
# without asking, and leaves the key, as designed). The script reports runs,
# exit codes, crashes, hangs, pages against yes answers and keys left, keeps
# every failing run's record and module in the work folder with the command
# that repeats it, and fails when anything was not as expected.
#
# Environment:
#   STORM_TREE          the Windows build tree (default build/win64)
#   STORM_WORK          work folder (default <tree>/storm/seed-SEED)
#   STORM_FIRST         number of the first run (default 0)
#   STORM_RESUME        when set, the runs already in the work folder's log
#                       are kept and counted with these
#   STORM_YES_PERCENT   share of yes answers (default 15)
#   STORM_LOCK, STORM_CHUNK
#                       with a lock file, the runs go in chunks of STORM_CHUNK
#                       (default 100), each chunk holding the lock, so that
#                       other users of the Wine prefix's queue get turns.
#                       A name (no "/") is the lock build/locks/NAME, in a
#                       folder only the caller can write; a path is taken
#                       when its folder is the caller's alone (not /tmp,
#                       where another user could plant a link of that name)
set -euo pipefail

runs=${1:-20}
seed=${2:-1}
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=$(realpath -m "${STORM_TREE:-$source/build/win64}")
bin=$tree/bin
work=$(realpath -m "${STORM_WORK:-$tree/storm/seed-$seed}")
first=${STORM_FIRST:-0}
yes_percent=${STORM_YES_PERCENT:-15}
chunk=${STORM_CHUNK:-100}
lock=${STORM_LOCK:-}
queue=PDF
# A prefix of the storm's own: the keys it leaves never meet the tree's tests.
prefix=$tree/storm/wineprefix
run_limit=120      # seconds for one whole run before it counts as a hang
send_timeout=30    # cfgsend's own limits

. "$source/scripts/harness-lib.sh"
fail_tag=storm
if [[ -n $lock && -z ${STORM_CHUNK_RUN:-} ]]; then
  if [[ $lock != */* ]]; then
    locks=$(realpath -m -- "$source/build/locks")
    own_folders --make 0755 "$locks" || fail --code 2 "$unfit; no folder for the lock $lock"
    lock=$locks/$lock
  else
    # The folder's links resolved, not the lock's own name.
    lock=$(realpath -m -- "$(dirname -- "$lock")")/${lock##*/}
    own_folders "${lock%/*}" ||
      fail --code 2 "$unfit; STORM_LOCK must stand in a folder of $(id -un)'s alone (or be a name, for build/locks/NAME)"
  fi
  [[ ! -L $lock ]] || fail --code 2 "the lock $lock is a link; refused"
fi
[[ $runs =~ ^[0-9]+$ && $seed =~ ^[0-9]+$ && $first =~ ^[0-9]+$ ]] ||
  fail --code 2 "usage: scripts/storm.sh [N] [SEED] (whole numbers)"
for program in cfgpage.exe cfgsend.exe cfgrecord.exe cfgpage-en.dll; do
  [[ -f $bin/$program ]] ||
    fail --code 2 "$bin/$program is missing; build the tree first: cmake --preset win64 && cmake --build --preset win64"
done
for tool in x86_64-w64-mingw32-windres x86_64-w64-mingw32-gcc pdfinfo lpstat timeout; do
  command -v "$tool" >/dev/null || fail --code 2 "$tool is missing; scripts/setup.sh installs it"
done

# The queue of the checkout's own print server (scripts/print-server.sh).
use_print_server
pdf_dir=$(queue_pdf_dir "$queue")

mkdir -p "$work"/{records,modules,pdf,failures} "$pdf_dir"
log=$work/runs.tsv
echo "storm: $runs runs from run $first, seed $seed; work folder $work"

# --- Inputs -------------------------------------------------------------

# The English module's source with the shared row strings in place, the
# ground for every mutated module.
template=$work/modules/template.rc
"$source/scripts/storm/module-template.sh" >"$template"

# The example records, encoded once by cfgrecord into their 824 bytes.
bases=()
encode_examples() {
  local json name
  for json in "$source"/examples/*.json; do
    name=$(basename "$json" .json)
    if [[ ! -s $work/records/base-$name.bin ]]; then
      wine_run cfgrecord.exe encode "$(windows_path "$json")" \
        "$(windows_path "$work/records/base-$name.bin")" </dev/null ||
        fail --code 2 "cfgrecord could not encode $json (see its message above)"
    fi
    bases+=("$work/records/base-$name.bin")
  done
}

# What run $1 does: record kind, module kind, answer, variant text.
plan_run() {
  awk -v s="$(( seed * 1000003 + $1 ))" -v yes="$yes_percent" 'BEGIN {
    srand(s); r = rand()
    record = r < 0.30 ? "random" : r < 0.95 ? "mutated" : "wrong-size"
    module = rand() < 0.45 ? "english" : "mutated"
    answer = rand() * 100 < yes ? "yes" : "no"
    v = rand()
    if (v < 0.70) variant = substr("0345", int(rand() * 4) + 1, 1)
    else if (v < 0.80) variant = ""
    else if (v < 0.90) variant = int(rand() * 4294967296) - 2147483648
    else { split("x| 4|-0|+5|99999999999|-2147483649|4;extra|;", w, "|"); variant = w[int(rand() * 8) + 1] }
    printf "%s|%s|%s|%s\n", record, module, answer, variant
  }'
}

# Writes run $1's record to $2 from base record $3 (for "mutated").
make_record() {  # RUN FILE KIND BASE
  local data=""
  [[ $3 == mutated ]] && data=$(od -An -v -tu1 "$4")
  LC_ALL=C awk -v s="$(( seed * 1000003 + $1 + 7 ))" -v kind="$3" -v data="$data" \
    -f "$source/scripts/storm/record-mutator.awk" >"$2"
}

# Whether cfgsend takes file $1 as a record: 824 bytes, unless it holds no
# NUL and its first non-blank character (after a UTF-8 byte order mark) is "{".
is_record() {
  [[ $(stat -c %s "$1") -eq 824 ]] || return 1
  [[ $(tr -d '\000' <"$1" | wc -c) -lt 824 ]] && return 0
  [[ $(LC_ALL=C sed '1s/^\xEF\xBB\xBF//' "$1" | tr -d ' \t\r\n' | head -c 1) != "{" ]]
}

# Writes run $1's mutated module source to $2 and prints what was done to it,
# one mutation a word (scripts/storm/module-mutator.awk).
mutate_module() {  # RUN RC
  awk -v s="$(( seed * 1000003 + $1 + 13 ))" -v out="$2" -f "$source/scripts/storm/module-mutator.awk" \
    "$template"
}

# Builds module $2 from source $1 by the tree's recipe for its modules.
build_module() {  # RC DLL
  "$source/resources/build-module.sh" "$2" "$1"
}

# Draws runs $1 to $2 (inclusive) and builds their modules, outside the lock;
# prints one line a run: run, record kind, module kind, answer, variant,
# module file, mutations, separated by "|" (a variant may be empty).
prepare_runs() {  # FIRST LAST
  local i record_kind module_kind answer variant module mutations
  for ((i = $1; i <= $2; i++)); do
    IFS='|' read -r record_kind module_kind answer variant < <(plan_run "$i")
    module=$bin/cfgpage-en.dll
    mutations=""
    if [[ $module_kind == mutated ]]; then
      mutations=$(mutate_module "$i" "$work/modules/run-$i.rc")
      module=$work/modules/run-$i.dll
      build_module "$work/modules/run-$i.rc" "$module" >"$work/modules/run-$i.build.log" 2>&1 ||
        fail --code 2 "run $i: the mutated module does not build; see $work/modules/run-$i.build.log"
    fi
    printf '%s|%s|%s|%s|%s|%s|%s\n' "$i" "$record_kind" "$module_kind" "$answer" "$variant" \
      "$module" "$mutations"
  done
}

# --- Runs ---------------------------------------------------------------

# Keeps a failing run's inputs and says how to repeat it.
keep_failure() {  # RUN WHAT
  local dir=$work/failures/run-$1
  mkdir -p "$dir"
  cp -f "$work/records/run-$1.bin" "$dir/" 2>/dev/null || true
  cp -f "$work/modules/run-$1.rc" "$work/modules/run-$1.dll" "$dir/" 2>/dev/null || true
  echo "$2" >> "$dir/what.txt"
  # What cfgsend, the utility and Wine printed (Wine's errors included).
  cp -f "$work/last.out" "$dir/output.txt" 2>/dev/null || true
  printf 'STORM_FIRST=%q STORM_TREE=%q STORM_WORK=%q scripts/storm.sh 1 %q\n' \
    "$1" "$tree" "$dir/repeat" "$seed" >"$dir/repeat.sh"
  echo "FAILED run $1: $2 (inputs in $dir, the run's output and Wine's errors in $dir/output.txt)"
}

stop_storm_wine() { "$source/scripts/wine-stop.sh" --user=$$ "$prefix"; }

# Within a chunk, programs start with wine_start_ready (wine-lib.sh): the
# runner's checks for the display, prefix and server cost more than half a
# second a start, and the chunk has made sure of all three.
warm_up_wine() {
  "$source/scripts/wine-ready.sh" --prefix="$prefix" --user=$$ >/dev/null ||
    fail --code 2 "the Wine prefix $prefix could not be made ready (see the message above)"
  storm_display=$(x_display)
}
# Wine's errors are kept (with the run's output, in the work folder, and with
# a failing run's inputs): a start that fails prints only them, such as
# "failed to map the shared user data" (see WINE_START in wine-lib.sh).
storm_wine() {  # [--limit SECONDS] PROGRAM [ARGS...]
  local ended_after=()
  [[ $1 != --limit ]] || { ended_after=(--limit "$2"); shift 2; }
  WINEDEBUG=-all,err+all wine_start_ready "${ended_after[@]}" "$prefix" "$storm_display" "$@"
}

# Runs one planned run; appends its outcome to the log.
do_run() {  # plan fields
  local i=$1 record_kind=$2 module_kind=$3 answer=$4 variant=$5 module=$6 mutations=$7
  local command_line expect_rc=0 confirm=1 must_print=0 rc=0 key=0 pages=- started ended
  local record=$work/records/run-$i.bin
  make_record "$i" "$record" "$record_kind" "${bases[$(( (seed + i) % ${#bases[@]} ))]}"
  command_line="$queue;$(windows_path "$module")${variant:+;$variant}"
  [[ $record_kind == wrong-size ]] && expect_rc=4
  [[ $record_kind == random ]] && ! is_record "$record" && expect_rc=4
  [[ $mutations == *confirm-dialog-missing* ]] && confirm=0
  if [[ $expect_rc == 0 && ($answer == yes || $confirm == 0) ]]; then must_print=1; fi
  # A question answered no ends with cfgsend's 11, declined.
  [[ $expect_rc == 0 && $must_print == 0 ]] && expect_rc=11
  note_queue run "$queue"
  started=$(date +%s.%N)
  storm_wine --limit "$run_limit" "$bin/cfgsend.exe" \
    --answer "$answer" --timeout "$send_timeout" "$command_line" "$(windows_path "$record")" \
    </dev/null >"$work/last.out" 2>&1 || rc=$?
  ended=$(date +%s.%N)
  if [[ $rc == 124 || $rc == 137 ]]; then
    # cfgsend itself did not come back: end whatever the prefix still runs.
    wine_server_stop "$prefix" || true
    warm_up_wine
  fi
  # Deleting the key tells whether it was left.
  if storm_wine reg delete 'HKCU\Software\TQ5Cfg' /f </dev/null >/dev/null 2>&1; then
    key=1
  fi
  if [[ $must_print == 1 ]]; then
    if take_page run "$work/pdf/run-$i.pdf" 60 2>>"$work/last.out"; then
      pages=$(pdfinfo "$work/pdf/run-$i.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
      pages=${pages:-unreadable}
    else
      pages=0
    fi
  fi
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%.1f\t%s\n' "$i" "$record_kind" "$module_kind" \
    "$answer" "$variant" "$expect_rc" "$rc" "$confirm" "$must_print" "$pages" "$key" \
    "$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')" "$mutations" >> "$log"

  local problem=""
  case $rc in
    "$expect_rc") ;;
    6|8|9|124|137) problem="hang: cfgsend exit $rc" ;;
    7|10) problem="crash: cfgsend exit $rc" ;;
    *) problem="cfgsend exit $rc, expected $expect_rc" ;;
  esac
  [[ $must_print == 1 && $pages != 1 ]] && problem="${problem:+$problem; }$pages page(s) printed, expected 1"
  [[ $key == 1 && $confirm == 1 ]] && problem="${problem:+$problem; }rendezvous key left"
  if [[ -n $problem ]]; then
    keep_failure "$i" "$problem"
    sed 's/^/    /' "$work/last.out"
  fi
}

# PDFs that no run claimed, after the last job had time to land.
stray_pdfs() {
  sleep 5
  local stray
  stray=$(pages_since_note chunk)
  if [[ -n $stray ]]; then
    while read -r name; do
      mv "$pdf_dir/$name" "$work/pdf/stray-$name"
      echo "FAILED: a page no run asked for: $work/pdf/stray-$name"
    done <<<"$stray"
  fi
}

run_chunk() {  # FIRST LAST
  echo "== runs $1 to $2 under Wine ($(date -u +%H:%M:%S))"
  check_queue "$queue"
  warm_up_wine
  note_queue chunk "$queue"
  [[ ${#bases[@]} -gt 0 ]] || encode_examples
  while IFS='|' read -r i record_kind module_kind answer variant module mutations; do
    do_run "$i" "$record_kind" "$module_kind" "$answer" "$variant" "$module" "$mutations"
  done < "$work/plan-$1.txt"
  stray_pdfs | tee -a "$work/stray.txt"
  jobs_since_note chunk >> "$work/jobs.txt"
}

# Sums up the runs so far; fails when any was not as expected.
summarise() {
awk -F '\t' -v stray="$(grep -c . "$work/stray.txt" || true)" \
    -v jobs="$(awk '{ s += $1 } END { print s + 0 }' "$work/jobs.txt")" \
    -f "$source/scripts/storm/summary.awk" "$log"
}

# --- Main ---------------------------------------------------------------

# A chunk of runs, started by the loop below under the lock (see STORM_LOCK).
if [[ -n ${STORM_CHUNK_RUN:-} ]]; then
  trap stop_storm_wine EXIT
  run_chunk "${STORM_CHUNK_RUN%:*}" "${STORM_CHUNK_RUN#*:}"
  exit 0
fi

trap stop_storm_wine EXIT
if [[ -z ${STORM_RESUME:-} ]]; then
  : > "$log"; : > "$work/stray.txt"; : > "$work/jobs.txt"
  rm -rf "$work/failures"/*
fi
last=$((first + runs - 1))
size=$([[ -n $lock ]] && echo "$chunk" || echo "$runs")
for ((from = first; from <= last; from += size)); do
  to=$((from + size - 1 > last ? last : from + size - 1))
  echo "== runs $from to $to: making the inputs"
  prepare_runs "$from" "$to" > "$work/plan-$from.txt"
  if [[ -n $lock ]]; then
    # The lock is held by flock itself for the whole chunk, which runs in a
    # process of its own; nothing else here keeps the lock file open.
    echo "== runs $from to $to: waiting for $lock ($(date -u +%H:%M:%S))"
    flock "$lock" env STORM_CHUNK_RUN="$from:$to" "$source/scripts/storm.sh" "$runs" "$seed"
  else
    run_chunk "$from" "$to"
    stop_storm_wine
  fi
  [[ $to == "$last" ]] || summarise | sed 's/^/    so far: /' || true
done

# --- Report -------------------------------------------------------------

summarise | tee "$work/summary.txt"
status=${PIPESTATUS[0]}
if [[ $status != 0 ]]; then
  fail "FAILED; each failing run is kept in $work/failures (what.txt says what went wrong), the runs in $log"
fi
echo "storm: all $runs runs as expected (runs listed in $log)"
