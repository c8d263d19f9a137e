#!/usr/bin/env bash
# Builds the 32-bit test system once per recipe (see guest32/lib.sh) and does
# nothing when it exists: a Debian 12 root file system with Debian's 32-bit
# Wine, CUPS with the cups-pdf PPD, Xvfb and ctest, set up once (its Wine
# prefixes and locales) and packed into a disk image. The set-up runs the way
# the tests will (guest_choose_way): in a container on the root file system
# where the kernel runs 32-bit code (seconds), or in one boot of the
# emulated machine on the disk image where it does not (minutes). Every step
# has a time limit with room for a loaded machine, and a failing step names
# its log.
#
#   scripts/guest32/build.sh          prints the machine's folder
#
# Needs root (the root file system's packages are installed as root) and the
# packages that scripts/setup.sh installs (qemu-system-x86, mmdebstrap).
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$source/scripts/guest32/lib.sh"

guest_locate
if guest_built; then
  echo "$guest_dir"
  exit 0
fi
[[ $(id -u) -eq 0 ]] || guest_fail "building the 32-bit test machine needs root (mmdebstrap installs its packages as root)"
for tool in mmdebstrap qemu-system-x86_64 mkfs.ext4; do
  command -v "$tool" >/dev/null || guest_fail "$tool is missing; scripts/setup.sh installs it"
done

mkdir -p "$guest_cache"
# One build per machine at a time: a second caller waits and then finds it.
exec 8>"$guest_cache/$guest_key.lock"
flock 8
if guest_built; then
  echo "$guest_dir"
  exit 0
fi

# Removes a folder of an earlier, broken build. A root file system whose
# build was cut short may still have /proc, /sys or /dev mounted inside:
# those go first, and nothing is removed while one stays.
clear_folder() {
  local dir=$1 mounted
  [[ -e $dir ]] || return 0
  mounted=$(awk -v d="$dir/" 'index($2 "/", d) == 1 { print $2 }' /proc/mounts | sort -r)
  [[ -z $mounted ]] || umount -l $mounted 2>/dev/null || true
  awk -v d="$dir/" 'index($2 "/", d) == 1 { found = 1 } END { exit !found }' /proc/mounts &&
    guest_fail "file systems are still mounted under $dir; unmount them, then run again"
  rm -rf "$dir"
}

work=$guest_cache/$guest_key.building
clear_folder "$work"
mkdir -p "$work/recipe"
# The recipe as it is now: the checkout may change while the machine builds.
for file in "${guest_recipe[@]}"; do
  cp "$source/$file" "$work/recipe/"
done
log=$work/build.log
started=$SECONDS
step() {  # LIMIT WHAT COMMAND...: one step, its output in the build log
  local limit=$1 what=$2 at=$SECONDS rc=0
  shift 2
  echo "guest32: $what" >&2
  echo "== $what" >>"$log"
  timeout -k 10 "$limit" "$@" >>"$log" 2>&1 </dev/null || rc=$?
  if [[ $rc -eq 124 ]]; then
    guest_fail "$what: no end within $limit s; the log is $log"
  elif [[ $rc -ne 0 ]]; then
    guest_fail "$what failed (exit code $rc); the log is $log"
  fi
  echo "== $what: $((SECONDS - at)) s" >>"$log"
}

# The mirror that apt already uses here.
mirror=$(sed -n 's/^URIs: *\([^ ]*debian\)\/\?$/\1/p; s/^deb \+\([^ ]*debian\)\/\? \+bookworm .*/\1/p' \
           /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | head -n 1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
packages=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$work/recipe/packages" | paste -sd, -)

rootfs=$work/rootfs
step 2400 "root file system (mmdebstrap from $mirror)" \
  mmdebstrap --mode=root --architectures=amd64,i386 --variant=minbase \
    --include="$packages" bookworm "$rootfs" "$mirror"
install -m 0755 "$work/recipe/init" "$rootfs/sbin/cfgpage-init"
cp "$(ls -1 "$rootfs"/boot/vmlinuz-* | tail -n 1)" "$work/vmlinuz"
cp "$(ls -1 "$rootfs"/boot/initrd.img-* | tail -n 1)" "$work/initrd.img"
# Package caches are not needed in the machine.
rm -rf "$rootfs"/var/cache/apt/archives/*.deb "$rootfs"/var/lib/apt/lists/*

guest_choose_way
echo "guest32: the set-up runs in the $guest_way: $guest_why" >&2
guest_dir=$work
job=$work/setup
mkdir -p "$job"
cp "$work/recipe/setup-job.sh" "$job/job.sh"
guest_write_env "$job/env" "$source"
# The set-up's job, in the container or the machine; its output goes to the
# build log.
set_up() {  # BOOT-OR-CONTAINER ARGS...
  local rc=0 console=$work/setup-console.log
  echo "guest32: set-up inside the $guest_way (Wine prefixes, locales)" >&2
  "$@" || rc=$?
  cat "$job/output" >>"$log" 2>/dev/null || true
  if [[ $rc -eq 124 ]]; then
    guest_fail "the set-up inside the $guest_way did not end within 1800 s; read $log and $console"
  fi
  [[ $(cat "$job/rc" 2>/dev/null) == 0 ]] ||
    guest_fail "the set-up inside the $guest_way failed (exit code $(cat "$job/rc" 2>/dev/null || echo none)); read $log and $console"
  echo "== set-up in the $guest_way: $((SECONDS - at)) s" >>"$log"
}
at=$SECONDS
[[ $guest_way != container ]] ||
  set_up guest_container 1800 "$job" "$work/setup-console.log" --writable "$rootfs" --share "$source"

truncate -s 6G "$work/disk.img"
step 600 "disk image" mkfs.ext4 -F -q -d "$rootfs" "$work/disk.img"
clear_folder "$rootfs"

# Booted once, with its disk written: the Wine prefixes and the locales.
at=$SECONDS
[[ $guest_way != machine ]] ||
  set_up guest_boot 1800 "$job" "$work/setup-console.log" --writable --share "$source"

echo "built in $((SECONDS - started)) s" >>"$log"
touch "$work/ready"
guest_dir=$guest_cache/$guest_key
clear_folder "$guest_dir"
mv "$work" "$guest_dir"
echo "guest32: the machine is built in $guest_dir ($((SECONDS - started)) s)" >&2
echo "$guest_dir"
