#!/usr/bin/env bash
# One end-to-end case: the real utility, the sending process cfgsend and the
# CUPS queue "PDF" under 64-bit Wine, with the tree's own prefix.
#
#   e2e_case.sh CASE TREE SOURCE
#
# CASE is one of
#   print-a4          user's country 49: one page, portrait, A4, texts in place
#   print-letter      user's country 1: the same on Letter
#   decline           the print question answered no: nothing printed
#   refusals          records without data or too short are ignored, so is a
#                     record during the job; the proper record prints once
#   unknown-printer   a printer that does not exist: the run ends quietly
# TREE is the Windows build tree (bin/, wineprefix), SOURCE the source tree.
# Pictures and PDFs land in TREE/pictures. The PDF queue's output folder is
# $HOME/PDF unless CFGPAGE_PDF_DIR says otherwise.
set -euo pipefail

case_name=$1
tree=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)
here=$source/tests/e2e
prefix=$tree/wineprefix
bin=$tree/bin
out=$tree/pictures
queue=PDF
pdf_dir=${CFGPAGE_PDF_DIR:-$HOME/PDF}
mkdir -p "$out"

. "$source/scripts/e2e-lib.sh"

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

lpstat -p "$queue" >/dev/null 2>&1 || "$source/scripts/cups-setup.sh" "$queue"
prepare_wine

module=$(windows_path "$bin/cfgpage-en.dll")
record=$(windows_path "$source/examples/full.json")
utility=$(windows_path "$bin/cfgpage.exe")

saved_country=""
restore_country() {
  [[ -n $saved_country ]] && wine_run e2e_probe.exe country "$saved_country" || true
}
trap restore_country EXIT

# Sets the user's country for the utility started next; the old value comes
# back when the case ends.
use_country() {
  saved_country=$(wine_run e2e_probe.exe country | tr -d '\r') || saved_country="-"
  [[ -n $saved_country ]] || saved_country="-"
  wine_run e2e_probe.exe country "$1"
}

key_is_gone() { ! wine_run e2e_probe.exe key; }

# The page's texts where the page grid puts them; see check_page.awk. The
# program's own places are fixed; the rows stand where the resource module's
# row strings put them, read by the probe.
page_texts() {
  cat <<'TEXTS'
# word             grid x  grid y  edge
Configuration      50      45      left     title
40N                550     45      right    model text, right-aligned
Current            55      75      left     first information line
General            55      100     left
Duplex             80      254     left     drawn by the program itself
ID                 80      355     left     file list header
File               180     355     left
Contents           420     355     left
Courier            180     362     left     first file
Macro              420     390     left     fifth file's kind
job-archive.dat    180     425     left     tenth file
TEXTS
  for i in $(seq 0 9); do
    printf '%02d 80 %d left\n' $((i + 1)) $((362 + 7 * i))
  done
  # Rows of the English module with the values of examples/full.json: the
  # label at the row's place, the value in its column (x 180 for a row at
  # x 300 or less, else 420), both aligned as the row says.
  wine_run e2e_probe.exe rows "$module" | tr -d '\r' | awk -F '\t' '
    BEGIN {
      value[3] = "Tray 2"; value[5] = "A4 (SE)"; value[12] = "120.5 mm"
      value[31] = "Enabled"; value[33] = "00:1B:7C:3A:9E:21"; value[34] = "WL40N-3A9E21"
      value[37] = "FW 2.14.07"; value[38] = "64 MB"
    }
    function place(text, x, y, align,    n, w) {
      n = split(text, w, " ")
      if (align == 2) print w[n], x, y, "right"
      else if (align == 0) print w[1], x, y, "any"
      else print w[1], x, y, "left"
    }
    $1 in value && $2 != 0 {
      place($6, $3, $4, $5)
      place(value[$1], $3 <= 300 ? 180 : 420, $4, $5)
      found++
    }
    END { if (found != 8) print "rows-missing-from-the-module 0 0 left" }'
}

