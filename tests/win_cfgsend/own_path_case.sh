#!/usr/bin/env bash
# cfgsend started from a folder whose path is longer than it reads its own
# path in (MAX_PATH characters): it must not fall back to a cfgpage.exe of the
# current folder, where a stand-in waits, but say why and end with exit code
# 5 (the utility cannot be started). Wine refuses to start a program from so
# long a path from inside Windows (CreateProcess), so the case starts it from
# here, as from a shell.
#
#   own_path_case.sh TREE SOURCE
set -euo pipefail
tree=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$source/scripts/harness-lib.sh"
fail_tag=FAILED
prefix=$(wine_worker_prefix "$tree/wineprefix")
for program in cfgsend.exe fake_utility.exe; do
  [[ -f $tree/bin/$program ]] || fail "$tree/bin/$program is missing; build the tree first"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/cfgsend-own-path.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
deep=$work
while [[ ${#deep} -le 300 ]]; do
  deep+=/dddddddddddddddddddddddddddddddddddddddd
done
mkdir -p "$deep"
cp -- "$tree/bin/cfgsend.exe" "$deep/"
cp -- "$tree/bin/fake_utility.exe" "$work/cfgpage.exe"
head -c 824 /dev/zero >"$work/record.bin"
windows_work=Z:${work//\//\\}
log=$work/utility.log

# cfgsend's line passes wine-run.sh's filter, which hands on every line the
# program wrote before wine-run.sh ends.
rc=0
(cd "$work" && CFGSEND_TEST_LOG="$windows_work\\utility.log" CFGPAGE_WINE_EXIT_EXPECTED=1 \
   "$source/scripts/wine-run.sh" --prefix="$prefix" "$deep/cfgsend.exe" \
   "serve;none;0" "$windows_work\\record.bin" 2>"$work/err.txt") || rc=$?
message=$(grep '^cfgsend: ' "$work/err.txt" | tr -d '\r' || true)
echo "cfgsend ended with $rc: $message"

check "exit code 5" test "$rc" -eq 5
check "one line that says why and names --utility" \
  grep -q "own path could not be read in full.*--utility" <<<"$message"
check "the stand-in in the current folder was not started" test ! -s "$log"
[[ $failures -eq 0 ]] || fail_tag="own path" fail "$failures check(s) failed (Wine's log: ${prefix%/*}/wine.log)"
echo "own path: all checks passed"
