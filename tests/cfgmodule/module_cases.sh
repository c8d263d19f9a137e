#!/usr/bin/env bash
# The module check on module files as a vendor's build makes them: the
# project's modules check clean, each of the storm's mutations of the English
# module is reported as mutation_cases.tsv says, the JSON output carries the
# same findings, and a module cut short, or one whose string blocks all share
# one block of data, is refused as unreadable. The native
# program and the Windows one under Wine run the same cases against the same
# table, so both give the same findings.
#
#   module_cases.sh SOURCE WORK MODULES PROGRAM [ARGUMENT...]
#
# SOURCE is the source tree, WORK a folder of the case's own. MODULES is the
# folder of the tree's built modules, or "-" to build them here from their
# sources. PROGRAM and its ARGUMENTs run the check (for the Windows program,
# the tree's Wine runner and cfgmodule.exe); it runs in WORK and is given
# bare file names.
set -euo pipefail
source=$1
work=$2
modules=$3
shift 3
check=("$@")
. "$source/scripts/script-lib.sh"
# A case that cannot go on says so as a check that failed does.
fail_tag=FAILED

failures=0
# A failed check: said, and counted; the cases go on.
failed() { echo "FAILED: $*"; failures=$((failures + 1)); }

for tool in x86_64-w64-mingw32-windres x86_64-w64-mingw32-gcc; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (scripts/setup.sh installs it); the cases build their modules with it"
done
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# Builds module $2 from source $1 by the recipe of the tree's and the storm's
# modules.
build_module() {  # RC DLL
  "$source/resources/build-module.sh" "$2" "$1"
}

# VALUE as N little-endian bytes, on standard output.
le() {  # N VALUE
  local i escaped="" byte
  for ((i = 0; i < $1; i++)); do
    printf -v byte '\\x%02x' $((($2 >> (8 * i)) & 255))
    escaped+=$byte
  done
  printf '%b' "$escaped"
}
zeros() { head -c "$1" /dev/zero; }

# A hostile module: IDS string-block ids (32,767 unless given) whose
# directories all lead to one language directory and one data entry, a block
# of 16 strings of UNITS units (65,535) each, all U+4141: a file of 2.4 MB
# that asks for some 100 GB when each id's block is read on its own.
shared_block_module() {  # [IDS UNITS] > FILE
  local ids=${1:-32767} units=${2:-65535} i entry one escaped=""
  local language=$((24 + 16 + 8 * ids))
  local data=$((language + 24 + 16))
  local size=$((data + 16 * (2 + 2 * units)))
  # The headers: "MZ", the "PE" header at 0x40 (x86-64, one section, an
  # optional header of 240 bytes whose resource directory is the section's
  # start), the section table at 0x148; the section from 0x200 on.
  printf 'MZ'; zeros 58; le 4 64
  printf 'PE\0\0'; le 2 $((0x8664)); le 2 1; zeros 12; le 2 240; zeros 2
  le 2 $((0x20B)); zeros 106; le 4 16; zeros 16; le 4 $((0x1000)); le 4 "$size"; zeros 104
  printf '.rsrc\0\0\0'; le 4 "$size"; le 4 $((0x1000)); le 4 "$size"; le 4 512; zeros 160
  # The root (type 6), the type's directory (every id to one language
  # directory), that directory (one language to the data entry), the entry.
  zeros 14; le 2 1; le 4 6; le 4 $((0x80000018))
  zeros 14; le 2 "$ids"
  printf -v entry '\\x%02x\\x%02x\\x%02x\\x80' $((language & 255)) $((language >> 8 & 255)) \
    $((language >> 16 & 255))
  for ((i = 1; i <= ids; i++)); do
    printf -v one '\\x%02x\\x%02x\\0\\0' $((i & 255)) $((i >> 8))
    escaped+=$one$entry
  done
  printf '%b' "$escaped"
  zeros 14; le 2 1; le 4 $((0x409)); le 4 $((language + 24))
  le 4 $((0x1000 + data)); le 4 $((size - data)); zeros 8
  for ((i = 0; i < 16; i++)); do
    le 2 "$units"
    zeros $((2 * units)) | tr '\0' A
  done
}

# Runs the check on file $1 with options; sets out (stdout, without the
# carriage returns of a Windows console), err and rc.
run_check() {  # FILE [OPTION...]
  rc=0
  "${check[@]}" check "$@" >"$work/stdout.txt" 2>"$work/stderr.txt" </dev/null || rc=$?
  # The first line names the fonts the texts were measured with.
  measured=$(tr -d '\r' <"$work/stdout.txt" | sed -n 's/^texts measured on the page with //p')
  # Without --code-page, the line before it says which code page the
  # module's language chose.
  read_in=$(tr -d '\r' <"$work/stdout.txt" | sed -n 's/^texts read in //p')
  out=$(tr -d '\r' <"$work/stdout.txt" | sed -e '/^texts measured on the page with /d' \
                                             -e '/^texts read in /d')
  err=$(tr -d '\r' <"$work/stderr.txt")
}

