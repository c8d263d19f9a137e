#!/usr/bin/env bash
# Keeps the guides true: the README and docs/*.md.
#
#   scripts/check-docs.sh [ROOT]     (default: this repository)
#
# Every file of the checkout that a guide names in backquotes, or links to,
# exists (and a link's #heading stands in it) (a name with * must match a file; one with <...> is a pattern for
# the reader and is not looked up; names under build/ and out/ are what the
# commands make, checked only where a command uses them). Every code block
# says what it holds in its fence:
#   ```sh       commands for this checkout, each checked without running it:
#               its program exists (a file of the checkout or of a build
#               tree, or a program on PATH); the --options it gives stand in
#               the script (or the libraries of scripts/) or in the
#               program's --help; a ctest -R pattern names a test of the
#               tree; a cmake preset exists; every path it names exists
#   ```console  lines "$ COMMAND" are run in the checkout, and what they
#               print must be the lines that follow, as shown
#   ```bat      commands for Windows, which do not run here: the program is
#               one of the package, its options are the tool's, and a file
#               of examples\ exists
#   ```text     anything else, not checked
# In the guides that ship as plain text (docs/*.txt), a line that starts
# with one of the package's tools is such a Windows command.
# An indented code block or a fence without one of these is a problem.
# Run by the test command after the Windows tests, when the trees are built
# and their tests are listed.
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

problems=0
problem() {  # FILE LINE TEXT
  echo "check-docs: $1:$2: $3" >&2
  problems=$((problems + 1))
}

