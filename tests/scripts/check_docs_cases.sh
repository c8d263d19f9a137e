#!/usr/bin/env bash
# The guides' check (scripts/check-docs.sh) against a small checkout written
# here: a guide that holds are kept quiet, and each kind of untrue guide is
# found, with the line that says what is wrong.
#
#   check_docs_cases.sh SOURCE WORK
set -uo pipefail
source=$1
work=$2
[[ $work == /?*/?* ]] || { echo "WORK must be a folder of the case's own, not \"$work\"" >&2; exit 1; }
rm -rf -- "$work"
mkdir -p "$work/scripts" "$work/docs" "$work/examples" "$work/tools/cfgsend"
cp "$source/scripts/check-docs.sh" "$work/scripts/"
printf '#!/bin/sh\n# tool.sh [--known]\n' >"$work/scripts/tool.sh"
chmod +x "$work/scripts/tool.sh"
echo '{}' >"$work/examples/full.json"
echo '"  --answer yes|no"' >"$work/tools/cfgsend/send_options.cpp"
echo "# A guide" >"$work/README.md"
fence='```'

failures=0
# case NAME EXPECTED GUIDE: the check of a checkout whose docs/guide.md is
# GUIDE fails and says EXPECTED, or, with EXPECTED "", passes.
case_of() {
  local output rc=0
  printf '%s\n' "$3" >"$work/docs/guide.md"
  output=$(bash "$work/scripts/check-docs.sh" "$work" 2>&1) || rc=$?
  if [[ -z $2 && $rc -eq 0 ]] || [[ -n $2 && $rc -ne 0 && $output == *"$2"* ]]; then
    echo "ok: $1"
  else
    echo "FAILED: $1 (exit code $rc, expected ${2:-a pass}):"
    echo "$output"
    failures=$((failures + 1))
  fi
}

case_of "a guide whose files, links and commands hold passes" "" \
"Run \`scripts/tool.sh\` on \`examples/*.json\`; see [the README](../README.md#a-guide).

${fence}sh
scripts/tool.sh --known   # a comment
eval \"\$(scripts/tool.sh)\" && bash scripts/tool.sh
${fence}

${fence}console
\$ echo one; echo two
one
two
${fence}

${fence}bat
cfgsend --answer yes \"P;cfgpage-en.dll;0\" examples\\full.json
${fence}"
case_of "a file that is not there" "guide.md:1: names scripts/gone.sh, which is not in the checkout" \
  'See `scripts/gone.sh`.'
case_of "a pattern that matches no file" "names examples/*.bin" 'All of `examples/*.bin`.'
case_of "a link to nothing" "links to other.md, which is not there" 'See [the other](other.md).'
case_of "a link to a heading that is not there" "README.md has no such heading" \
  'See [the start](../README.md#the-start).'
case_of "an option the script does not read" "scripts/tool.sh reads no option --unknown" \
"${fence}sh
scripts/tool.sh --unknown
${fence}"
case_of "a program that is not there" "no program no-such-program-here" \
"${fence}sh
no-such-program-here --x
${fence}"
case_of "a console block whose output differs" "where the guide shows:" \
"${fence}console
\$ echo one
two
${fence}"
case_of "a Windows command with an option the tool lacks" "cfgsend has no option --shout" \
"${fence}bat
cfgsend --shout examples\\full.json
${fence}"
case_of "a Windows command of no program of the package" "format is no program of the package" \
"${fence}bat
format c:
${fence}"
case_of "a block without its kind" "a code block without its kind" \
"${fence}
scripts/tool.sh
${fence}"
case_of "an indented block" "an indented code block" \
"Text.

    scripts/tool.sh"
case_of "a block never closed" "a code block that is never closed" \
"${fence}sh
scripts/tool.sh"

printf '  cfgsend.exe [--answer yes|no] [--loud] RECORD\n' >"$work/docs/shipped.txt"
case_of "a tool's example in a plain-text guide with an option the tool lacks" \
  "shipped.txt:1: cfgsend has no option --loud" "A guide that holds."
rm "$work/docs/shipped.txt"

[[ $failures -eq 0 ]] || { echo "$failures cases failed"; exit 1; }
echo "all cases passed"
