#!/usr/bin/env bash
# The test command: installs what is missing from Debian's packages, builds
# the three trees (native with sanitizers, x86_64 Windows, i686 Windows), runs
# every native test, every Windows and end-to-end test under 64-bit Wine, the
# i686 tree's Windows and end-to-end tests under 32-bit Wine in the 32-bit
# test system, a container where the kernel runs 32-bit code and an emulated
# machine where it does not (compared page by page with the x86_64 tree's), a
# short fuzzing run, and builds the release packages. Stages that do not wait
# for each other run side by side (the builds, the native tests, the storm and
# the fuzzing beside the Windows tests, which run on one ctest worker for each
# processor), each with its output in build/stages. Ends with the time each
# stage took (also when a stage fails) and the goals.
#
#   scripts/test.sh                  everything
#   scripts/test.sh --quick          the quick inner loop: no fuzzing
#                                    (FUZZ_SECONDS=0), and the 32-bit tests
#                                    only in the container, once the 32-bit
#                                    system is built; the run says what it
#                                    left out at its end
#   FUZZ_SECONDS=0 scripts/test.sh   skips the fuzzing run
#   GUEST32=0 scripts/test.sh        skips the 32-bit system (the run then
#                                    says that it did)
#   WINE_WORKERS=N scripts/test.sh   the Windows tests on N ctest workers side
#                                    by side (default: one for each processor;
#                                    one on a display of the caller's)
set -euo pipefail
quick=0
case ${1:-} in
  "") ;;
  --quick) export FUZZ_SECONDS=0; quick=1 ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source=$root
prefix=$root/build/win64/wineprefix
bin=$root/build/win64/bin
tree=$root/build/win64
. scripts/harness-lib.sh

jobs=$(nproc)
queue=PDF
# The Windows and end-to-end tests run side by side on this many ctest
# workers, each with its own copy of the prefix, server, desktop, headless X
# server and queues (tests/CMakeLists.txt); on a display of the caller's, one
# worker: the windows of several would share its screen and its pictures.
workers=${WINE_WORKERS:-$jobs}
[[ -z ${DISPLAY:-} ]] || workers=1
[[ $workers =~ ^[1-9][0-9]*$ ]] || { echo "WINE_WORKERS=$workers: give a number of workers, 1 or more" >&2; exit 2; }
worker_prefixes=()
for ((n = 1; n <= workers; n++)); do
  worker_prefixes+=("$(wine_worker_prefix "$prefix" "$n")")
done
# The prefix of the cases under a locale of their own (the Japanese page and
# each shipped language's), which a worker copies when it first runs one.
locale_prefix=$tree/wineprefix-ja
fuzz_seconds=${FUZZ_SECONDS:-20}
guest32=${GUEST32:-}
guest32_why=""

# The processor time (user and system, in seconds) that this script's finished
# commands have used so far: on a machine shared with other work it says more
# about a stage's cost than the time on the clock.
# Sets cpu_now; `times` must run in this shell, not in a subshell, to see them.
cpu_file=$(mktemp)
cpu_now=0
read_cpu() {
  times >"$cpu_file"
  cpu_now=$(awk 'NR == 2 { t = 0
                  for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] }
                  printf "%d\n", t + 0.5 }' "$cpu_file")
}

# stage NAME COMMAND...: runs one stage and notes how long it took.
stage_names=()
stage_times=()
stage_cpu=()
current=""
stage() {
  local name=$1 started=$SECONDS cpu
  shift
  current=$name
  read_cpu
  cpu=$cpu_now
  echo "== $name"
  "$@"
  read_cpu
  stage_names+=("$name")
  stage_times+=($((SECONDS - started)))
  stage_cpu+=($((cpu_now - cpu)))
  current=""
}

