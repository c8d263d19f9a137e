#!/usr/bin/env bash
# Builds the page content fuzzer with clang and runs it.
#
#   scripts/fuzz.sh [SECONDS]     default 30
#
# The tree is build/fuzz unless FUZZ_BUILD_DIR names another. The corpus
# stays in <tree>/corpus/content between runs; a crashing input lands in
# <tree>/crashes/ and the script fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-30}
build=$(realpath -m "${FUZZ_BUILD_DIR:-$root/build/fuzz}")
cd "$root"

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j2 --target content_fuzzer

fuzzer=$build/bin/content_fuzzer
corpus=$build/corpus/content
crashes=$build/crashes
mkdir -p "$corpus" "$crashes"
if [[ -z $(ls -A "$corpus") ]]; then
  CFGPAGE_WRITE_SEEDS=$corpus "$fuzzer"
fi

echo "== fuzzing the page content for ${seconds} s"
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus"
