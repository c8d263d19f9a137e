#!/bin/bash
# Inside the 32-bit test system: the i686 tree's Windows tests and end-to-end
# cases under 32-bit Wine, by ctest, as the x86_64 tree's run on the host,
# taken from the queue that scripts/guest32/test.sh made in the checkout.
# Another machine may take from the same queue at the same time: a test is
# this machine's once it has renamed the test's file into the taken folder,
# which only one machine can do. The caller gives the machine's number and
# whether it is alone on the queue (CFGPAGE_JOB_ARGS: N, then "alone" or
# "shared"): a machine alone takes the whole queue into one ctest, each start
# of which costs about two seconds here; a machine that shares the queue
# takes one test at a time, so that the machines end together.
set -euo pipefail
started=$SECONDS
. /job/env
. "$CFGPAGE_SOURCE/scripts/guest32/job-lib.sh"

# The cases take no pictures of the screen and the page (a few seconds each
# here), which would show what the x86_64 tree's show; a case whose check
# fails still takes its page's.
export CFGPAGE_NO_PICTURES=1

{ read -r machine; read -r share; } <<<"$CFGPAGE_JOB_ARGS" || true
machine=${machine:-1} share=${share:-shared}
queue=$CFGPAGE_SOURCE/build/guest32/queue
failed=()
ran=0
# Sets `names`: the tests taken from the queue, one or, alone, all of them.
take_tests() {
  local file taken
  names=()
  for file in "$queue"/*; do
    [[ -f $file ]] || continue
    taken=$queue.taken/${file##*/}.machine-$machine
    mv "$file" "$taken" 2>/dev/null || continue
    names+=("$(<"$taken")")
    [[ $share == alone ]] || break
  done
  [[ ${#names[@]} -gt 0 ]]
}
while take_tests; do
  ran=$((ran + ${#names[@]}))
  # The tests by their whole names (the names hold letters, digits, "_", "-"
  # and ".", which alone stands for any character in ctest's pattern). A test
  # that needs another's output brings that one along (ctest's fixtures).
  printf -v pattern '%s|' "${names[@]//./\\.}"
  # The tests' lines as they come; ctest's own lines around them are the same
  # for every run.
  ctest --test-dir "$tree" --timeout 600 --output-on-failure -R "^(${pattern%|})\$" 2>&1 |
    tee /tmp/ctest.out |
    grep --line-buffered -v '^ *$\|^Internal ctest\|^Test project\|tests passed, \|^Total Test time' || true
  # Every test that ctest ran, a fixture's set-up too, for the count of the
  # i686 tests that ran in the 32-bit system.
  sed -n 's/^ *[0-9]*\/[0-9]* *Test *#[0-9]*: \([^ ]*\) .*/\1/p' /tmp/ctest.out \
    >>"$CFGPAGE_SOURCE/build/guest32/ran-$machine"
  for name in "${names[@]}"; do
    grep -qE "Test +#[0-9]+: ${name//./\\.} \.* *Passed" /tmp/ctest.out && continue
    grep -qE "Test +#[0-9]+: ${name//./\\.} " /tmp/ctest.out || echo "no test $name in $tree"
    failed+=("$name")
  done
done
release_desktop
scripts/wine-stop.sh --user=$$ --force "$tree/wineprefix" || true
echo "== machine $machine ran $ran tests in $((SECONDS - started)) s; ${#failed[@]} failed${failed[*]:+: ${failed[*]}}"
[[ ${#failed[@]} -eq 0 ]]
