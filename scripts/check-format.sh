#!/usr/bin/env bash
# Fails on a C++ source of the repository that .clang-format would change.
#   scripts/check-format.sh          check, naming each file that differs
#   scripts/check-format.sh --fix    format those files in place
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. scripts/script-lib.sh
fail_tag=check-format
command -v clang-format >/dev/null || fail --code 2 "clang-format is missing; scripts/setup.sh installs it"

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ ${1:-} == --fix ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One clang-format for all files: it names each place that it would change as
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
rc=0
said=$(clang-format --dry-run --Werror "${files[@]}" 2>&1 >/dev/null) || rc=$?
if [[ $rc -eq 0 ]]; then
  echo "check-format: ${#files[@]} files formatted"
  exit 0
fi
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$said" | sort -u)
[[ ${#bad[@]} -gt 0 ]] || fail "clang-format failed (exit code $rc): $said"
for f in "${bad[@]}"; do
  echo "check-format: $f is not formatted (scripts/check-format.sh --fix)" >&2
done
exit 1
