#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them side by side.
#
#   scripts/fuzz.sh [SECONDS] [TARGET[:SECONDS]...]
#                                   default 30 s, target content; a target's
#                                   own seconds after its name (tools:10)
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

# Each target with its own seconds (TARGET:SECONDS) or the common ones.
names=() limits=()
for target in "${targets[@]}"; do
  names+=("${target%%:*}")
  if [[ $target == *:* ]]; then limits+=("${target#*:}"); else limits+=("$seconds"); fi
done
fuzzers=()
for target in "${names[@]}"; do
  case $target in
    content | tools | module) fuzzers+=("${target}_fuzzer") ;;
    *) fail --code 2 "unknown target $target (content, tools or module)" ;;
  esac
done
# All of them in one build, on the processors there are.
cmake --build "$build" -j"$(nproc)" --target "${fuzzers[@]}"

# fuzz TARGET SECONDS: one fuzzer's run, its output on standard output.
fuzz() {
  local target=$1 fuzzer=$build/bin/${1}_fuzzer corpus=$build/corpus/$1 extra=() max_len=4096
  case $target in
    tools) extra=(-dict="$root/fuzz/tools.dict") ;;
    module) max_len=16384 ;;  # a module of the project's size, whole
  esac
  mkdir -p "$corpus"
  local seeds=()
  [[ -d $root/fuzz/corpus/$target ]] && seeds=("$root/fuzz/corpus/$target")
  echo "== fuzzing $target for $2 s"
  # A smaller quarantine for freed memory than AddressSanitizer's 256 MiB:
  # with it the fuzzers run about twice as many inputs a second.
  ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16} \
  "$fuzzer" -max_total_time="$2" -max_len="$max_len" -timeout=10 "${extra[@]}" \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" "${seeds[@]}"
}

# The targets run side by side, each for its own seconds, each with its
# output in <tree>/logs/TARGET.log, printed once all have ended.
mkdir -p "$build/logs"
pids=()
for i in "${!names[@]}"; do
  fuzz "${names[$i]}" "${limits[$i]}" >"$build/logs/${names[$i]}.log" 2>&1 &
  pids+=($!)
done
failed=()
for i in "${!names[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]} (exit code $?; its output: $build/logs/${names[$i]}.log)")
done
for target in "${names[@]}"; do
  cat "$build/logs/$target.log"
done
[[ ${#failed[@]} -eq 0 ]] || fail "fuzzing failed: ${failed[*]}; a crashing input is in $crashes/"
