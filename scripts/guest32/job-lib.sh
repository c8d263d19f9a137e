# Inside the 32-bit test machine: what every job there starts with. Sourced
# by a job after /job/env; leaves the caller in the checkout with `tree` (the
# i686 tree) set, the PDF queues up and the tree's prefix ready.

cd "$CFGPAGE_SOURCE"
tree=$CFGPAGE_SOURCE/build/win32
export CFGPAGE_WINE=/usr/lib/wine/wine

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
echo "== Wine ready"
scripts/wine-ready.sh --prefix="$tree/wineprefix" --user=$$
