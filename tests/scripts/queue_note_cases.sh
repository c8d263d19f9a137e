#!/usr/bin/env bash
# What a queue printed since a note (note_queue, take_page, jobs_since_note
# and pages_since_note of scripts/harness-lib.sh), which the demo, the storm
# and the end-to-end cases take their pages with: against a print server's
# output folder written here and a stand-in for lpstat that lists the jobs
# written here, so that no scheduler runs.
#
#   queue_note_cases.sh SOURCE WORK
set -uo pipefail
source=$1
work=$2
. "$source/scripts/harness-lib.sh"
fail_tag=FAILED
[[ $work == /?*/?* ]] || fail "WORK must be a folder of the case's own, not \"$work\""
rm -rf -- "$work"
mkdir -p "$work/bin" "$work/server/out/PDF" "$work/server/out/OTHER" "$work/taken"
export CFGPAGE_PRINT_SERVER=$work/server
jobs=$work/jobs.txt
: >"$jobs"
# lpstat -W all -o QUEUE as the scheduler answers it: every job it has seen,
# "QUEUE-NUMBER user size date"; the harness reads each queue's own lines.
cat >"$work/bin/lpstat" <<EOF
#!/bin/sh
cat "$jobs"
EOF
chmod +x "$work/bin/lpstat"
export PATH=$work/bin:$PATH

# A page as the queue's backend leaves it: a PDF that pdfinfo reads.
page() {  # QUEUE NAME
  printf '%%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 10 10]>>endobj\ntrailer<</Root 1 0 R>>\n%%%%EOF\n' \
    >"$work/server/out/$1/$2"
}
job() {  # QUEUE NUMBER
  echo "$1-$2 root 1024 Thu 17 Dec 2026 01:00:00 UTC" >>"$jobs"
}
taken() { [[ -f $work/taken/$1 ]]; }
fails() { ! "$@" 2>/dev/null; }
still_there() { [[ -f $work/server/out/$1 ]]; }

# What stood before the note is no page of it.
job PDF 1
page PDF job_1.pdf
job OTHER 2
page OTHER job_2.pdf
note_queue first PDF
check "no job and no page since a fresh note" \
  test "$(jobs_since_note first)" -eq 0 -a -z "$(pages_since_note first)"
check "with nothing new, take_page fails" fails take_page first "$work/taken/none.pdf" 1
check "... and takes none of the pages that stood before" still_there PDF/job_1.pdf

# A job on the noted queue and its page; a job and a page on another queue.
job PDF 3
page PDF job_3.pdf
job OTHER 4
page OTHER job_4.pdf
check "one job since the note; the other queue's do not count" test "$(jobs_since_note first)" -eq 1
check "the new page is the one since the note" test "$(pages_since_note first)" == job_3.pdf
note_queue second PDF
check "a later note sees none of it, the first still does" \
  test "$(jobs_since_note second)" -eq 0 -a "$(jobs_since_note first)" -eq 1
take_page first "$work/taken/first.pdf" 5
check "take_page moves the new page to the file named" taken first.pdf
check "... from the queue's folder" bash -c '! test -e "$1"' - "$work/server/out/PDF/job_3.pdf"
check "... and leaves the older one" still_there PDF/job_1.pdf
check "... and the other queue's" still_there OTHER/job_4.pdf

# Two new pages where one was asked for: neither is taken.
job PDF 5
page PDF job_5.pdf
job PDF 6
page PDF job_6.pdf
check "two new pages: take_page fails" fails take_page second "$work/taken/two.pdf" 1
check "... takes neither" bash -c 'test ! -e "$1" && test -f "$2" && test -f "$3"' - \
  "$work/taken/two.pdf" "$work/server/out/PDF/job_5.pdf" "$work/server/out/PDF/job_6.pdf"
check "... and counts both jobs" test "$(jobs_since_note second)" -eq 2

# A note of the other queue.
note_queue other OTHER
job OTHER 7
page OTHER job_7.pdf
take_page other "$work/taken/other.pdf" 5
check "a note of another queue takes that queue's page" taken other.pdf
check "... with its job" test "$(jobs_since_note other)" -eq 1

[[ $failures -eq 0 ]] || fail "$failures check(s) failed"
echo "all queue note cases passed"
