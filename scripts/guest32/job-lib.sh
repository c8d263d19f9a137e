# Inside the 32-bit test machine: what every job there starts with. Sourced
# by a job after /job/env; leaves the caller in the checkout with `tree` (the
# i686 tree) set, the PDF queues up and the tree's prefix ready. Call
# job_copy_back before the job ends.

cd "$CFGPAGE_SOURCE"
tree=$CFGPAGE_SOURCE/build/win32
job_started=$SECONDS
export CFGPAGE_WINE=/usr/lib/wine/wine

# The tree runs from the machine's own disk: Wine maps a program's image from
# its file, and pages of a large program mapped from the shared folder read as
# zeros here (the test programs died at their first instruction). The host's
# tree stays reachable at host_tree; what the run leaves for the host goes
# back there. The copy is checked against the host's checksums of bin/.
host_tree=/mnt/host-tree
mkdir -p "$host_tree" /var/tmp/tree
mount --bind "$tree" "$host_tree"
cp -a "$host_tree/." /var/tmp/tree/
mount --bind /var/tmp/tree "$tree"
echo "== the tree copied into the machine ($((SECONDS - job_started)) s)"
if [[ -f /job/tree.sha256 ]]; then
  (cd "$tree" && sha256sum --quiet -c /job/tree.sha256) ||
    { echo "the tree's programs differ from the host's after the copy into the machine" >&2; exit 1; }
fi

# Pictures, PDFs, the Wine log and ctest's logs, back to the host's tree.
job_copy_back() {
  local item
  for item in pictures wine.log Testing; do
    [[ -e $tree/$item ]] || continue
    rm -rf "${host_tree:?}/$item"
    cp -a "$tree/$item" "$host_tree/$item"
  done
}

# The prefixes made when the machine was built stand where the tree's tests
# look for them; their state (lock, display, users) stays in the machine.
for name in wineprefix wineprefix-ja; do
  mkdir -p "$tree/$name" "$tree/$name.state" "/var/lib/cfgpage/$name.state"
  mount --bind "/var/lib/cfgpage/$name" "$tree/$name"
  mount --bind "/var/lib/cfgpage/$name.state" "$tree/$name.state"
done

echo "== printer queues"
scripts/cups-setup.sh PDF
scripts/cups-setup.sh --letter-area="0 8.64 612 792" PDF-3264
echo "== Wine ready ($((SECONDS - job_started)) s)"
scripts/wine-ready.sh --prefix="$tree/wineprefix" --user=$$
# A program that faults ends with Wine's report of it, not a dialog that
# waits for a person (prefixes made before this was the default).
scripts/wine-run.sh --prefix="$tree/wineprefix" reg add 'HKCU\Software\Wine\WineDbg' \
  /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
echo "== ready ($((SECONDS - job_started)) s)"
