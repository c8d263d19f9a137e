# The old name of harness-lib.sh, kept only for scripts/test.sh, which sources
# it by that name; remove it once test.sh sources harness-lib.sh.
. "$(dirname "${BASH_SOURCE[0]}")/harness-lib.sh"
