# Shell functions behind guest32/build.sh and guest32/run.sh: the 32-bit test
# machine, a Debian 12 system with Debian's 32-bit Wine, run by qemu's own
# processor emulation (these machines cannot execute 32-bit code, and their
# KVM device does not boot Debian's kernel). Sourced, not run; the caller
# sets `source` (the checkout).
#
# The machine is built once per recipe and kept outside the checkout, in
# $CFGPAGE_GUEST_CACHE (default /var/cache/cfgpage-guest32), in a folder named
# after a digest of the recipe: the files listed in guest_recipe below. A
# changed recipe builds a new machine beside the old one; delete the cache
# folder to reclaim the space (about 2.5 GB a machine).

guest_cache=${CFGPAGE_GUEST_CACHE:-/var/cache/cfgpage-guest32}

# The files whose contents make the machine; a change to any of them makes a
# new one.
guest_recipe=(
  scripts/guest32/packages
  scripts/guest32/init
  scripts/guest32/setup-job.sh
  scripts/guest32/build.sh
  scripts/locale-setup.sh
)

. "$source/scripts/script-lib.sh"

# Says why the machine's script cannot go on, and ends it.
guest_fail() {
  fail_tag=guest32 fail "$@"
}

# guest_write_env FILE SOURCE [ARG...]: the job's environment, which the
# machine sources as root: CFGPAGE_SOURCE (the checkout SOURCE) and
# CFGPAGE_JOB_ARGS (the ARGs, one a line), each quoted as the shell reads it
# back, so that a path with a space, "$(...)" or ";" stays a path.
guest_write_env() {
  local file=$1 checkout=$2
  shift 2
  {
    printf 'CFGPAGE_SOURCE=%q\n' "$checkout"
    printf 'CFGPAGE_JOB_ARGS=%q\n' "$(printf '%s\n' "$@")"
  } >"$file"
}

# Sets guest_key and guest_dir: the machine of the checkout's recipe.
guest_locate() {
  local file
  guest_key=$(for file in "${guest_recipe[@]}"; do
                printf '%s\n' "$file"
                cat "$source/$file"
              done | sha256sum | cut -c1-16)
  guest_dir=$guest_cache/$guest_key
}

# Whether the machine of the recipe has been built and set up.
guest_built() {
  [[ -f $guest_dir/ready && -f $guest_dir/disk.img && -f $guest_dir/vmlinuz && -f $guest_dir/initrd.img ]]
}

# guest_boot LIMIT JOBDIR CONSOLE [--writable] [--share PATH]... [--disk
# IMAGE]: starts the machine on the job in JOBDIR and waits until it powers
# off, at most LIMIT seconds. Without --writable every write to its disk goes
# to a temporary file, so that each run starts from the machine as built and
# two runs can share it. Each share is a host folder that the machine mounts
# at the same path (listed for the init in JOBDIR/shares). A disk IMAGE is the
# machine's second disk, /dev/vdb.
# Returns qemu's exit code, 124 when the limit ended the run.
guest_boot() {
  local limit=$1 job=$2 console=$3 snapshot=-snapshot
  shift 3
  local shares=() disks=() n=0
  : >"$job/shares"
  while [[ $# -gt 0 ]]; do
    case $1 in
      --writable) snapshot="" ;;
      --disk)
        disks+=(-drive "file=$2,format=raw,if=virtio,cache=unsafe")
        shift
        ;;
      --share)
        n=$((n + 1))
        shares+=(-virtfs "local,path=$2,mount_tag=share$n,security_model=none")
        echo "share$n $2" >>"$job/shares"
        shift
        ;;
    esac
    shift
  done
  # In the caller's process group (--foreground), so that a caller that ends
  # its group (the test command, ending early) ends the machine too.
  # -cpu max without SMAP: with SMAP, qemu 7.2's emulation faults every 32-bit
  # Wine process on its return from the kernel.
  timeout --foreground -k 10 "$limit" qemu-system-x86_64 \
    -accel tcg,thread=multi,tb-size=1024 -cpu max,-smap -smp 2 -m 3072 \
    -display none -nodefaults -no-reboot -monitor none -serial "file:$console" \
    -kernel "$guest_dir/vmlinuz" -initrd "$guest_dir/initrd.img" \
    -append "root=/dev/vda rw console=ttyS0 init=/sbin/cfgpage-init quiet" \
    -drive "file=$guest_dir/disk.img,format=raw,if=virtio,cache=unsafe" $snapshot \
    "${disks[@]}" \
    -virtfs "local,path=$job,mount_tag=job,security_model=none" \
    "${shares[@]}" </dev/null
}