# Stages that run side by side: stage_start NAME COMMAND... starts one in
# the background, in a process group of its own, with its output in a file
# of its own; stage_wait NAME waits for it, prints its output and notes its
# time (from its start to its end; its processor time its own). A stage
# that failed ends the command, named as the stage that failed, with its log.
stage_dir=$root/build/stages
declare -A started_pid=() started_log=() started_at=()
stage_start() {  # NAME COMMAND...
  local name=$1 log
  shift
  mkdir -p "$stage_dir"
  log=$stage_dir/$(tr -c 'A-Za-z0-9\n' '-' <<<"$name" | tr -s '-').log
  rm -f "$log" "$log.end"
  echo "== $name: started beside the others; its output: $log"
  set -m
  (
    # The stage's own commands stay in its process group.
    set +m
    trap - EXIT INT TERM
    set +e
    (set -e; "$@")
    rc=$?
    times >"$log.cpu"
    echo "$rc $EPOCHSECONDS" >"$log.end"
    exit "$rc"
  ) </dev/null >"$log" 2>&1 &
  started_pid[$name]=$!
  set +m
  started_log[$name]=$log
  started_at[$name]=$EPOCHSECONDS
}
stage_wait() {  # NAME
  local name=$1 log=${started_log[$1]} rc=0 ended cpu
  wait "${started_pid[$name]}" || rc=$?
  unset "started_pid[$name]"
  echo "== $name (side by side)"
  cat "$log"
  read -r _ ended 2>/dev/null <"$log.end" || ended=$EPOCHSECONDS
  cpu=$(awk 'NR == 2 { t = 0
               for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] }
               printf "%d\n", t + 0.5 }' "$log.cpu" 2>/dev/null || echo 0)
  if [[ $rc -ne 0 ]]; then
    current=$name
    echo "the stage \"$name\" failed (exit code $rc); its output is above and in $log"
    exit 1
  fi
  stage_names+=("$name")
  stage_times+=($((ended - ${started_at[$name]})))
  stage_cpu+=("$cpu")
}
# The stages still running when the command ends: ended, and named.
end_started_stages() {
  local name
  for name in "${!started_pid[@]}"; do
    kill -- -"${started_pid[$name]}" 2>/dev/null || true
    wait "${started_pid[$name]}" 2>/dev/null || true
    echo "the stage \"$name\", still running, was ended with the command; its output so far: ${started_log[$name]}"
  done
}

