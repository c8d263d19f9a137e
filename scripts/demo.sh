#!/usr/bin/env bash
# The whole job on a fresh machine: installs what is missing, builds the
# x86_64 Windows tree, starts the checkout's own print server with its queue
# "PDF" (scripts/print-server.sh), and hands the full example
# record to the utility through the sending process cfgsend, under 64-bit
# Wine. Leaves in out/:
#   configuration-page.pdf   the printed page, as the PDF queue wrote it
#   configuration-page.png   a picture of it
#   preview.png              the screen with the preview and the print question
#
#   scripts/demo.sh [--tree DIR]     (default tree: build/win64)
#   scripts/demo.sh --guest32        the i686 programs (build/win32), in the
#                                    32-bit system: a container where the
#                                    kernel runs 32-bit code, the emulated
#                                    machine where it does not
#
# With a DISPLAY of your own, the utility appears on it and you answer the
# print question yourself. Without one, a headless X server is used and the
# question is answered yes. In the 32-bit system the question is always
# answered yes, on its own headless display.
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$source"

. "$source/scripts/harness-lib.sh"
usage="usage: scripts/demo.sh [--tree DIR | --guest32]"
if [[ ${1:-} == --guest32 ]]; then
  [[ $# -eq 1 ]] || fail --code 2 "$usage"
  echo "== installing what is missing"
  scripts/setup.sh
  echo "== building the i686 Windows tree in build/win32"
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 -j"$(nproc)" --target cfgpage cfgpage-en cfgsend e2e_probe
  echo "== the 32-bit system (built once: about 3 minutes where it runs as a container, 10 where it is emulated)"
  scripts/guest32/build.sh >/dev/null
  echo "== printing in the 32-bit system"
  exec scripts/guest32/run.sh --limit 900 scripts/guest32/demo-job.sh
fi
use_tree_option "$@"
[[ ${#args[@]} -eq 0 ]] || fail --code 2 "$usage"
out=$source/out
queue=PDF

answer=yes
[[ -n ${DISPLAY:-} ]] && answer=person

# In the 32-bit machine the tree is built and the queue is up already.
if [[ -z ${CFGPAGE_DEMO_IN_GUEST:-} ]]; then
  echo "== installing what is missing"
  scripts/setup.sh
  check_display

  echo "== starting the print server and its queue $queue"

  echo "== building the x86_64 Windows tree in $tree"
  cmake --preset win64 -B "$tree" >/dev/null
  cmake --build "$tree" -j"$(nproc)" --target cfgpage cfgpage-en cfgsend e2e_probe
fi
check_programs cfgpage.exe cfgpage-en.dll cfgsend.exe e2e_probe.exe
use_print_server
check_queue "$queue"

stop_wine() {
  probe_end
  scripts/wine-stop.sh --user=$$ "$prefix"
}
trap stop_wine EXIT

echo "== making Wine ready"
check_prefix

echo "== sending the example record (examples/full.json)"
mkdir -p "$out"
rm -f "$out/configuration-page.pdf" "$out/configuration-page.png" "$out/preview.png"
note_queue demo "$queue"
if [[ $answer == person ]]; then
  echo "   answer the print question on your display ($DISPLAY)"
fi
rc=0
preview_and_answer "$out/preview.png" "$answer" \
  wine_run cfgsend.exe --timeout 120 \
    "$queue;$(windows_path "$bin/cfgpage-en.dll");0" "$(windows_path "$source/examples/full.json")" ||
  rc=$?
# 0: printed; 11: the question was answered no.
[[ $rc -eq 0 || $rc -eq 11 ]] || fail "cfgsend ended with exit code $rc"

# A page that was printed is a job of the queue by the time cfgsend returns.
printed=no
for _ in $(seq 1 20); do
  [[ $(jobs_since_note demo) -gt 0 ]] && { printed=yes; break; }
  sleep 0.25
done
if [[ $printed == yes ]] && take_page demo "$out/configuration-page.pdf" 90; then
  pdftoppm -r 100 -png -singlefile "$out/configuration-page.pdf" "$out/configuration-page"
  echo "== done"
  echo "printed page: $out/configuration-page.pdf"
  echo "picture:      $out/configuration-page.png"
else
  echo "== done, nothing printed (the question was answered no, or the queue wrote no file)"
fi
[[ -f $out/preview.png ]] && echo "preview:      $out/preview.png"
exit 0
