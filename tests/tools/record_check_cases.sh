#!/usr/bin/env bash
# cfgrecord check on the example records with the English module built here:
# a record whose texts fit is clean (exit 0); the example of long texts names
# the device name over the title and cut, and the network name cut (exit 1);
# a module that is missing or unreadable is a usage error (exit 2) that says
# what to do. The native program and the Windows one under Wine run the same
# cases.
#
#   record_check_cases.sh SOURCE WORK MODULES PROGRAM [ARGUMENT...]
#
# MODULES is the folder of the tree's built modules, or "-" to build the
# English one here from its source.
set -euo pipefail
source=$1
work=$2
modules=$3
shift 3
check=("$@")
. "$source/scripts/script-lib.sh"
fail_tag=FAILED

failures=0
failed() { echo "FAILED: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work"
cd "$work"
if [[ $modules == - ]]; then
  "$source/resources/build-module.sh" cfgpage-en.dll "$source/resources/en/cfgpage-en.rc" \
    >build.log 2>&1 || fail "the English module does not build (build.log)"
else
  cp "$modules/cfgpage-en.dll" . || fail "$modules/cfgpage-en.dll is missing (build the tree)"
fi
cp "$source/examples/full.json" "$source/examples/long-texts.json" .
head -c 3000 cfgpage-en.dll >cut.dll

# Runs the check with its arguments; sets rc, out (without the first line,
# which names the fonts, and without carriage returns) and err.
run() {
  rc=0
  "${check[@]}" check "$@" >stdout.txt 2>stderr.txt </dev/null || rc=$?
  out=$(tr -d '\r' <stdout.txt | sed '/^texts measured on the page with /d')
  err=$(tr -d '\r' <stderr.txt)
}

run full.json --module cfgpage-en.dll
if [[ $rc == 0 && $out == "full.json: every text fits its place on the page" ]]; then
  echo "ok: full.json fits"
else
  failed "full.json: exit $rc, output:"; echo "$out$err" | sed 's/^/    /'
fi

run long-texts.json --module cfgpage-en.dll
expected=('deviceName: "Workgroup Laser 40N: a device n" runs into the title "Configuration Page" by '
          'deviceName: "Workgroup Laser 40N: a device name of fifty-nine characters" is cut to its first 31 of 59 bytes on the page: its room is '
          'netNameText: "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345" is cut to its first 31 of 32 bytes on the page: its room is '
          'long-texts.json: 3 texts that do not fit')
mapfile -t lines <<<"$out"
good=$([[ $rc == 1 && ${#lines[@]} == "${#expected[@]}" ]] && echo 1 || echo 0)
for i in "${!expected[@]}"; do
  [[ ${lines[$i]:-} == "${expected[$i]}"* ]] || good=0
done
if [[ $good == 1 ]]; then
  echo "ok: long-texts.json names its three texts: ${lines[0]}"
else
  failed "long-texts.json: exit $rc (1 expected), output:"; echo "$out$err" | sed 's/^/    /'
fi

run full.json --module missing.dll
if [[ $rc == 2 && $err == *"missing.dll"*"name a resource module with --module"* ]]; then
  echo "ok: a missing module is a usage error: $err"
else
  failed "missing.dll: exit $rc (2 expected), message: $err"
fi
run full.json --module cut.dll
if [[ $rc == 2 && $err == *"cut.dll: unreadable: "* ]]; then
  echo "ok: a module cut short is a usage error: $err"
else
  failed "cut.dll: exit $rc (2 expected), message: $err"
fi

[[ $failures -eq 0 ]] || fail "$failures case(s) failed"
echo "all record check cases passed"
