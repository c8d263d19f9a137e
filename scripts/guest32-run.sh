#!/usr/bin/env bash
# Runs a job script in the 32-bit test machine (built by guest32-build.sh) and
# ends with the job's exit code. The checkout is mounted in the machine at its
# own path, writable, so that the job runs the project's scripts and the
# i686 tree's programs where they are, and leaves its pictures and logs in the
# tree. The machine starts from its disk as built every time.
#
#   scripts/guest32-run.sh [--limit SECONDS] JOB.sh [ARGS...]
#
# Inside, the job runs as root in its own folder, with CFGPAGE_SOURCE (the
# checkout) and CFGPAGE_JOB_ARGS (ARGS, one a line) in /job/env. The job's
# output is printed as it comes; it and the machine's console stay in
# build/guest32/ (job-output.log, console.log). Exit codes: the job's own; 124
# when the machine did not power off within the limit (default 1800 s).
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$source/scripts/guest32-lib.sh"

limit=1800
if [[ ${1:-} == --limit ]]; then
  limit=$2
  shift 2
fi
[[ $# -ge 1 && -f $1 ]] || { echo "usage: scripts/guest32-run.sh [--limit SECONDS] JOB.sh [ARGS...]" >&2; exit 2; }
script=$1
shift

guest_locate
guest_built || guest_fail "the 32-bit test machine is not built; scripts/guest32-build.sh builds it (once, about 10 minutes)"

logs=$source/build/guest32
mkdir -p "$logs"
job=$(mktemp -d "$logs/job.XXXXXX")
trap 'rm -rf "$job"' EXIT
cp "$script" "$job/job.sh"
{
  printf 'CFGPAGE_SOURCE=%q\n' "$source"
  printf 'CFGPAGE_JOB_ARGS=%q\n' "$(printf '%s\n' "$@")"
} >"$job/env"
console=$logs/console.log
# The machine runs the i686 tree from a copy on its own disk, and checks
# the copy's programs against these.
if [[ -d $source/build/win32/bin ]]; then
  (cd "$source/build/win32" && find bin -type f -print0 | sort -z | xargs -0 -r sha256sum) >"$job/tree.sha256"
fi

started=$SECONDS
rc=0
# The job's output shows as it comes: the machine writes it into the job
# folder.
: >"$job/output"
tail -n +1 -F "$job/output" 2>/dev/null &
follower=$!
guest_boot "$limit" "$job" "$console" --share "$source" || rc=$?
sleep 1
kill "$follower" 2>/dev/null || true
wait "$follower" 2>/dev/null || true
cp "$job/output" "$logs/job-output.log" 2>/dev/null || : >"$logs/job-output.log"
if [[ $rc -eq 124 ]]; then
  guest_fail "the machine did not power off within $limit s; read $console and $logs/job-output.log"
elif [[ ! -f $job/rc ]]; then
  guest_fail "the machine ended (qemu exit code $rc) before the job did; read $console"
fi
job_rc=$(cat "$job/rc")
echo "guest32: job $(basename "$script") ended with $job_rc after $((SECONDS - started)) s (console: $console)" >&2
exit "$job_rc"