summary() {
  local rc=$? i
  # A stage that did not end has failed, whatever ended the command.
  [[ -z $current || $rc -ne 0 ]] || rc=1
  end_guest_stage
  end_started_stages
  release_desktops
  for i in "$prefix" "$locale_prefix" "${worker_prefixes[@]}"; do
    scripts/wine-stop.sh --user=$$ "$i"
  done
  # The storm's, when the storm was ended midway (it stops it itself).
  scripts/wine-stop.sh "$tree/storm/wineprefix"
  scripts/print-server.sh stop
  echo
  echo "== time of each stage (on the clock; processor time, user and system)"
  for i in "${!stage_names[@]}"; do
    printf '   %-36s %5d s %5d s\n' "${stage_names[$i]}" "${stage_times[$i]}" "${stage_cpu[$i]}"
  done
  [[ -z $current ]] || printf '   %-36s %5s   %5s     (failed)\n' "$current" "-" "-"
  read_cpu
  printf '   %-36s %5d s %5d s\n' "total" "$SECONDS" "$cpu_now"
  [[ -z $guest_seconds ]] ||
    printf '   %-36s %5d s\n' "(32-bit tests, in the background)" "$guest_seconds"
  print_goals "$rc"
  rm -f "$cpu_file"
  local skipped=()
  [[ $guest32 != 0 ]] || skipped+=("the 32-bit tests (${guest32_why:-GUEST32=0}): the i686 programs did not run")
  [[ $fuzz_seconds != 0 ]] || skipped+=("fuzzing (FUZZ_SECONDS=0)")
  if [[ $rc -eq 0 && ${#skipped[@]} -gt 0 ]]; then
    echo "== all tests passed, but these were skipped:"
    printf '   %s\n' "${skipped[@]}"
  elif [[ $rc -eq 0 ]]; then
    echo "== all tests passed"
  else
    echo "== FAILED in stage: ${current:-after the last stage} (exit code $rc)"
  fi
}
# The goals, measured here and never asserted by a test: where the 32-bit
# tests run in the container, the whole command within 300 s on 2
# processors and within 150 s on 8 or more once the 32-bit system is built
# (600 s with it built in the run), the 32-bit stage within 90 s, and the
# quick loop, the 32-bit tests in it, within 120 s after a first build; where
# they run in the emulated machine, the whole within 600 s (1,200 s with the
# machine built in the run), the 32-bit stage within 300 s, the quick loop,
# without it, within 240 s. A run that failed or was ended did not do all its
# work: its time meets no goal. Printed beside the way the 32-bit tests ran
# and how many of the i686 tree's tests ran there.
goal_line() {  # RC WHAT LIMIT SECONDS
  if [[ $1 -ne 0 ]]; then
    printf '   goal: %s within %d s: not judged, the run did not pass\n' "$2" "$3"
  elif [[ $4 -le $3 ]]; then
    printf '   goal: %s within %d s: met (%d s)\n' "$2" "$3" "$4"
  else
    printf '   goal: %s within %d s: missed by %d s\n' "$2" "$3" "$(($4 - $3))"
  fi
}
print_goals() {  # RC
  local rc=$1 goal what="the whole" stage_goal=300 built="" ran total
  grep -q '^guest32: the machine is built in' "$guest_log-1" 2>/dev/null && built=yes
  if [[ $guest32 == 1 && -f $guest_dir/queue.total ]]; then
    total=$(cat "$guest_dir/queue.total" 2>/dev/null || echo "?")
    ran=$(cat "$guest_dir"/ran-* 2>/dev/null | sort -u | wc -l)
    printf '   32-bit tests: %s of the i686 tree'"'"'s %s ran in the %s: %s\n' "$ran" "$total" \
      "$([[ $guest_way == container ]] && echo container || echo "emulated machine")" "$guest_why"
  elif [[ -n $guest32_why ]]; then
    printf '   32-bit tests: not run (%s)\n' "$guest32_why"
  fi
  if [[ $guest_way == container ]]; then
    stage_goal=90
    if [[ -n $built ]]; then goal=600 what="the whole, the 32-bit system built in the run"
    elif [[ $jobs -ge 8 ]]; then goal=150 what="the whole on $jobs processors"
    else goal=300 what="the whole on $jobs processors"; fi
  else
    goal=600
    [[ -z $built ]] || goal=1200 what="the whole, the 32-bit machine built in the run"
  fi
  if [[ $quick == 1 ]]; then
    goal=240 what="the quick loop, without the 32-bit tests"
    [[ $guest32 != 1 || $guest_way != container ]] || goal=120 what="the quick loop"
  fi
  goal_line "$rc" "$what" "$goal" "$SECONDS"
  [[ -z $guest_seconds ]] || goal_line "$rc" "the 32-bit stage" "$stage_goal" "$guest_seconds"
}
trap summary EXIT
# Ended from outside: the summary says so (a stage still running has failed).
trap 'exit 130' INT
trap 'exit 143' TERM

build() {  # PRESET [CONFIGURE OPTION...]
  cmake --preset "$1" "${@:2}" >/dev/null
  cmake --build --preset "$1" -j"$jobs"
}

# What the Wine tests need, checked first: the caller's display (when one is
# given) and the queues of the checkout's own print server, which every test
# and the storm print on (CUPS_SERVER, exported here).
checks() {
  check_display
  local n worker_queues=()
  for ((n = 1; n <= workers; n++)); do
    worker_queues+=("$(worker_queue PDF "$n")" "$(worker_queue PDF-3264 "$n")")
  done
  use_print_server
  eval "$(scripts/print-server.sh start "${worker_queues[@]}")" ||
    fail "the workers' queues could not be added (see the line above)"
  for n in "$queue" PDF-3264 "${worker_queues[@]}"; do
    check_queue "$n"
  done
}

# A program of the tree's probe holds the desktop of the tree's prefix and of
# each worker's copy for as long as the tests run (hold_desktop in
# harness-lib.sh says why): started all at once, then each waited for.
holders_to=() holders_from=() holders_pid=() holders_fifo=()
hold_desktops() {
  local p i tree_prefix=$prefix
  for p in "$tree_prefix" "${worker_prefixes[@]}"; do
    prefix=$p
    start_probe hold-desktop
    holders_to+=("$probe_to") holders_from+=("$probe_from") holders_pid+=("$probe_pid")
    holders_fifo+=("$probe_fifo")
  done
  prefix=$tree_prefix
  p=("$tree_prefix" "${worker_prefixes[@]}")
  for i in "${!holders_pid[@]}"; do
    read_probe "${holders_from[$i]}" "${holders_pid[$i]}" 120 && [[ $probe_line == holding ]] ||
      fail "no program holds the desktop of ${p[$i]} (e2e_probe.exe hold-desktop, within 120 s; what it said is above)"
  done
  echo "the desktops of the tree's prefix and of $workers workers' copies are held"
}
release_desktops() {
  local i
  for i in "${!holders_pid[@]}"; do
    end_probe "${holders_to[$i]}" "${holders_from[$i]}" "${holders_pid[$i]}" "${holders_fifo[$i]}"
  done
  holders_to=() holders_from=() holders_pid=() holders_fifo=()
}

# The 32-bit stage runs beside the rest, in containers where this machine's
# kernel runs 32-bit code and in emulated machines where it does not
# (choose_guest_way, at the start). The 32-bit system is built (once per
# recipe) while the trees build, and a first container or machine runs the
# i686 tree's tests as soon as that tree and its package are built. Each has
# its own prefix, server, display and print server, and takes tests from one
# queue (scripts/guest32/test.sh): containers, which run at the processor's
# own speed, start together on a machine with four processors or more; a
# second emulated machine starts only once the x86_64 tree's tests are done
# (they mostly wait for Wine, and leave the processor to the first). Each
# one's output goes to a file of its own, printed when the stage is waited
# for; the pages are compared at the end, once both trees have printed. Each
# job has a process group of its own, which is ended when the command ends
# early.
guest_dir=$root/build/guest32
guest_log=$guest_dir/stage.out
guest_gate=$guest_dir/stage.go
guest_jobs=()
guest_seconds=""
guest_way=""
guest_why=""
# How the 32-bit system runs here, said and exported for every script of the
# stage; whether the stage runs (the quick loop runs it only in the
# container, once the system is built).
choose_guest_way() {
  local said state
  said=$(scripts/guest32/test.sh --way) || return 1
  { read -r guest_way; read -r guest_why; read -r state; } <<<"$said"
  export CFGPAGE_GUEST32_WAY=$guest_way
  echo "the 32-bit tests run in the $([[ $guest_way == container ]] && echo container || echo "emulated machine"): $guest_why; the 32-bit system is $state"
  if [[ $quick == 1 && -z $guest32 ]]; then
    if [[ $guest_way != container ]]; then
      guest32=0 guest32_why="the quick loop runs them only in the container"
    elif [[ $state != built ]]; then
      guest32=0 guest32_why="the quick loop does not build the 32-bit system; a whole run or scripts/guest32/build.sh builds it"
    fi
  fi
  guest32=${guest32:-1}
  [[ $guest32 == 1 ]] || echo "no 32-bit tests in this run: $guest32_why"
}
# The number of containers that share the queue: one on fewer than four
# processors, then one more for every four, three at most.
guest_count() {
  local n=$((jobs / 4 + 1))
  [[ $guest_way == container ]] || n=1
  echo $((n > 3 ? 3 : n))
}
# guest_machine N alone|shared: container or machine N in the background, on
# the queue, alone on it or shared with others (join_guest_stage); the first
# one builds the system (or finds it), the others wait for it, and all wait
# for the i686 tree.
guest_machine() {
  setsid bash -c '
    set -uo pipefail
    # Ended with the test command, however that ends (even by SIGKILL, which
    # runs no trap of its): the job'"'"'s group goes once it has gone.
    ( while kill -0 "$7" 2>/dev/null; do sleep 1; done; kill -TERM -- -$$ ) &
    watcher=$!
    trap '"'"'kill "$watcher" 2>/dev/null'"'"' EXIT
    if [[ $1 == 1 ]]; then
      echo "== 32-bit system: built or found"
      scripts/guest32/build.sh ||
        { echo no >"$6"; echo "the 32-bit system could not be built; the log is named above"; exit 1; }
      echo yes >"$6"
    else
      while [[ ! -s $6 ]]; do sleep 1; done
      [[ $(cat "$6") == yes ]] || { echo "the 32-bit system was not built (see $3-1)"; exit 1; }
    fi
    [[ -e $2 ]] || echo "== waiting for the i686 tree"
    while [[ ! -e $2 ]]; do sleep 1; done
    [[ $(cat "$2") == go ]] || exit 1
    echo "== 32-bit tests in $5 $1"
    date +%s >"$3.began"
    rc=0
    scripts/guest32/test.sh --machine "$1" "$4" || rc=$?
    date +%s >"$3.ended"
    exit "$rc"' _ "$1" "$guest_gate" "$guest_log-$1" "$2" \
    "$([[ $guest_way == container ]] && echo container || echo "emulated machine")" "$guest_dir/system.built" $$ \
    >"$guest_log-$1" 2>&1 </dev/null &
  guest_jobs+=($!)
}
start_guest_stage() {
  mkdir -p "$guest_dir"
  rm -f "$guest_gate" "$guest_log"* "$guest_dir/system.built" "$guest_dir"/ran-* "$guest_dir/queue.total"
  # A second machine joins only where four processors can run two.
  if [[ $jobs -lt 4 ]]; then guest_machine 1 alone; else guest_machine 1 shared; fi
  echo "the 32-bit stage runs in the background from here; its output: $guest_log-1 (and -2, ...)"
}
# The i686 tree and its package are built: the tests are queued and the
# first machine may start on them; the other containers start with it.
release_guest_stage() {
  local n
  scripts/guest32/test.sh --queue
  # They wait for the first to find or build the system.
  for ((n = 2; n <= $(guest_count); n++)); do
    guest_machine "$n" shared
  done
  echo go >"$guest_gate"
  [[ $(guest_count) -eq 1 ]] || echo "$(guest_count) containers take tests from the queue"
}
# The second emulated machine, when the first has started on the tests (not
# while it is still being built, or when its build failed) and some are
# left, on a machine with four processors or more: each emulated machine
# keeps one to two busy, and on two processors two machines took longer than
# one (838 s against 705 s: each machine's two emulated processors wait for
# each other's turn on the host's).
join_guest_stage() {
  if [[ $guest_way == container ]]; then
    return 0
  elif [[ $jobs -lt 4 ]]; then
    echo "no second 32-bit machine: $jobs processors here, four are needed for two"
  elif [[ -f $guest_log-1.began ]]; then
    guest_machine 2 shared
    echo "a second 32-bit machine takes tests from the queue; its output: $guest_log-2"
  else
    echo "no second 32-bit machine: the first has not started on the tests yet"
  fi
}
wait_guest_stage() {
  local rc=0 i began ended=0
  for i in "${!guest_jobs[@]}"; do
    wait "${guest_jobs[$i]}" || rc=$?
    cat "$guest_log-$((i + 1))"
    [[ ! -f $guest_log-$((i + 1)).ended ]] || ended=$(( $(cat "$guest_log-$((i + 1)).ended") > ended ? $(cat "$guest_log-$((i + 1)).ended") : ended ))
  done
  guest_jobs=()
  if [[ -f $guest_log-1.began && $ended -gt 0 ]]; then
    began=$(cat "$guest_log-1.began")
    guest_seconds=$((ended - began))
    echo "the 32-bit tests took $guest_seconds s in the background"
  fi
  [[ $rc -eq 0 ]] || { echo "the 32-bit stage failed; the machines' output is above and in $guest_log-1 (and -2)"; return 1; }
}
end_guest_stage() {
  [[ ${#guest_jobs[@]} -gt 0 ]] || return 0
  local job
  echo stop >"$guest_gate"
  for job in "${guest_jobs[@]}"; do
    kill -- -"$job" 2>/dev/null || true
    wait "$job" 2>/dev/null || true
  done
  echo "the 32-bit stage was ended with the command; its output so far: $guest_log-1 (and -2)"
}

stage "install what is missing" scripts/setup.sh
stage "display and print server" checks
[[ $guest32 == 0 ]] || stage "32-bit way: container or machine" choose_guest_way
[[ $guest32 == 0 ]] || stage "32-bit stage started (in the background)" start_guest_stage
stage "layers: no include runs upward or in a circle" scripts/check-layers.sh
stage "formatting" scripts/check-format.sh
# The three trees and the fuzzers build side by side. The i686 tree is waited
# for first: the 32-bit stage, the longest, starts on it and its release
# package (one of its cases runs a job from the unpacked ZIP).
stage_start "build win32" build win32
stage_start "build host" build host
stage_start "build win64" build win64 -DCFGPAGE_WINE_WORKERS="$workers"
# The fuzzers' seconds are fixed: they run beside the rest, the three targets
# side by side.
if [[ $fuzz_seconds != 0 && -x scripts/fuzz.sh ]]; then
  stage_start "fuzzing (content $fuzz_seconds s, tools and module files 10 s, with build)" \
    scripts/fuzz.sh "$fuzz_seconds" content tools:10 module:10
fi
stage_wait "build win32"
stage "package win32" cmake --build --preset win32 --target package
[[ $guest32 == 0 ]] || stage "32-bit tests queued" release_guest_stage
stage_wait "build host"
stage_start "native tests (ASan, UBSan)" ctest --preset host -j"$jobs"
stage_wait "build win64"
stage "Windows version in the headers" scripts/check-windows-version.sh build/win64 build/win32
stage "package win64" cmake --build --preset win64 --target package
# The tree's modules as a vendor checks a module: the native cfgmodule (built
# with the host tree) on the Windows tree's module files.
# Each module at the code page its users' systems read it in.
check_modules() {
  local entry
  for entry in en:1252 de:1252 ja:932 $(awk '/^[a-z]/ { print $1 ":" $3 }' tests/languages.txt)
  do
    build/host/bin/cfgmodule check "build/win64/bin/cfgpage-${entry%:*}.dll" --code-page "${entry#*:}" ||
      return 1
  done
}
stage "modules checked by the native cfgmodule" check_modules
# The storm has a prefix of its own and prints on "PDF", which no worker's
# test prints on: it runs beside the tests.
stage_start "storm: bad input through the programs" scripts/storm.sh 20
# The display, the tree's prefix and each worker's copy of it, with their
# servers, and the locale cases' prefix that the workers copy, made ready and
# checked before ctest lists the Windows tests (which starts Wine for each
# test program, in the tree's prefix).
wine_ready_all() {
  local p pids=() rc=0 i ready=("$locale_prefix" "${worker_prefixes[@]}")
  scripts/wine-ready.sh --prefix="$prefix" --user=$$ || return 1
  for p in "${ready[@]}"; do
    scripts/wine-ready.sh --prefix="$p" --user=$$ &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { rc=1; echo "the prefix ${ready[$i]} is not ready"; }
  done
  return "$rc"
}
stage "Wine ready (the tree's prefix and $workers workers' copies)" wine_ready_all
stage "the desktops held for the tests" hold_desktops
# On the workers side by side: each worker's tests one at a time.
stage "Windows and end-to-end tests" ctest --preset win64 --timeout 600 -j"$workers"
# Once the trees are built and their tests listed: every file the guides
# name is there, and every command they show holds.
stage "guides: their files and commands" scripts/check-docs.sh
[[ $guest32 == 0 || $guest_way == container ]] ||
  stage "second 32-bit machine started (in the background)" join_guest_stage
stage_wait "native tests (ASan, UBSan)"
stage_wait "storm: bad input through the programs"
if [[ $fuzz_seconds != 0 && -x scripts/fuzz.sh ]]; then
  stage_wait "fuzzing (content $fuzz_seconds s, tools and module files 10 s, with build)"
fi
if [[ $guest32 != 0 ]]; then
  stage "32-bit stage waited for" wait_guest_stage
  stage "32-bit pages compared with the x86_64 pages" scripts/guest32/test.sh --compare
fi
