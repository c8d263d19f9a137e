#!/usr/bin/env bash
# The ground of every mutated module (scripts/storm/module-mutator.awk): the
# English module's source with the shared row strings in place and the icon
# named by its path, written to standard output. The storm and the module
# check's cases mutate it.
#
#   scripts/storm/module-template.sh > TEMPLATE.rc
set -euo pipefail
resources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../resources" && pwd)
sed -e "/#include \"layout_rows.rc2\"/{r $resources/layout_rows.rc2" -e 'd}' \
    -e "s|\"app.ico\"|\"$resources/app.ico\"|" \
    "$resources/en/cfgpage-en.rc"
