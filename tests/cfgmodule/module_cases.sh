#!/usr/bin/env bash
# The module check on module files as a vendor's build makes them: the
# project's modules check clean, each of the storm's mutations of the English
# module is reported as mutation_cases.tsv says, the JSON output carries the
# same findings, and a module cut short is refused as unreadable. The native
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

failures=0
# A failed check: said, and counted; the cases go on.
failed() { echo "FAILED: $*"; failures=$((failures + 1)); }

for tool in x86_64-w64-mingw32-windres x86_64-w64-mingw32-gcc; do
  command -v "$tool" >/dev/null ||
    { echo "FAILED: $tool is missing (scripts/setup.sh installs it); the cases build their modules with it"; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# Builds module $2 from source $1 as the storm and the tree build theirs.
build_module() {  # RC DLL
  x86_64-w64-mingw32-windres -I "$source/resources" -I "$(dirname "$1")" -i "$1" -o "${2%.dll}.o" &&
    x86_64-w64-mingw32-gcc -shared -nostdlib -Wl,-e,0 -o "$2" "${2%.dll}.o"
}

# Runs the check on file $1 with options; sets out (stdout, without the
# carriage returns of a Windows console), err and rc.
run_check() {  # FILE [OPTION...]
  rc=0
  "${check[@]}" check "$@" >"$work/stdout.txt" 2>"$work/stderr.txt" </dev/null || rc=$?
  # The first line names the fonts the texts were measured with.
  measured=$(tr -d '\r' <"$work/stdout.txt" | sed -n 's/^texts measured on the page with //p')
  out=$(tr -d '\r' <"$work/stdout.txt" | sed '/^texts measured on the page with /d')
  err=$(tr -d '\r' <"$work/stderr.txt")
}

# --- The project's modules ----------------------------------------------
for entry in en:1252 de:1252 ja:932; do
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
sed -e "/#include \"layout_rows.rc2\"/{r $source/resources/layout_rows.rc2" -e 'd}' \
    -e "s|\"app.ico\"|\"$source/resources/app.ico\"|" \
    "$source/resources/en/cfgpage-en.rc" > "$template"

declare -a classes targets withs expects
while IFS=$'\t' read -r class target with expected; do
  [[ -z $class || $class == \#* ]] && continue
  if [[ $class == + ]]; then
    expects[${#expects[@]} - 1]+=$'\n'$expected
  else
    classes+=("$class"); targets+=("$target"); withs+=("$with"); expects+=("$expected")
  fi
done < "$source/tests/cfgmodule/mutation_cases.tsv"
[[ ${#classes[@]} -gt 0 ]] || { echo "FAILED: no cases in mutation_cases.tsv"; exit 1; }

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

if [[ $failures -gt 0 ]]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all module cases passed"