# Checks the one-page PDF of a printed case and turns it into a picture.
check_printed_page() {  # PDF PAPER(A4|Letter)
  local pdf=$1 paper=$2 info size
  info=$(pdfinfo "$pdf")
  check "one page" grep -q '^Pages: *1$' <<<"$info"
  check "not rotated" grep -q '^Page rot: *0$' <<<"$info"
  size=$(sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' <<<"$info")
  echo "page size: $size pts"
  case $paper in
    A4) check "A4 portrait (595 x 842 pt)" awk -v s="$size" 'BEGIN { split(s, p, " ");
          exit !(p[1] > 593 && p[1] < 597 && p[2] > 840 && p[2] < 844) }' ;;
    Letter) check "Letter portrait (612 x 792 pt)" awk -v s="$size" 'BEGIN { split(s, p, " ");
          exit !(p[1] > 610 && p[1] < 614 && p[2] > 790 && p[2] < 794) }' ;;
  esac
  pdftotext -bbox "$pdf" "$out/$case_name.words.html"
  check "texts in their places" awk -f "$here/check_page.awk" <(page_texts) "$out/$case_name.words.html"
  pdftoppm -r 60 -png -singlefile "$pdf" "$out/$case_name"
  echo "picture of the page: $out/$case_name.png"
}

run_print_case() {  # COUNTRY PAPER
  use_country "$1"
  local before_jobs before_files pdf rc=0
  before_jobs=$(last_job_id "$queue")
  before_files=$(pdf_files "$pdf_dir")

  # The person's answer comes from the probe, after the picture of the preview
  # with the question up.
  preview_and_answer "$out/$case_name.preview.png" yes \
    wine_run cfgsend.exe --timeout 120 "$queue;$module;0" "$record" || rc=$?
  check "cfgsend and the utility end with 0" test "$rc" -eq 0
  check "the rendezvous key is gone" key_is_gone
  if pdf=$(wait_for_new_pdf "$pdf_dir" "$before_files" 90); then
    mv "$pdf" "$out/$case_name.pdf"
    check "one print job" test "$(last_job_id "$queue")" -eq $((before_jobs + 1))
    check_printed_page "$out/$case_name.pdf" "$2"
  else
    check "a PDF appears in $pdf_dir" false
  fi
}

# Nothing reaches the queue: no new job, no new file after a grace period.
check_nothing_printed() {  # BEFORE_JOBS BEFORE_FILES
  sleep 5
  check "no print job" test "$(last_job_id "$queue")" -eq "$1"
  check "no new PDF" test -z "$(new_pdf_files "$pdf_dir" "$2")"
}

case $case_name in
  print-a4) run_print_case 49 A4 ;;
  print-letter) run_print_case 1 Letter ;;
  decline)
    before_jobs=$(last_job_id "$queue")
    before_files=$(pdf_files "$pdf_dir")
    rc=0
    wine_run cfgsend.exe --answer no --timeout 120 "$queue;$module;0" "$record" || rc=$?
    check "declining ends with 0" test "$rc" -eq 0
    check "the rendezvous key is gone" key_is_gone
    check_nothing_printed "$before_jobs" "$before_files"
    ;;
  unknown-printer)
    before_jobs=$(last_job_id "$queue")
    before_files=$(pdf_files "$pdf_dir")
    rc=0
    wine_run cfgsend.exe --answer yes --timeout 120 "No Such Printer 7;$module;0" "$record" || rc=$?
    check "an unknown printer ends quietly with 0" test "$rc" -eq 0
    check "the rendezvous key is gone" key_is_gone
    check_nothing_printed "$before_jobs" "$before_files"
    ;;
  refusals)
    before_jobs=$(last_job_id "$queue")
    before_files=$(pdf_files "$pdf_dir")
    rc=0
    wine_run e2e_probe.exe refusals "$utility" "$queue;$module;0" "$record" || rc=$?
    check "incomplete and untimely records ignored, the proper one handled" test "$rc" -eq 0
    check "the rendezvous key is gone" key_is_gone
    if pdf=$(wait_for_new_pdf "$pdf_dir" "$before_files" 90); then
      mv "$pdf" "$out/$case_name.pdf"
      check "exactly one print job" test "$(last_job_id "$queue")" -eq $((before_jobs + 1))
      check "the page has its title" grep -q '>Configuration<' <(pdftotext -bbox "$out/$case_name.pdf" -)
    else
      check "a PDF appears in $pdf_dir" false
    fi
    ;;
  *) echo "unknown case $case_name" >&2; exit 2 ;;
esac

if [[ $failures -ne 0 ]]; then
  echo "$case_name: $failures check(s) failed"
  exit 1
fi
echo "$case_name: all checks passed"
