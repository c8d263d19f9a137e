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
