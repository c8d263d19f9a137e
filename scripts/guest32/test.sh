#!/usr/bin/env bash
# The 32-bit stage of the test command: runs the i686 tree's Windows tests and
# end-to-end cases in the 32-bit test system (built once per recipe by
# guest32/build.sh), as containers where this machine's kernel runs 32-bit
# code and as emulated machines where it does not (guest32/run.sh), then
# compares every page that both trees printed word by
# word: the i686 page must carry the x86_64 page's words in the same boxes.
#
#   scripts/guest32/test.sh [CTEST ARGS...]    queue, one machine, comparison
#   scripts/guest32/test.sh --queue [CTEST ARGS...]
#   scripts/guest32/test.sh --machine N [alone|shared]
#   scripts/guest32/test.sh --compare
#   scripts/guest32/test.sh --way
#
# The tests wait in a queue in build/guest32/queue, one file a test; each
# machine (container or emulated machine, each with its own prefix, server,
# display and print server) takes the next one (by renaming its file, which only one machine
# can do) until none is left. --queue makes the queue, --machine N boots
# machine N on it (a second machine started on the same queue shares the
# work: the test command starts one as soon as the i686 tree is built and,
# with four processors or more, a second once the x86_64 tree's tests are
# done); a machine told that it is alone runs the whole queue in one ctest
# (each ctest start costs about two seconds in the machine), one that shares
# it (the default) a test at a time. --way says how the system runs here (in
# a container or in the emulated machine; see guest_choose_way) and whether
# it is built. --compare compares the pages
# that the machines printed. The end-to-end cases in the machine leave their
# pages' texts to the comparison: the machines alone do not check them.
# Needs the i686 tree built (build/win32, with its packages) and, for the
# comparison, the x86_64 tree's end-to-end pages (build/win64/pictures), which
# the test command prints before this stage. CTEST ARGS (such as -R print-a4)
# choose the tests (by default all in the container, not all in the emulated
# machine, see below); the pages of the cases
# that did not run are not compared.
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$source"
. scripts/guest32/lib.sh

win32=$source/build/win32
win64=$source/build/win64
queue=$source/build/guest32/queue
# The names of the tests that ctest ran in system N, in ran-N (test-job.sh).
ran=$source/build/guest32/ran

# The names of the i686 tree's tests that CTEST ARGS choose, one a line.
test_names() {
  ctest --test-dir "$win32" -N "$@" | sed -n 's/^ *Test *#[0-9]*: \(.*\)$/\1/p'
}

# Of the tests named on standard input, those that another of them brings
# along, one a line: the set-up of a fixture that the other requires, which
# ctest runs before it. Queued on their own too, they would run twice, and
# could run in two machines at once, both writing the same file.
brought_along() {
  python3 -c '
import json, sys
chosen = set(sys.stdin.read().split())
tests = json.load(open(sys.argv[1]))["tests"]
def fixtures(test, kind):
    return {f for p in test.get("properties", []) if p["name"] == kind for f in p["value"]}
needed = set().union(*(fixtures(t, "FIXTURES_REQUIRED") for t in tests if t["name"] in chosen))
for t in tests:
    if t["name"] in chosen and fixtures(t, "FIXTURES_SETUP") & needed:
        print(t["name"])
' <(ctest --test-dir "$win32" --show-only=json-v1)
}

