#!/bin/bash
# The 32-bit test machine's set-up, run once inside it while it is built, with
# the checkout mounted at its own path (CFGPAGE_SOURCE): the Wine prefix that
# every run uses and the Japanese case's, the PDF queues, and the Japanese
# locale.
set -euo pipefail
. /job/env
cd "$CFGPAGE_SOURCE"
export CFGPAGE_WINE=/usr/lib/wine/wine
started=$SECONDS

echo "== locale ja_JP.UTF-8"
localedef -i ja_JP -f UTF-8 ja_JP.UTF-8

echo "== printer queues"
scripts/cups-setup.sh PDF
scripts/cups-setup.sh --letter-area="0 8.64 612 792" PDF-3264
lpstat -p

echo "== Wine prefix (32-bit)"
mkdir -p /var/lib/cfgpage/wineprefix
scripts/wine-ready.sh --prefix=/var/lib/cfgpage/wineprefix --user=$$
scripts/wine-stop.sh --user=$$ --force /var/lib/cfgpage/wineprefix
rm -rf /var/lib/cfgpage/wineprefix.state
# The Japanese case's prefix starts as a copy (a prefix holds no path of its
# own); making one takes minutes in this machine.
cp -a /var/lib/cfgpage/wineprefix /var/lib/cfgpage/wineprefix-ja
mv /var/lib/cfgpage/wine.log /var/lib/cfgpage/wine-setup.log 2>/dev/null || true

# cupsd writes its queues to /etc/cups when it ends.
pkill -TERM -x cupsd || true
for _ in $(seq 1 100); do
  pgrep -x cupsd >/dev/null || break
  sleep 0.2
done
grep -q '^<Printer PDF-3264>' /etc/cups/printers.conf || { echo "the queues were not saved" >&2; exit 1; }
sync
echo "== set up in $((SECONDS - started)) s"
