#!/usr/bin/env bash
# Runs a job script in the 32-bit test system (built by guest32/build.sh) and
# ends with the job's exit code: in a container where this machine's kernel
# runs 32-bit code, in the emulated machine where it does not (see
# guest_choose_way in guest32/lib.sh; CFGPAGE_GUEST32_WAY chooses). The
# checkout is at its own path there, writable, so that the job runs the
# project's scripts and the i686 tree's programs where they are, and leaves
# its pictures and logs in the tree. The system starts as built every time.
#
#   scripts/guest32/run.sh [--limit SECONDS] [--name N] JOB.sh [ARGS...]
#
# Inside, the job runs as root in its own folder, with CFGPAGE_SOURCE (the
# checkout), CFGPAGE_JOB_ARGS (ARGS, one a line) and CFGPAGE_GUEST32_WAY
# (container or machine) in /job/env; in the machine the i686 tree's bin/
# comes as the disk /dev/vdb (see below). The job's output is printed as it
# comes; it and the machine's console (or what the container said) stay in
# build/guest32/ (job-output.log, console.log; what a failing job keeps from
# the system's disk, such as the print server's logs, in kept/), each name
# followed by -N with --name N, so that two may run at once. Exit codes: the
# job's own; 124 when the job did not end within the limit (default 1800 s).
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$source/scripts/guest32/lib.sh"

limit=1800
suffix=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --limit) limit=$2; shift 2 ;;
    --name) suffix=-$2; shift 2 ;;
    *) break ;;
  esac
done
[[ $# -ge 1 && -f $1 ]] ||
  fail_tag=guest32 fail --code 2 "usage: scripts/guest32/run.sh [--limit SECONDS] [--name N] JOB.sh [ARGS...]"
script=$1
shift

guest_locate
guest_built || guest_fail "the 32-bit test system is not built; scripts/guest32/build.sh builds it (once, a few minutes)"
guest_choose_way

logs=$source/build/guest32
mkdir -p "$logs"
# Files kept from an earlier job would be taken for this one's.
rm -rf "$logs/kept$suffix"
job=$(mktemp -d "$logs/job.XXXXXX")
trap 'rm -rf "$job"' EXIT
cp "$script" "$job/job.sh"
guest_write_env "$job/env" "$source" "$@"
console=$logs/console$suffix.log
# The i686 tree's programs reach the machine on a disk of their own, which it
# mounts over the tree's bin/: Wine maps a program from its file, and pages of
# a large program mapped from the shared folder read as zeros there (the test
# programs died at their first instruction); a disk is also far quicker to
# read than the shared folder. Written in the job folder, gone with it.
disk=()
bin=$source/build/win32/bin
if [[ $guest_way == machine && -d $bin ]]; then
  size=$(du -sm "$bin" | cut -f1)
  truncate -s $((size * 2 + 64))M "$job/bin.img"
  mkfs.ext4 -q -F -d "$bin" "$job/bin.img" ||
    guest_fail "the disk of the i686 programs could not be made (mkfs.ext4 -d $bin)"
  disk=(--disk "$job/bin.img")
fi

started=$SECONDS
rc=0
# The job's output shows as it comes: the machine writes it into the job
# folder.
: >"$job/output"
tail -n +1 -F "$job/output" 2>/dev/null &
follower=$!
if [[ $guest_way == container ]]; then
  guest_container "$limit" "$job" "$console" --share "$source" || rc=$?
else
  guest_boot "$limit" "$job" "$console" --share "$source" "${disk[@]}" || rc=$?
fi
sleep 1
kill "$follower" 2>/dev/null || true
wait "$follower" 2>/dev/null || true
cp "$job/output" "$logs/job-output$suffix.log" 2>/dev/null || : >"$logs/job-output$suffix.log"
# What a failing job left for the host from the machine's disk (see
# scripts/guest32/job-lib.sh): the print server's logs.
if [[ -d $job/kept ]]; then
  mkdir -p "$logs/kept$suffix"
  cp -a "$job/kept/." "$logs/kept$suffix/"
  echo "guest32: the job kept files of the machine in $logs/kept$suffix" >&2
fi
if [[ $rc -eq 124 ]]; then
  guest_fail "the job in the $guest_way did not end within $limit s; read $console and $logs/job-output$suffix.log"
elif [[ ! -f $job/rc ]]; then
  guest_fail "the $guest_way ended (exit code $rc) before the job did; read $console"
fi
job_rc=$(cat "$job/rc")
echo "guest32: job $(basename "$script") ended with $job_rc after $((SECONDS - started)) s in the $guest_way (console: $console)" >&2
exit "$job_rc"
