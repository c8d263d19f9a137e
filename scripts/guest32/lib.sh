# Shell functions behind guest32/build.sh and guest32/run.sh: the 32-bit test
# system, a Debian 12 system with Debian's 32-bit Wine, built once as a disk
# image and run one of two ways (guest_choose_way): as a container on this
# machine's processor where its kernel runs 32-bit x86 code, or as a machine
# of qemu's own processor emulation where it does not (the KVM device of
# these machines does not boot Debian's kernel). The same image, job scripts
# and job environment serve both. Sourced, not run; the caller sets `source`
# (the checkout).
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
# system sources as root: CFGPAGE_SOURCE (the checkout SOURCE),
# CFGPAGE_JOB_ARGS (the ARGs, one a line) and CFGPAGE_GUEST32_WAY (the way
# the job runs, $guest_way: container or machine), each quoted as the shell
# reads it back, so that a path with a space, "$(...)" or ";" stays a path.
guest_write_env() {
  local file=$1 checkout=$2
  shift 2
  {
    printf 'CFGPAGE_SOURCE=%q\n' "$checkout"
    printf 'CFGPAGE_JOB_ARGS=%q\n' "$(printf '%s\n' "$@")"
    printf 'CFGPAGE_GUEST32_WAY=%q\n' "${guest_way:-machine}"
  } >"$file"
}

# Whether this machine's kernel runs 32-bit x86 programs, which differs from
# machine to machine of this kind: a static i386 program of three
# instructions (exit with code 42), written here byte by byte, is run. Sets
# guest_kernel_said to what the run showed.
guest_kernel_runs_32bit() {
  local dir rc=0
  dir=$(mktemp -d)
  # The ELF header, one loadable segment, then: movl $1,%eax; movl $42,%ebx;
  # int $0x80.
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >"$dir/i386"
  chmod +x "$dir/i386"
  "$dir/i386" 2>"$dir/said" || rc=$?
  guest_kernel_said="exit code $rc"
  [[ ! -s $dir/said ]] || guest_kernel_said+=", \"$(head -n 1 "$dir/said")\""
  rm -rf "$dir"
  [[ $rc -eq 42 ]]
}

# Sets guest_way (container or machine) and guest_why (a sentence): how the
# 32-bit system runs here. The container where the kernel runs 32-bit code
# and the caller is root (it mounts the system's disk image on a loop device,
# which no user namespace may do); the emulated machine otherwise.
# CFGPAGE_GUEST32_WAY (container or machine) chooses; a container that
# cannot run here is then refused, saying why.
guest_choose_way() {
  local asked=${CFGPAGE_GUEST32_WAY:-}
  case $asked in
    "" | container | machine) ;;
    *) guest_fail "CFGPAGE_GUEST32_WAY=$asked: the ways are container and machine" ;;
  esac
  if [[ $asked == machine ]]; then
    guest_way=machine
    guest_why="chosen by CFGPAGE_GUEST32_WAY=machine"
    return 0
  fi
  if ! guest_kernel_runs_32bit; then
    [[ $asked != container ]] ||
      guest_fail "CFGPAGE_GUEST32_WAY=container: this kernel does not run 32-bit x86 programs (a static i386 program ended with $guest_kernel_said, not 42)"
    guest_way=machine
    guest_why="this kernel does not run 32-bit x86 programs (a static i386 program ended with $guest_kernel_said, not 42)"
  elif [[ $(id -u) -ne 0 ]]; then
    [[ $asked != container ]] ||
      guest_fail "CFGPAGE_GUEST32_WAY=container: the container needs root, to mount the 32-bit system's disk image on a loop device (no user namespace may)"
    guest_way=machine
    guest_why="the kernel runs 32-bit x86 programs, but the container needs root (it mounts the 32-bit system's disk image on a loop device, which no user namespace may), and $(id -un) is not root"
  else
    guest_way=container
    guest_why="this kernel runs 32-bit x86 programs (a static i386 program ended with exit code 42)"
    [[ $asked != container ]] || guest_why="chosen by CFGPAGE_GUEST32_WAY=container; $guest_why"
  fi
}

# guest_container LIMIT JOBDIR LOG [--writable ROOTDIR] [--share PATH]...:
# runs the job in JOBDIR in the 32-bit system as a container (see
# guest32/container) and waits until it ends, at most LIMIT seconds. Without
# --writable it runs on the disk image, read-only under a throw-away upper
# layer; with it, on the root file system folder ROOTDIR, written. Each share
# is a host folder bound at the same path. LOG gets what the container itself
# says (the job's output goes to JOBDIR/output). Returns 124 when the limit
# ended the run.
guest_container() {
  local limit=$1 job=$2 log=$3 root=() shares=()
  shift 3
  root=("$guest_dir/disk.img")
  while [[ $# -gt 0 ]]; do
    case $1 in
      --writable) root=(--writable "$2"); shift ;;
      --share) shares+=("$2"); shift ;;
      --disk) shift ;;  # the machine's disk of the programs: the container binds the checkout
    esac
    shift
  done
  # The container's first process ends with unshare, whatever ends that
  # (--kill-child), and the kernel ends every process of its PID namespace
  # with it; its mounts go with its mount namespace. The job's limit is kept
  # inside (unshare ignores the TERM of timeout); this one, half a minute
  # later, is for a container that hangs. In the caller's process group
  # (--foreground), so that a caller ending its group ends it too.
  CFGPAGE_GUEST_JOB_LIMIT=$limit timeout --foreground -s KILL "$((limit + 30))" \
    unshare --mount --propagation private --pid --fork --kill-child --net --ipc --uts \
    bash "$source/scripts/guest32/container" "$job" "${root[@]}" "${shares[@]}" </dev/null >"$log" 2>&1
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
