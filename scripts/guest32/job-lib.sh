# Inside the 32-bit test system (the container or the emulated machine, as
# CFGPAGE_GUEST32_WAY says): what every job there starts with. Sourced by a
# job after /job/env; leaves the caller in the checkout with `tree` (the
# i686 tree) set, the print server up and the tree's prefix ready.

cd "$CFGPAGE_SOURCE"
tree=$CFGPAGE_SOURCE/build/win32
job_started=$SECONDS
export CFGPAGE_WINE=/usr/lib/wine/wine
CFGPAGE_GUEST32_WAY=${CFGPAGE_GUEST32_WAY:-machine}
# A process start takes seconds in the emulated machine: the Windows tests'
# waits for windows and processes get five times their limits there. The
# container runs at the processor's own speed, with the limits as they are.
if [[ $CFGPAGE_GUEST32_WAY == machine ]]; then
  export CFGPAGE_TEST_TIME_SCALE=5
else
  unset CFGPAGE_TEST_TIME_SCALE
fi
# The end-to-end cases leave the texts of their pages to the comparison with
# the x86_64 tree's pages that follows the run (scripts/guest32/test.sh).
export CFGPAGE_PAGES_COMPARED=1

# In the machine the tree's programs come on a disk of their own (see
# guest32/run.sh), mounted where the tree's tests look for them; the
# container has the checkout's.
if [[ $CFGPAGE_GUEST32_WAY == machine ]]; then
  mount /dev/vdb "$tree/bin" ||
    { echo "the disk of the i686 programs (/dev/vdb) could not be mounted at $tree/bin" >&2; exit 1; }
fi

# The prefixes made when the machine was built stand where the tree's tests
# look for them; their state (lock, display, users) stays in the machine.
for name in wineprefix wineprefix-ja wineprefix-utf8; do
  [[ -d /var/lib/cfgpage/$name ]] || continue
  mkdir -p "$tree/$name" "$tree/$name.state" "/var/lib/cfgpage/$name.state"
  mount --bind "/var/lib/cfgpage/$name" "$tree/$name"
  mount --bind "/var/lib/cfgpage/$name.state" "$tree/$name.state"
done

# The print server's folder stays in the machine: the checkout's build folder
# is the host's, where the host's print server may run.
export CFGPAGE_PRINT_SERVER=/var/lib/cfgpage/print-server

# When the job fails, the print server's logs (cupsd.out, error_log, ...) go to
# the job's folder, which guest32/run.sh keeps in build/guest32/kept/: the
# system's disk, where they stand, is thrown away when the job ends.
keep_print_server_logs() {
  local rc=$?
  if [[ $rc -ne 0 && -d $CFGPAGE_PRINT_SERVER/log ]]; then
    mkdir -p /job/kept/print-server-log
    cp -a "$CFGPAGE_PRINT_SERVER/log/." /job/kept/print-server-log/ 2>/dev/null || true
    echo "the print server's logs are kept in print-server-log/ of the machine's kept folder (build/guest32/kept-N/ for machine N)" >&2
  fi
  return "$rc"
}
trap keep_print_server_logs EXIT
echo "== print server"
scripts/print-server.sh start >/dev/null
echo "== Wine ready ($((SECONDS - job_started)) s)"
# Also writes the prefix's settings (the crash dialog among them) into the
# prefix made when the machine was built.
scripts/wine-ready.sh --prefix="$tree/wineprefix" --user=$$
# The desktop held for the tests, as on the host (scripts/harness-lib.sh);
# the holder ends with the job.
source=$CFGPAGE_SOURCE prefix=$tree/wineprefix bin=$tree/bin
. scripts/harness-lib.sh
hold_desktop
echo "== ready ($((SECONDS - job_started)) s)"
