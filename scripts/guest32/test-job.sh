#!/bin/bash
# Inside the 32-bit test machine: the i686 tree's Windows tests and end-to-end
# cases under 32-bit Wine, by ctest, as the x86_64 tree's run on the host,
# taken one by one from the queue that scripts/guest32/test.sh made in the
# checkout. Another machine may take from the same queue at the same time: a
# test is this machine's once it has renamed the test's file into the taken
# folder, which only one machine can do. The machine's number comes from the
# caller (CFGPAGE_JOB_ARGS).
set -euo pipefail
started=$SECONDS
. /job/env
. "$CFGPAGE_SOURCE/scripts/guest32/job-lib.sh"

machine=${CFGPAGE_JOB_ARGS:-1}
queue=$CFGPAGE_SOURCE/build/guest32/queue
failed=()
ran=0
while :; do
  taken=""
  for file in "$queue"/*; do
    [[ -f $file ]] || continue
    if mv "$file" "$queue.taken/${file##*/}.machine-$machine" 2>/dev/null; then
      taken=$queue.taken/${file##*/}.machine-$machine
      break
    fi
  done
  [[ -n $taken ]] || break
  read -r name <"$taken"
  ran=$((ran + 1))
  rc=0
  # The test by its whole name (the names hold letters, digits, "_", "-" and
  # ".", which alone stands for any character in ctest's pattern).
  ctest --test-dir "$tree" --timeout 600 --output-on-failure -R "^${name//./\\.}\$" >/tmp/ctest.out 2>&1 ||
    rc=$?
  # (A test that needs another's output brings that one along: ctest's fixtures.)
  grep -qE "Test +#[0-9]+: ${name//./\\.} " /tmp/ctest.out || { echo "no test $name in $tree"; rc=1; }
  # ctest's own lines around the test's are the same for every test.
  grep -v '^ *$\|^Internal ctest\|^Test project\|tests passed, \|^Total Test time' /tmp/ctest.out || true
  [[ $rc -eq 0 ]] || failed+=("$name")
done
release_desktop
scripts/wine-stop.sh --user=$$ --force "$tree/wineprefix" || true
echo "== machine $machine ran $ran tests in $((SECONDS - started)) s; ${#failed[@]} failed${failed[*]:+: ${failed[*]}}"
[[ ${#failed[@]} -eq 0 ]]
