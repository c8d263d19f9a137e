#!/bin/bash
# The 32-bit test system's set-up, run once inside it (the container or the
# emulated machine) while it is built, with the checkout at its own path
# (CFGPAGE_SOURCE): the Wine prefix that every run uses, the Japanese case's
# and the UTF-8 case's, and the locales of the cases. The print server is the
# checkout's own (scripts/print-server.sh), started by each job.
set -euo pipefail
. /job/env
cd "$CFGPAGE_SOURCE"
export CFGPAGE_WINE=/usr/lib/wine/wine
started=$SECONDS

echo "== locales"
scripts/locale-setup.sh

echo "== Wine prefix (32-bit)"
mkdir -p /var/lib/cfgpage/wineprefix
scripts/wine-ready.sh --prefix=/var/lib/cfgpage/wineprefix --user=$$
scripts/wine-stop.sh --user=$$ --force /var/lib/cfgpage/wineprefix
rm -rf /var/lib/cfgpage/wineprefix.state
# The Japanese case's prefix and the UTF-8 case's start as copies (a prefix
# holds no path of its own); making one takes minutes in the emulated
# machine, some twenty seconds in the container.
cp -a /var/lib/cfgpage/wineprefix /var/lib/cfgpage/wineprefix-ja
cp -a /var/lib/cfgpage/wineprefix /var/lib/cfgpage/wineprefix-utf8
mv /var/lib/cfgpage/wine.log /var/lib/cfgpage/wine-setup.log 2>/dev/null || true
sync
echo "== set up in $((SECONDS - started)) s"
