#!/usr/bin/env bash
# The backend of the tests' print server (scripts/print-server.sh): writes each
# job as a PDF into the folder its device URI names, cfgpdf:/FOLDER, as
# FOLDER/job_N.pdf. The file appears whole: Ghostscript writes it under
# another name first.
#
# Called by the scheduler as: cfgpdf JOB-ID USER TITLE COPIES OPTIONS [FILE]
set -uo pipefail
if [[ $# -eq 0 ]]; then
  echo 'file cfgpdf "Unknown" "PDF files in a folder"'
  exit 0
fi
[[ $# -ge 5 ]] || { echo "ERROR: usage: cfgpdf job-id user title copies options [file]" >&2; exit 1; }
folder=${DEVICE_URI#cfgpdf:}
[[ $folder == /* && -d $folder ]] || { echo "ERROR: no output folder in $DEVICE_URI" >&2; exit 1; }
job=$1
input=${6:--}
part=$folder/.job_$job.part
gs -q -dCompatibilityLevel=1.4 -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite \
  -sOutputFile="$part" -dAutoRotatePages=/PageByPage -dAutoFilterColorImages=false \
  -dColorImageFilter=/FlateEncode -dPDFSETTINGS=/prepress -c -f "$input" >&2 || {
  echo "ERROR: Ghostscript could not make the PDF of job $job" >&2
  rm -f "$part"
  exit 1
}
chmod 0644 "$part"
mv "$part" "$folder/job_$job.pdf"
echo "INFO: job $job written to $folder/job_$job.pdf" >&2
