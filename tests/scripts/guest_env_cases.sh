#!/usr/bin/env bash
# The 32-bit machine's job environment, which the machine sources as root:
# checkout paths and job arguments with spaces, "$(...)", backquotes, ";",
# quotes and a line break read back as they were, and run nothing. The
# machine itself is not started: the file is sourced by a shell here.
#
#   guest_env_cases.sh SOURCE WORK
set -uo pipefail
checkout=$1
work=$2
[[ $work == /?*/?* ]] || { echo "FAILED: WORK must be a folder of the case's own, not \"$work\""; exit 1; }
rm -rf -- "$work"
mkdir -p "$work"
source=$checkout
. "$checkout/scripts/guest32/lib.sh"
declare -F guest_write_env >/dev/null ||
  { echo "FAILED: scripts/guest32/lib.sh has no guest_write_env"; exit 1; }

ran=$work/ran
failures=0
paths=(
  "$work/check out"
  "$work/x\$(touch $ran)y"
  "$work/x\`touch $ran\`y"
  "$work/a;touch $ran"
  "$work/it's \"quoted\""
  "$work/two"$'\n'"lines"
)
for path in "${paths[@]}"; do
  guest_write_env "$work/env" "$path" "first arg" "\$(touch $ran)"
  # As the machine's jobs read it: sourced by bash.
  got=$(cd "$work" && bash -c '. ./env && printf "%s\n%s" "$CFGPAGE_SOURCE" "$CFGPAGE_JOB_ARGS"' 2>&1)
  expected=$(printf '%s\n%s\n%s' "$path" "first arg" "\$(touch $ran)")
  shown=${path#"$work/"}
  if [[ -e $ran ]]; then
    echo "FAILED: sourcing the environment of \"$shown\" ran a command"
    failures=$((failures + 1))
    rm -f "$ran"
  elif [[ $got != "$expected" ]]; then
    echo "FAILED: \"$shown\" read back as \"$got\""
    failures=$((failures + 1))
  else
    echo "ok: \"$shown\" reads back as it was"
  fi
done

# Both scripts that boot the machine write the file through that function.
for script in guest32/build.sh guest32/run.sh; do
  if grep -n '/env"' "$checkout/scripts/$script" | grep -v guest_write_env; then
    echo "FAILED: scripts/$script writes the job's environment other than by guest_write_env"
    failures=$((failures + 1))
  else
    echo "ok: scripts/$script writes the job's environment by guest_write_env"
  fi
done

if [[ $failures -gt 0 ]]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all job environment cases passed"
