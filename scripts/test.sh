#!/usr/bin/env bash
# The test command: installs what is missing from Debian's packages, builds
# the three trees (native with sanitizers, x86_64 Windows, i686 Windows), runs
# every native test, every Windows and end-to-end test under 64-bit Wine, the
# i686 tree's Windows and end-to-end tests under 32-bit Wine in the 32-bit
# test system, a container where the kernel runs 32-bit code and an emulated
# machine where it does not (compared page by page with the x86_64 tree's), a
# short fuzzing run, and builds the release packages. Ends with the time each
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

summary() {
  local rc=$? i
  # A stage that did not end has failed, whatever ended the command.
  [[ -z $current || $rc -ne 0 ]] || rc=1
  end_guest_stage
  release_desktop
  scripts/wine-stop.sh --user=$$ "$prefix"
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

build() {  # PRESET
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j"$jobs"
}

# What the Wine tests need, checked first: the caller's display (when one is
# given) and the queues of the checkout's own print server, which every test
# and the storm print on (CUPS_SERVER, exported here).
checks() {
  check_display
  use_print_server
  check_queue "$queue"
  check_queue PDF-3264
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
# The i686 tree first: the 32-bit machine, the longest stage, starts on it
# and its release package (one of its cases runs a job from the unpacked ZIP).
stage "build win32" build win32
stage "package win32" cmake --build --preset win32 --target package
[[ $guest32 == 0 ]] || stage "32-bit tests queued" release_guest_stage
stage "build host" build host
stage "native tests (ASan, UBSan)" ctest --preset host -j"$jobs"
stage "build win64" build win64
stage "Windows version in the headers" scripts/check-windows-version.sh build/win64 build/win32
stage "package win64" cmake --build --preset win64 --target package
# The tree's modules as a vendor checks a module: the native cfgmodule (built
# with the host tree) on the Windows tree's module files.
check_modules() {
  build/host/bin/cfgmodule check build/win64/bin/cfgpage-en.dll &&
    build/host/bin/cfgmodule check build/win64/bin/cfgpage-de.dll &&
    build/host/bin/cfgmodule check build/win64/bin/cfgpage-ja.dll --code-page 932
}
stage "modules checked by the native cfgmodule" check_modules
# The display, the prefix and its server, made ready and checked before ctest
# lists the Windows tests (which starts Wine for each test program).
stage "Wine ready" scripts/wine-ready.sh --prefix="$prefix" --user=$$
stage "the desktop held for the tests" hold_desktop
# One at a time: they share the tree's registry, display and printer queue.
stage "Windows and end-to-end tests" ctest --preset win64 --timeout 600
[[ $guest32 == 0 || $guest_way == container ]] ||
  stage "second 32-bit machine started (in the background)" join_guest_stage
stage "storm: bad input through the programs" scripts/storm.sh 20
if [[ $fuzz_seconds != 0 && -x scripts/fuzz.sh ]]; then
  stage "fuzzing content ($fuzz_seconds s, with build)" scripts/fuzz.sh "$fuzz_seconds"
  stage "fuzzing tools (10 s, with build)" scripts/fuzz.sh 10 tools
  stage "fuzzing module files (10 s, with build)" scripts/fuzz.sh 10 module
fi
if [[ $guest32 != 0 ]]; then
  stage "32-bit stage waited for" wait_guest_stage
  stage "32-bit pages compared with the x86_64 pages" scripts/guest32/test.sh --compare
fi