# --- The project's modules ----------------------------------------------
# English, German and Japanese, and each language of tests/languages.txt, at
# its code page.
for entry in en:1252 de:1252 ja:932 \
             $(awk '/^[a-z]/ { print $1 ":" $3 }' "$source/tests/languages.txt"); do
  language=${entry%:*}
  codePage=${entry#*:}
  name=cfgpage-$language.dll
  if [[ $modules == - ]]; then
    build_module "$source/resources/$language/cfgpage-$language.rc" "$work/$name" ||
      { failed "$name does not build"; continue; }
  else
    cp "$modules/$name" "$work/$name"
  fi
  run_check "$name" --code-page "$codePage"
  if [[ $rc == 0 && $out == "$name: no problems (code page $codePage)" && -n $measured &&
        $measured != nothing* ]]; then
    echo "ok: $name checks clean in code page $codePage, its texts measured with $measured"
  else
    failed "$name in code page $codePage: exit $rc, output:"; echo "$out$err" | sed 's/^/    /'
  fi
done

# --- The storm's mutations, one at a time ---------------------------------
template=$work/template.rc
"$source/scripts/storm/module-template.sh" >"$template"

declare -a classes targets withs expects
while IFS=$'\t' read -r class target with expected; do
  [[ -z $class || $class == \#* ]] && continue
  if [[ $class == + ]]; then
    expects[${#expects[@]} - 1]+=$'\n'$expected
  else
    classes+=("$class"); targets+=("$target"); withs+=("$with"); expects+=("$expected")
  fi
done < "$source/tests/cfgmodule/mutation_cases.tsv"
[[ ${#classes[@]} -gt 0 ]] || fail "no cases in mutation_cases.tsv"

for i in "${!classes[@]}"; do
  class=${classes[$i]} target=${targets[$i]} with=${withs[$i]} expected=${expects[$i]}
  name=case-$i.dll
  settings=(-v only="$class")
  [[ $target == - ]] || settings+=(-v target="$target")
  case $with in
    -) ;;
    replace\ *|append\ *) settings+=(-v place="${with%% *}" -v with_conversion="${with#* }") ;;
    *) settings+=(-v with_text="$with") ;;
  esac
  done_what=$(awk -v s="$i" -v out="$work/case-$i.rc" "${settings[@]}" \
                -f "$source/scripts/storm/module-mutator.awk" "$template") ||
    { failed "case $i ($class $target): the mutator refused it"; continue; }
  [[ $done_what == "$class" ]] || failed "case $i: the mutator did \"$done_what\", not $class"
  build_module "$work/case-$i.rc" "$work/$name" >"$work/case-$i.build.log" 2>&1 ||
    { failed "case $i ($class $target): the module does not build (case-$i.build.log)"; continue; }
  run_check "$name"
  count=$(grep -c . <<<"$expected")
  summary="$name: $count problem$([[ $count == 1 ]] || echo s) (code page 1252)"
  if [[ $rc == 1 && $out == "$expected"$'\n'"$summary" ]]; then
    echo "ok: $class on ${target/-/its resource}: reported"
  else
    failed "$class on $target: exit $rc (1 expected); expected:"
    printf '%s\n%s\n' "$expected" "$summary" | sed 's/^/    /'
    echo "  got:"
    echo "$out$err" | sed 's/^/    /'
  fi
done

# --- The code page of the module's language ------------------------------
# Without --code-page, each project module is read in its language's code
# page, and says so.
for entry in en:1252:"English (0x0409)" de:1252:"German (0x0407)" ja:932:"Japanese (0x0411)"; do
  IFS=: read -r language codePage said <<<"$entry"
  name=cfgpage-$language.dll
  run_check "$name"
  if [[ $rc == 0 && $read_in == "code page $codePage, the code page of the module's language, $said" &&
        $out == "$name: no problems (code page $codePage)" ]]; then
    echo "ok: $name without --code-page is read in code page $codePage, its language's"
  else
    failed "$name without --code-page: exit $rc, \"$read_in\", output:"; echo "$out$err" | sed 's/^/    /'
  fi
done

# --- What a translator gets wrong ------------------------------------------
# A printing text of 111 bytes, within its limit, that needs three lines
# where the dialog's text control shows two; the German script compiled
# without its UTF-8 pragma, its letters each two characters.
long_text='Printing the configuration page now: please wait while the document goes to the printer, this may take a while.'
sed "s/^\( *IDS_PRINTING_TEXT, *\)\"[^\"]*\"/\1\"$long_text\"/" "$template" >long-text.rc
sed 's/^#pragma code_page(65001)$//' "$source/resources/de/cfgpage-de.rc" >no-pragma.rc
if build_module long-text.rc long-text.dll >long-text.build.log 2>&1 &&
   build_module no-pragma.rc no-pragma.dll >no-pragma.build.log 2>&1; then
  run_check long-text.dll
  if [[ $rc == 1 && $out == 'dialog 104 (printing dialog): its printing text (string 302) "Printing the configuration page now: please wait while the document goes to the ..." needs 3 lines of '*' pixels in its text control, which shows 2 ('*' pixels high, '*' wide, in "MS Shell Dlg" 8 pt): the rest is cut'$'\n''long-text.dll: 1 problem (code page 1252)' ]]; then
    echo "ok: a printing text that needs more lines than its control shows is named: ${out%%$'\n'*}"
  else
    failed "long-text.dll: exit $rc, output:"; echo "$out$err" | sed 's/^/    /'
  fi
  run_check no-pragma.dll
  if [[ $rc == 1 && $out == 'string '*' (its texts): "'*'Ã'*'" and '*' other texts look like UTF-8 read as code page 1252 '*'#pragma code_page(65001); put that line at its top, before its texts, and build the module again'$'\n''no-pragma.dll: 1 problem (code page 1252)' ]]; then
    echo "ok: a script compiled without its UTF-8 pragma is named once: ${out%%$'\n'*}"
  else
    failed "no-pragma.dll: exit $rc, output:"; echo "$out$err" | sed 's/^/    /'
  fi
else
  failed "long-text.dll or no-pragma.dll does not build (long-text.build.log, no-pragma.build.log)"
fi

# --- The same findings as JSON ------------------------------------------
run_check case-0.dll --json
if [[ $rc == 1 && $out == *'"module": "case-0.dll"'* && $out == *'"problems": 1'* &&
      $out == *'"resource": "string"'* && $out == *'"id": 6300'* &&
      $out == *'"message": "missing or empty"'* ]]; then
  echo "ok: --json gives the same finding"
else
  failed "--json on case-0.dll: exit $rc, output:"; echo "$out" | sed 's/^/    /'
fi

# --- A module cut short --------------------------------------------------
head -c 3000 cfgpage-en.dll > cut.dll
run_check cut.dll
if [[ $rc == 2 && $err == *"cut.dll: unreadable: "* ]]; then
  echo "ok: a module cut short is unreadable (exit 2): ${err##*unreadable: }"
else
  failed "cut.dll: exit $rc (2 expected), message: $err"
fi

# --- A hostile module -----------------------------------------------------
# Every string block of 32,767 is one block of data: refused as unreadable
# once the data read passes the file's size, not read 32,767 times (some
# 100 GB), in either code page. Its time is not limited here (a loaded
# machine is slow), only shown.
shared_block_module >hostile.dll
for codePage in 1252 932; do
  started=$(date +%s%N)
  run_check hostile.dll --code-page "$codePage"
  took=$((($(date +%s%N) - started) / 1000000))
  if [[ $rc == 2 && $err == *"hostile.dll: unreadable: the resources' data add up to more than the file holds"* ]]; then
    echo "ok: a module whose 32,767 string blocks are one is unreadable in code page $codePage (exit 2, $took ms)"
  else
    failed "hostile.dll in code page $codePage: exit $rc (2 expected) after $took ms, message: $err"
  fi
done

# --- A module that would amplify its report -------------------------------
# Every shown row at one place, all with one label of 65,535 characters: each
# pair of rows runs into each other (hundreds of findings), and the label was
# once measured and quoted whole in each. The report quotes a text cut to a
# bound, lists at most 200 findings and counts the rest.
sed -E -e 's/^( *40[0-4][0-9], *)"1, [0-9]+, 0, [0-9]+, [0-9]+,/\1"1, 7003, 0, 125, 142,/' \
    -e "s/^( *IDS_ROW_LABEL_FIRST \+ 3, *)\"Default\"/\1\"$(head -c 65535 /dev/zero | tr '\0' W)\"/" \
    "$template" >amplifying.rc
build_module amplifying.rc amplifying.dll >amplifying.build.log 2>&1 ||
  failed "amplifying.dll does not build (amplifying.build.log)"
run_check amplifying.dll
bytes=$(wc -c <"$work/stdout.txt")
listed=$(grep -c '^string 7003 (label of row ' <<<"$out" || true)
if [[ $rc == 1 && $bytes -lt 65536 && $listed -ge 100 &&
      $out == *'over its limit of 127'* && $out == *'WWWW..." runs into label of row '* &&
      $out == *$'\n... and '*' more, not listed'$'\n'* ]]; then
  echo "ok: a module whose 33 shown rows stand at one place gives a report of $bytes bytes: ${out##*$'\n'}"
else
  failed "amplifying.dll: exit $rc, $bytes bytes, $listed row findings; the end of its report:"
  tail -c 600 <<<"$out$err" | sed 's/^/    /'
fi

[[ $failures -eq 0 ]] || fail "$failures case(s) failed"
echo "all module cases passed"
