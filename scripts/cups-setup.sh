#!/usr/bin/env bash
# Makes sure the CUPS scheduler runs and the PDF queue "PDF" exists, so that a
# page printed on "PDF" ends up as a PDF file (in $HOME/PDF by default).
# Other queues are left alone. Says which step failed.
#
#   scripts/cups-setup.sh [--letter-area="LEFT BOTTOM RIGHT TOP"] [QUEUE]
#
# --letter-area gives a new queue a printable area of its own on Letter paper,
# in points (the PDF printer's is the whole sheet, "0 0 612 792"): with
# "0 8.64 612 792" a page at 300 dpi is 3,264 dots high instead of 3,300.
set -euo pipefail
letter_area=""
if [[ ${1:-} == --letter-area=* ]]; then
  letter_area=${1#--letter-area=}
  shift
fi
queue=${1:-PDF}
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
fail() { echo "cups-setup: $*" >&2; exit 1; }

[[ -x /usr/sbin/cupsd ]] && command -v lpstat >/dev/null ||
  fail "CUPS is not installed; scripts/setup.sh installs it"
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  $sudo /usr/sbin/cupsd || fail "the CUPS scheduler (/usr/sbin/cupsd) did not start"
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
  done
  lpstat -r 2>/dev/null | grep -q "is running" ||
    fail "the CUPS scheduler was started but does not answer within 10 s"
fi
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  [[ -f $ppd ]] || fail "$ppd is missing; scripts/setup.sh installs printer-driver-cups-pdf"
  if [[ -n $letter_area ]]; then
    [[ $letter_area =~ ^[0-9.]+\ [0-9.]+\ [0-9.]+\ [0-9.]+$ ]] ||
      fail "--letter-area needs four numbers in points, such as \"0 8.64 612 792\""
    own=$(mktemp --suffix=.ppd)
    trap 'rm -f "$own"' EXIT
    sed -e "s|^\*ImageableArea Letter/\([^:]*\): .*|*ImageableArea Letter/\1: \"$letter_area\"|" "$ppd" >"$own"
    grep -q "^\*ImageableArea Letter/.*\"$letter_area\"" "$own" ||
      fail "$ppd has no Letter entry to give the area $letter_area"
    chmod 644 "$own"
    ppd=$own
  fi
  $sudo lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" || fail "the queue $queue could not be added"
fi
$sudo cupsenable "$queue" >/dev/null 2>&1 || true
$sudo cupsaccept "$queue" >/dev/null 2>&1 || true
lpstat -p "$queue" >/dev/null 2>&1 || fail "the queue $queue is missing after it was added"
