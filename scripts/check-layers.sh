#!/usr/bin/env bash
# Fails when a source file under src/ includes a layer above its own:
# content < render < print < shell (rendezvous sits beside print, below the
# shell). Lower layers never include higher ones.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root/src"

declare -A above=(
  [content]="render print rendezvous shell"
  [render]="print rendezvous shell"
  [print]="shell"
  [rendezvous]="content render print shell"
)
status=0
for layer in "${!above[@]}"; do
  for higher in ${above[$layer]}; do
    while IFS= read -r hit; do
      echo "check-layers: $hit: $layer must not include $higher/" >&2
      status=1
    done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$higher/" "$layer" || true)
  done
done
if [[ $status -eq 0 ]]; then
  echo "check-layers: no include runs upward"
fi
exit $status
