# The storm's summary of its runs' log (one run a line, tab-separated: run,
# record kind, module kind, answer, variant, expected exit code, exit code,
# confirm dialog, page due, pages, key left, seconds, mutations). Prints the
# counts and exits 1 when anything was not as expected.
#
#   awk -F '\t' -v stray=N -v jobs=N -f scripts/storm/summary.awk RUNS.tsv
#
# stray: PDFs no run asked for; jobs: print jobs the queue saw.
{
  n++; rc[$7]++; kinds[$2 " record, " $3 " module"]++
  if ($7 != $6) { if ($7 ~ /^(6|8|9|124|137)$/) hang++; else if ($7 ~ /^(7|10)$/) crash++; else other++ }
  if ($4 == "yes") { yes++; if ($6 == 0 && $8 == 1) yes_print++ }
  if ($8 == 0 && $6 == 0) noconfirm++
  if ($9 == 1) { due++; if ($10 == 1) one++; else if ($10 == 0) none++; else more++ }
  if ($11 == 1) { if ($8 == 1) keys++; else keys_designed++ }
  if ($12 > slowest) slowest = $12
  total += $12
}
END {
  printf "runs: %d (", n; sep = ""
  for (k in kinds) { printf "%s%d %s", sep, kinds[k], k; sep = ", " }
  printf ")\ncfgsend exit codes:"; for (k in rc) printf " %s x%d", k, rc[k]
  printf "\ncrashes: %d, hangs: %d, other unexpected exit codes: %d\n", crash, hang, other
  printf "yes answers: %d (%d with a proper record and the confirm dialog)\n", yes, yes_print
  printf "runs whose module lacks the confirm dialog (print without asking): %d\n", noconfirm
  printf "pages due: %d; printed as one page: %d, missing: %d, other page counts: %d\n", due, one, none, more
  printf "print jobs on the queue: %d; PDFs no run asked for: %d\n", jobs, stray
  printf "rendezvous keys left: %d (and %d by design, after modules without the confirm dialog)\n", keys, keys_designed
  printf "time per run: mean %.1f s, longest %.1f s\n", n ? total / n : 0, slowest
  bad = crash + hang + other + none + more + keys + stray + (jobs != due)
  exit bad ? 1 : 0
}