# The queue of the tests chosen by CTEST ARGS: a file a test, named by its
# place in the queue, holding the test's name (ctest numbers the tests that
# -E leaves anew, so a number would name another test in the machine).
make_queue() {
  [[ -f $win32/CTestTestfile.cmake && -f $win32/bin/cfgpage.exe ]] ||
    guest_fail "the i686 tree is not built; cmake --preset win32 && cmake --build --preset win32"
  # The pages of this run only: older ones would be compared otherwise.
  rm -f "$win32"/pictures/*.pdf
  # Unless the caller chooses: in the container, every test of the tree. In
  # the emulated machine, every Windows test program of the tree, and the
  # end-to-end cases that print on A4, on Letter and on the 3,264-dot Letter
  # queue, in Japanese, from the release package and through the kit's
  # sample, that decline, that refuse short records and that print on two
  # queues at once. Left out there, for their cost (a minute and more each
  # in the machine), which their code paths in the cases above and the
  # x86_64 tree's cover: the module check's cases and the language kit's,
  # which build their modules with the cross tools at test time, the UTF-8
  # page and cfgsend's UTF-8 code page case, the German page, the unknown
  # printer and the planted spooler.
  local args=("$@") tests name n=0
  guest_choose_way
  [[ ${#args[@]} -gt 0 || $guest_way == container ]] ||
    args=(-E '^(win_cfgmodule_modules|e2e_language-kit|e2e_print-utf8|win_cfgsend_code_page_65001|e2e_print-german|e2e_unknown-printer|e2e_planted-spooler)$')
  tests=$(test_names "${args[@]}") || guest_fail "ctest could not list the i686 tree's tests"
  [[ -n $tests ]] || guest_fail "no test of the i686 tree matches: ${args[*]}"
  local along
  along=$(brought_along <<<"$tests") || guest_fail "ctest could not show the i686 tree's fixtures"
  [[ -z $along ]] || tests=$(grep -vxF -f <(printf '%s\n' "$along") <<<"$tests")
  rm -rf "$queue" "$queue.taken" "$ran"*
  mkdir -p "$queue" "$queue.taken"
  # Of how many: the tree's tests, for the test command's summary.
  test_names | wc -l >"$queue.total"
  while read -r name; do
    n=$((n + 1))
    printf '%s\n' "$name" >"$queue/$(printf '%03d' "$n")"
  done <<<"$tests"
  echo "guest32: $n tests queued in $queue"
  # What the run leaves out is said, so that a reader of the log knows.
  local left
  left=$(test_names | grep -vxF -f <(printf '%s\n' "$tests") || true)
  [[ -z $along ]] || left=$(grep -vxF -f <(printf '%s\n' "$along") <<<"$left" || true)
  [[ -z $left ]] || echo "guest32: not run in the machine:" $left
  [[ -z $along ]] || echo "guest32: run with the test that needs them:" $along
}

# Machine N on the queue, alone on it or shared with another; nothing when
# the queue is already empty.
run_machine() {  # N alone|shared
  scripts/guest32/build.sh >/dev/null
  if [[ -z $(ls -A "$queue" 2>/dev/null) ]]; then
    echo "guest32: machine $1 not started: the queue is empty"
    return 0
  fi
  local rc=0
  scripts/guest32/run.sh --limit 2400 --name "$1" scripts/guest32/test-job.sh "$1" "$2" || rc=$?
  [[ $rc -eq 0 ]] || guest_fail "tests in machine $1 failed (exit code $rc); their output is above and in build/guest32/job-output-$1.log"
}

# Word by word: each word's text and box (pdftotext -bbox, in points) on the
# i686 page and on the x86_64 page of the same case.
words() {
  pdftotext -bbox "$1" - | sed -n 's/^ *<word \(.*\)$/\1/p'
}
compare_pages() {
  compared=0
  failed=0
  for page in "$win32"/pictures/*.pdf; do
    [[ -f $page ]] || continue
    name=$(basename "$page" .pdf)
    other=$win64/pictures/$name.pdf
    if [[ ! -f $other ]]; then
      echo "guest32: no x86_64 page $other to compare with $page; run the x86_64 tree's end-to-end tests first" >&2
      failed=$((failed + 1))
      continue
    fi
    compared=$((compared + 1))
    if difference=$(diff <(words "$other") <(words "$page")); then
      echo "ok: $name: the i686 page equals the x86_64 page word for word ($(words "$page" | wc -l) words)"
    else
      echo "FAILED: $name: the i686 page differs from the x86_64 page in $(grep -c '^>' <<<"$difference") of $(words "$page" | wc -l) words; the first:"
      # Ten lines at most: head may close the pipe before grep is done.
      grep '^[<>]' <<<"$difference" | head -n 10 || true
      failed=$((failed + 1))
    fi
  done
  echo "guest32: $compared pages compared, $failed failed"
  [[ $failed -eq 0 ]] || guest_fail "$failed pages differ or could not be compared"
}

case ${1:-} in
  --way)
    # The way the system runs here and why, and whether the system of the
    # recipe is built: three lines.
    guest_choose_way
    guest_locate
    printf '%s\n%s\n%s\n' "$guest_way" "$guest_why" "$(guest_built && echo built || echo "not built")"
    ;;
  --queue) shift; make_queue "$@" ;;
  --machine)
    [[ $# -eq 2 || ($# -eq 3 && ($3 == alone || $3 == shared)) ]] ||
      guest_fail "usage: scripts/guest32/test.sh --machine N [alone|shared]"
    run_machine "$2" "${3:-shared}"
    ;;
  --compare) compare_pages ;;
  *)
    # All in one: the pages are compared also when tests failed, and the
    # run's failure is told last.
    make_queue "$@"
    rc=0
    (run_machine 1 alone) || rc=$?
    compare_pages
    exit "$rc"
    ;;
esac
