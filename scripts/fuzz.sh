#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them, one after the other.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default 30 s, target content
#
# Targets:
#   content   record decoding, value texts and layout loading; starts from
#             fuzz/corpus/content: the inputs the harness writes as seeds
#             (CFGPAGE_WRITE_SEEDS=DIR) and what long runs grew, merged
#   tools     JSON records, record bytes as JSON, cfgsend's arguments and
#             the utility's command line; starts from fuzz/corpus/tools:
#             hand-written cases (named for what they hold) and what long
#             runs grew, merged; with the dictionary fuzz/tools.dict
#   module    resource module files through the module check (cfgmodule):
#             the reader of headers, sections and resource directory, the
#             string blocks, dialogs and icon group, and the check itself;
#             starts from fuzz/corpus/module: small modules built from the
#             project's sources and the storm's mutations (named for what
#             they hold) and what long runs grew, merged
#
# The tree is build/fuzz unless FUZZ_BUILD_DIR names another. The grown
# corpus stays in <tree>/corpus/<target> between runs; a crashing input lands
# in <tree>/crashes/ and the script fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/script-lib.sh"
seconds=${1:-30}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(content)
build=$(realpath -m "${FUZZ_BUILD_DIR:-$root/build/fuzz}")
cd "$root"

cmake --preset fuzz -B "$build" >/dev/null
crashes=$build/crashes
mkdir -p "$crashes"

for target in "${targets[@]}"; do
  fuzzer=$build/bin/${target}_fuzzer
  corpus=$build/corpus/$target
  extra=()
  max_len=4096
  case $target in
    content) ;;
    tools) extra=(-dict="$root/fuzz/tools.dict") ;;
    module) max_len=16384 ;;  # a module of the project's size, whole
    *) fail --code 2 "unknown target $target (content, tools or module)" ;;
  esac
  cmake --build "$build" -j2 --target "${target}_fuzzer"
  mkdir -p "$corpus"
  seeds=()
  [[ -d $root/fuzz/corpus/$target ]] && seeds=("$root/fuzz/corpus/$target")

  echo "== fuzzing $target for ${seconds} s"
  # A smaller quarantine for freed memory than AddressSanitizer's 256 MiB:
  # with it the fuzzers run about twice as many inputs a second.
  ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16} \
  "$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 "${extra[@]}" \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" "${seeds[@]}"
done
