#!/bin/bash
# Inside the 32-bit test machine: the i686 tree's Windows tests and end-to-end
# cases under 32-bit Wine, by ctest, as the x86_64 tree's run on the host.
# The ctest arguments come from the caller (CFGPAGE_JOB_ARGS, one a line).
set -euo pipefail
started=$SECONDS
. /job/env
. "$CFGPAGE_SOURCE/scripts/guest32/job-lib.sh"

mapfile -t args <<<"$CFGPAGE_JOB_ARGS"
[[ -n ${args[0]:-} ]] || args=()
rc=0
ctest --test-dir "$tree" --timeout 600 --output-on-failure "${args[@]}" || rc=$?
scripts/wine-stop.sh --user=$$ --force "$tree/wineprefix" || true
echo "== tests ended with $rc after $((SECONDS - started)) s in the machine"
exit "$rc"
