# What the checkout's scripts share: how a script that cannot go on says why.
# Sourced, not run; the Wine, end-to-end, print server and 32-bit machine
# helpers source it.

# fail [--code N] WHAT...: says on standard error why the script cannot go on,
# after the script's name (or $fail_tag, when the script sets one), and ends
# it with exit code N (1 unless given).
fail() {
  local code=1
  if [[ ${1:-} == --code ]]; then
    code=$2
    shift 2
  fi
  echo "${fail_tag:-${0##*/}}: $*" >&2
  exit "$code"
}

# Closes every open file of this shell but standard input, output and error.
# Called in the subshell that starts a server which outlives its caller, so
# that the server keeps no lock or pipe of the caller's (a lock that a
# caller's caller holds while it prints would be held for as long as the
# server runs):  ( close_inherited_files; exec SERVER ... ) &
close_inherited_files() {
  local fd
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    [[ $fd -gt 2 ]] && eval "exec $fd>&-"
  done
  return 0
}

# The ctest worker that runs this test: ctest's resource allocation gives each
# Windows and end-to-end test of the x86_64 tree one slot of the resource
# "wine_worker" (tests/CMakeLists.txt), and names the slot's worker in
# CTEST_RESOURCE_GROUP_0_WINE_WORKER ("id:N,slots:1"). Each worker has its
# own copy of the tree's prefix (with its own server, desktop and headless X
# server; wine_worker_prefix in wine-lib.sh) and its own print queues
# (worker_queue), so that workers run side by side. Prints N, or nothing
# outside such a test.
ctest_worker() {
  local slot=${CTEST_RESOURCE_GROUP_0_WINE_WORKER:-}
  slot=${slot#id:}
  echo "${slot%%,*}"
}

# worker_queue QUEUE [N]: the worker N's own queue of that name (QUEUE-wN),
# the worker's that runs this test when N is not given; QUEUE itself outside
# a worker.
worker_queue() {
  local n=${2-$(ctest_worker)}
  echo "$1${n:+-w$n}"
}
