#!/usr/bin/env bash
# Makes sure the CUPS scheduler runs and the PDF queue "PDF" exists, so that a
# page printed on "PDF" ends up as a PDF file (in $HOME/PDF by default).
# Other queues are left alone.
set -euo pipefail
queue=${1:-PDF}
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  $sudo /usr/sbin/cupsd
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
  done
fi
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  $sudo lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
fi
$sudo cupsenable "$queue" >/dev/null 2>&1 || true
$sudo cupsaccept "$queue" >/dev/null 2>&1 || true
lpstat -p "$queue" >/dev/null
