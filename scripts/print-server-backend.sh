#!/usr/bin/env bash
# The backend of the tests' print server (scripts/print-server.sh): writes each
# job as a PDF into the folder its device URI names, cfgpdf:/FOLDER, as
# FOLDER/job_N.pdf. FOLDER must lie under the server's output folder (out/
# beside the bin/backend/ folder this file is installed in), links resolved;
# any other is refused, and so is one that anyone but the backend's user
# could change (it, or a folder on its way: own_folders of script-lib.sh,
# installed beside bin/backend/), since a name there could then be swapped for
# a link while the job prints. The file appears whole: Ghostscript writes it,
# with its final mode, into a new folder of the backend's own inside FOLDER,
# and it is then renamed into place, so that no file or link that stood there
# before is ever opened.
#
# Called by the scheduler as: cfgpdf JOB-ID USER TITLE COPIES OPTIONS [FILE]
set -uo pipefail
if [[ $# -eq 0 ]]; then
  echo 'file cfgpdf "Unknown" "PDF files in a folder"'
  exit 0
fi
[[ $# -ge 5 ]] || { echo "ERROR: usage: cfgpdf job-id user title copies options [file]" >&2; exit 1; }
job=$1
[[ $job =~ ^[0-9]+$ ]] || { echo "ERROR: job id \"$job\" is no number" >&2; exit 1; }
self=$(realpath -e -- "${BASH_SOURCE[0]}")
output=$(realpath -e -- "${self%/bin/backend/*}/out") ||
  { echo "ERROR: the server's output folder is missing beside $self" >&2; exit 1; }
named=${DEVICE_URI#cfgpdf:}
[[ $named == /* ]] && folder=$(realpath -e -- "$named" 2>/dev/null) &&
  [[ -d $folder && $folder == "$output"/* ]] ||
  { echo "ERROR: $DEVICE_URI names no folder under $output; refused" >&2; exit 1; }
. "${self%/backend/*}/script-lib.sh"
own_folders "$folder" || { echo "ERROR: $unfit; $folder refused" >&2; exit 1; }
input=${6:--}
[[ $input == - ]] || input=$(realpath -e -- "$input") || { echo "ERROR: no job file $6" >&2; exit 1; }
work=$(mktemp -d -- "$folder/.job_$job.XXXXXX") ||
  { echo "ERROR: no folder for job $job could be made in $folder" >&2; exit 1; }
trap 'rm -rf -- "$work"' EXIT
# Ghostscript reads "%" in an output file's name as a page number: the name is
# given without the folder.
# Its mode is the page's from the start (umask): nothing changes it later by
# a path.
(cd -- "$work" && umask 022 && gs -q -dCompatibilityLevel=1.4 -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite \
  -sOutputFile=job.pdf -dAutoRotatePages=/PageByPage -dAutoFilterColorImages=false \
  -dColorImageFilter=/FlateEncode -dPDFSETTINGS=/prepress -c -f "$input" >&2) || {
  echo "ERROR: Ghostscript could not make the PDF of job $job" >&2
  exit 1
}
# A rename replaces the name, never what a link there points at; a folder of
# that name is not replaced.
mv -T -- "$work/job.pdf" "$folder/job_$job.pdf" ||
  { echo "ERROR: job $job could not be named $folder/job_$job.pdf" >&2; exit 1; }
echo "INFO: job $job written to $folder/job_$job.pdf" >&2
