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
bad=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "check-format: $f is not formatted (scripts/check-format.sh --fix)" >&2
    bad=1
  fi
done
[[ $bad -eq 0 ]] && echo "check-format: ${#files[@]} files formatted"
exit $bad
