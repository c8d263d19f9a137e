# What the checkout's scripts share: how a script that cannot go on says why.
# Sourced, not run; the Wine, end-to-end, print server and 32-bit machine
# helpers source it.

# fail [--code N] WHAT...: says on standard error why the script cannot go on,
# after the script's name (or $fail_tag, when the script sets one), and ends
# it with exit code N (1 unless given).
fail() {
  local code=1
  if [[ ${1:-} == --code ]]; then
    code=$2
    shift 2
  fi
  echo "${fail_tag:-${0##*/}}: $*" >&2
  exit "$code"
}

# Closes every open file of this shell but standard input, output and error.
# Called in the subshell that starts a server which outlives its caller, so
# that the server keeps no lock or pipe of the caller's (a lock that a
# caller's caller holds while it prints would be held for as long as the
# server runs):  ( close_inherited_files; exec SERVER ... ) &
close_inherited_files() {
  local fd
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    [[ $fd -gt 2 ]] && eval "exec $fd>&-"
  done
  return 0
}

# own_folders [--make MODE] FOLDER...: whether only the caller can change what
# stands in each FOLDER (absolute, links resolved): each FOLDER is a folder,
# not a link, of the caller's, which no one else may write (group or others);
# each folder above it is one of the caller's or root's, which no one else may
# write either, unless it is sticky as /tmp is (others may add names there but
# not take or swap ours). A FOLDER that is missing is fine: it will be made in
# a folder found fit. With --make, the missing ones are made with MODE, each
# only once the folder it stands in is found fit. When one is not fit, `unfit`
# says which and why, naming its owner. One stat for all of them: the 32-bit
# machine pays a quarter of a second a process.
unfit=""
own_folders() {
  local mode="" folder at part parts list=() missing=() i=0 owner bits
  local -A seen=() named=()
  if [[ ${1:-} == --make ]]; then
    mode=$2
    shift 2
  fi
  for folder; do
    [[ $folder == /* ]] || { unfit="$folder is no absolute path"; return 1; }
    named[$folder]=1
    at=""
    IFS=/ read -ra parts <<<"${folder#/}"
    for part in "" "${parts[@]}"; do
      [[ -n $part || -z $at ]] || continue
      at=${at%/}/$part
      [[ -z ${seen[$at]:-} ]] || continue
      seen[$at]=1
      if [[ -e $at || -L $at ]]; then
        list+=("$at")
      else
        missing+=("$at")
      fi
    done
  done
  # The raw mode in hex, type and all, whatever the locale (a backend runs in
  # the job's).
  while read -r owner bits; do
    at=${list[i++]}
    bits=$((16#$bits))
    if (((bits & 8#170000) == 8#120000)); then
      unfit="$at is a link, not a folder"
    elif (((bits & 8#170000) != 8#040000)); then
      unfit="$at is no folder"
    elif [[ $owner != "$EUID" && ($owner != 0 || -n ${named[$at]:-}) ]]; then
      unfit="$at belongs to $(stat -c %U -- "$at"), not to $(id -un)"
    elif ((bits & 8#022)) && [[ -n ${named[$at]:-} ]] || ((bits & 8#022 && !(bits & 8#1000))); then
      unfit="$at can be written by others than its owner $(stat -c %U -- "$at") (mode $(printf %o $((bits & 8#7777))))"
    else
      continue
    fi
    return 1
  done < <(stat -c '%u %f' -- "${list[@]}")
  ((i == ${#list[@]})) || { unfit="the folders of $* could not be read"; return 1; }
  [[ -n $mode && ${#missing[@]} -gt 0 ]] || return 0
  for at in "${missing[@]}"; do
    mkdir -m "$mode" -- "$at" || { unfit="$at could not be made"; return 1; }
  done
  own_folders "$@"
}