guides=(README.md docs/*.md)
tracked='^(src|tests|scripts|resources|tools|include|examples|packaging|fuzz|cmake|docs)/|^(CMakeLists\.txt|CMakePresets\.json|LICENSE|README\.md)$'

# One record a line, tab-separated: P FILE LINE NAME (a name in backquotes),
# L FILE LINE TARGET (a link), B FILE LINE KIND TEXT (a line of a code
# block, KIND sh, console, bat or text; an empty TEXT ends the block's
# record with "end"), E FILE LINE MESSAGE.
parse() {
  awk -v OFS='\t' '
    function unclosed() {
      if (fence == "") return
      print "E", file, start, "a code block that is never closed"
      print "B", file, start, fence, "\001end"
      fence = ""
    }
    FNR == 1 { unclosed(); file = FILENAME; blank = 1; inlist = 0 }
    fence != "" {
      if ($0 ~ /^```[[:space:]]*$/) { print "B", FILENAME, FNR, fence, "\001end"; fence = ""; next }
      print "B", FILENAME, FNR, fence, $0
      next
    }
    /^```/ {
      kind = substr($0, 4)
      if (kind !~ /^(sh|console|bat|text)$/)
        print "E", FILENAME, FNR, "a code block without its kind: fence it with ```sh, ```console, ```bat or ```text"
      fence = kind == "" ? "text" : kind
      start = FNR
      next
    }
    blank && /^(    |\t)[^ ]/ && !inlist {
      print "E", FILENAME, FNR, "an indented code block: fence it with ```sh, ```console, ```bat or ```text"
    }
    {
      if ($0 ~ /^[[:space:]]*$/) blank = 1; else blank = 0
      if ($0 ~ /^[[:space:]]*([-*]|[0-9]+\.) /) inlist = 1
      else if ($0 !~ /^[[:space:]]/ && $0 !~ /^[[:space:]]*$/) inlist = 0
      line = $0
      while (match(line, /`[^`]+`/)) {
        print "P", FILENAME, FNR, substr(line, RSTART + 1, RLENGTH - 2)
        line = substr(line, RSTART + RLENGTH)
      }
      line = $0
      while (match(line, /\]\([^)]+\)/)) {
        print "L", FILENAME, FNR, substr(line, RSTART + 2, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
    }
    END { unclosed() }
  ' "$@"
}

# A name of the checkout exists (a glob matches, a folder with a trailing /).
name_exists() {
  local name=${1%/}
  if [[ $name == *'*'* ]]; then
    compgen -G "$name" >/dev/null
  else
    [[ -e $name ]]
  fi
}
check_name() {  # FILE LINE WORD
  local word=${3%[,.;:)]}
  [[ $word =~ $tracked && $word != *'<'* ]] || return 0
  name_exists "$word" || problem "$1" "$2" "names $word, which is not in the checkout"
}

# The test names of a tree; the presets cmake knows.
tree_tests() {  # PRESET
  ctest --preset "$1" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p'
}
presets=""

# Where a script's options are read: the script and the libraries it may
# source.
option_sources() {  # SCRIPT
  printf '%s\n' "$1" scripts/*-lib.sh scripts/guest32/lib.sh
}

# One command of a sh block, its words in "${words[@]}".
check_sh_command() {  # FILE LINE
  local file=$1 line=$2 i=0 program word preset="" pattern="" help=""
  while [[ $i -lt ${#words[@]} && ${words[$i]} =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do i=$((i + 1)); done
  [[ $i -lt ${#words[@]} ]] || return 0
  program=${words[$i]}
  if [[ $program == bash || $program == sh ]]; then
    i=$((i + 1))
    program=${words[$i]:-}
  fi
  for word in "${words[@]:$i}"; do
    [[ $word =~ $tracked || $word == build/*/bin/* ]] || continue
    [[ $word == *'<'* ]] && continue
    name_exists "$word" || problem "$file" "$line" "the command uses $word, which is not there (is the tree built?)"
  done
  case $program in
    ctest)
      for ((j = i + 1; j < ${#words[@]}; j++)); do
        case ${words[$j]} in
          --preset) preset=${words[$((j + 1))]:-} ;;
          -R) pattern=${words[$((j + 1))]:-} ;;
        esac
      done
      if [[ -n $pattern ]] && ! grep -qE -- "$pattern" <<<"$(tree_tests "$preset")"; then
        problem "$file" "$line" "ctest --preset $preset -R '$pattern' names no test of the tree"
      fi
      return 0 ;;
    cmake)
      for ((j = i + 1; j < ${#words[@]}; j++)); do
        [[ ${words[$j]} == --preset ]] || continue
        [[ -n $presets ]] || presets=$(cmake --list-presets=all 2>/dev/null)
        if ! grep -q "\"${words[$((j + 1))]:-}\"" <<<"$presets"; then
          problem "$file" "$line" "cmake has no preset ${words[$((j + 1))]:-}"
        fi
      done
      return 0 ;;
    scripts/guest32/test.sh)
      for ((j = i + 1; j < ${#words[@]}; j++)); do
        [[ ${words[$j]} == -R ]] || continue
        # The 32-bit tree's tests bear the x86_64 tree's names.
        if ! grep -qE -- "${words[$((j + 1))]:-}" <<<"$(tree_tests win64)"; then
          problem "$file" "$line" "scripts/guest32/test.sh -R '${words[$((j + 1))]:-}' names no test"
        fi
      done ;;
  esac
  if [[ $program == scripts/* || $program == tests/* ]]; then
    [[ -f $program ]] || { problem "$file" "$line" "no script $program"; return 0; }
    for word in "${words[@]:$((i + 1))}"; do
      # What follows a program that the script starts is that program's.
      [[ $word != *.exe ]] || break
      [[ $word == --[a-z]* ]] || continue
      word=${word%%=*}
      grep -qF -- "$word" $(option_sources "$program") ||
        problem "$file" "$line" "$program reads no option $word"
    done
  elif [[ $program == build/* && $program != *.exe ]]; then
    [[ -x $program ]] || return 0
    help=$("$program" --help 2>&1 || true)
    for word in "${words[@]:$((i + 1))}"; do
      [[ $word == --[a-z]* ]] || continue
      [[ $help == *"${word%%=*}"* ]] || problem "$file" "$line" "$program has no option ${word%%=*}"
    done
  elif [[ $program != build/* ]]; then
    command -v "$program" >/dev/null || problem "$file" "$line" "no program $program here"
  fi
}

# A sh block's text: lines joined where they end in \, comments dropped,
# split into commands at && ; | and $( ).
check_sh_block() {  # FILE LINE TEXT
  local file=$1 line=$2 command
  while IFS= read -r command; do
    [[ $command =~ [^[:space:]] ]] || continue
    local split
    if ! split=$(xargs -n 1 printf '%s\n' <<<"$command" 2>/dev/null); then
      problem "$file" "$line" "a command whose quotes do not close: $command"
      continue
    fi
    mapfile -t words <<<"$split"
    check_sh_command "$file" "$line"
  done < <(sed -e ':a' -e '/\\$/N; s/\\\n//; ta' <<<"$3" |
           sed -e 's/[[:space:]]#[[:space:]].*$//' -e 's/^eval "\$(\(.*\))"$/\1/' |
           sed -e 's/&&/\n/g' -e 's/;/\n/g' -e 's/|/\n/g')
}

# A console block: each "$ COMMAND" runs, and its output must be the lines
# shown after it.
check_console_block() {  # FILE LINE TEXT
  local file=$1 line=$2 command="" expected="" got text
  run_shown() {
    [[ -n $command ]] || return 0
    got=$(timeout 60 bash -c "$command" 2>&1 || true)
    [[ $got == "$expected" ]] ||
      problem "$file" "$line" "\$ $command printed:"$'\n'"$got"$'\n'"where the guide shows:"$'\n'"$expected"
  }
  while IFS= read -r text; do
    if [[ $text == '$ '* ]]; then
      run_shown
      command=${text#'$ '} expected=""
    else
      expected=${expected:+$expected$'\n'}$text
    fi
  done <<<"$3"
  run_shown
}

# A bat block: each command's program is one of the package, and a tool's
# options are its own.
check_bat_block() {  # FILE LINE TEXT
  local file=$1 line=$2 command program word options
  while IFS= read -r command; do
    [[ $command =~ [^[:space:]] ]] || continue
    program=${command%% *}
    program=${program%.exe}
    case $program in
      cfgsend) options=tools/cfgsend/send_options.cpp ;;
      cfgrecord) options=tools/cfgrecord/main.cpp ;;
      cfgmodule) options=tools/cfgmodule/main.cpp ;;
      cfgpage | cfgsample) options="" ;;
      *) problem "$file" "$line" "$program is no program of the package"; continue ;;
    esac
    for word in $command; do
      word=${word#[}
      word=${word%]}
      if [[ $word == --[a-z]* && -n $options ]]; then
        grep -qF -- "${word%%=*}" "$options" || problem "$file" "$line" "$program has no option $word"
      elif [[ $word == examples\\* ]]; then
        name_exists "examples/${word#examples\\}" || problem "$file" "$line" "no example record $word"
      fi
    done
  done <<<"$3"
}

# The anchors of a Markdown file's headings, as links name them: lower case,
# spaces as hyphens, other punctuation dropped.
heading_anchors() {  # FILE
  sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" | tr '[:upper:]' '[:lower:]' |
    sed -e 's/[^a-z0-9 _-]//g' -e 's/ /-/g'
}

block_kind="" block_file="" block_line="" block_text=""
end_block() {
  case $block_kind in
    sh) check_sh_block "$block_file" "$block_line" "$block_text" ;;
    console) check_console_block "$block_file" "$block_line" "$block_text" ;;
    bat) check_bat_block "$block_file" "$block_line" "$block_text" ;;
  esac
  block_kind="" block_text=""
}

while IFS=$'\t' read -r what file line a b; do
  case $what in
    E) problem "$file" "$line" "$a" ;;
    P) for word in $a; do check_name "$file" "$line" "$word"; done ;;
    L)
      [[ $a == http*://* ]] && continue
      target=$(dirname "$file")/${a%%#*}
      [[ $a != '#'* ]] || target=$file
      if [[ ! -e $target ]]; then
        problem "$file" "$line" "links to $a, which is not there"
      elif [[ $a == *'#'* && $target == *.md ]] && ! heading_anchors "$target" | grep -qxF -- "${a#*#}"; then
        problem "$file" "$line" "links to $a, but ${target#./} has no such heading"
      fi
      ;;
    B)
      if [[ $b == $'\001end' ]]; then
        end_block
      else
        if [[ -z $block_kind ]]; then block_kind=$a block_file=$file block_line=$line; fi
        block_text=${block_text:+$block_text$'\n'}$b
      fi
      ;;
  esac
done < <(parse "${guides[@]}")

# The guides that ship as plain text (integration.txt, translation.txt):
# their examples of the package's tools are Windows commands.
for file in docs/*.txt; do
  while IFS=: read -r line text; do
    check_bat_block "$file" "$line" "$text"
  done < <(grep -nE '^ +(> )?(cfgsend|cfgrecord|cfgmodule)(\.exe)? ' "$file" | sed -E 's/^([0-9]+:) +(> )?/\1/')
done

if [[ $problems -gt 0 ]]; then
  echo "check-docs: $problems problems in the guides (${guides[*]} docs/*.txt)" >&2
  exit 1
fi
echo "check-docs: every file the guides name is there, and every command they show holds"
