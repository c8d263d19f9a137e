#!/usr/bin/env bash
# Which wineserver the Wine scripts take for a prefix's (wine_server_running
# of scripts/wine-lib.sh): a program named wineserver whose working folder
# bears the prefix's server folder name is taken only when it is the caller's.
# A copy of sleep named wineserver stands in for the server: no Wine starts.
#
#   wine_server_cases.sh SOURCE WORK
#
# Needs root: the other user's program runs as "nobody" through setpriv.
set -uo pipefail
source=$1
work=$2
export LC_ALL=C

if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: these cases run a program as another user (nobody) through setpriv, which needs root; run as root to hold the prefix's server against another user"
  exit 77
fi

# check, fail, and the Wine helpers (wine_use_prefix, wine_server_running).
. "$source/scripts/harness-lib.sh"
fail_tag=FAILED

[[ $work == /?*/?* ]] || fail "WORK must be a folder of the case's own, not \"$work\""
rm -rf -- "$work"
mkdir -p "$work"
# nobody must reach the program and the folder it stands in.
chmod 0755 "$work"
fakes=()
trap 'for f in "${fakes[@]}"; do kill "$f" 2>/dev/null; done' EXIT

wine_use_prefix "$work/prefix"
id=$(printf '%x-%x' $(stat -c '%d %i' "$prefix"))
cp /bin/sleep "$work/wineserver"
chmod 0755 "$work/wineserver"
mkdir -m 0755 "$work/server-$id"

# fake_server [RUNNER...]: starts the copy of sleep named wineserver in the
# folder named as the prefix's server's, through the program RUNNER with its
# arguments; sets `fake`, the process's id.
fake_server() {
  (exec "$@" bash -c 'cd "$1" && exec "$2" 60' - "$work/server-$id" "$work/wineserver") </dev/null &
  fake=$!
  fakes+=("$fake")
  local i
  for ((i = 0; i < 50; i++)); do
    [[ $(readlink "/proc/$fake/cwd" 2>/dev/null) == "$work/server-$id" &&
       $(<"/proc/$fake/comm") == wineserver ]] 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the stand-in server (process $fake) did not settle in $work/server-$id within 5 s"
}
not_taken() {
  if wine_server_running; then
    echo "  taken for the prefix's server: $(cat "$state/server")"
    return 1
  fi
}

fake_server setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
check "nobody's program named wineserver in a folder named as the server's is not taken" not_taken
# A record of nobody's process, as a start before this check would have left.
echo "$fake $(process_start "$fake")" >"$state/server"
check "nobody's process recorded as the prefix's server is not taken" not_taken
kill "$fake"
fake_server
check "the caller's own program there is taken" wine_server_running

[[ $failures -eq 0 ]] || fail "$failures case(s) failed"
echo "all wine server cases passed"
