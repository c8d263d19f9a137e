#!/bin/bash
# Inside the 32-bit test machine: the demo with the i686 programs. The printed
# page and the pictures land in the checkout's out/, as the demo's do.
set -euo pipefail
. /job/env
. "$CFGPAGE_SOURCE/scripts/guest32/job-lib.sh"
CFGPAGE_DEMO_IN_GUEST=1 scripts/demo.sh --tree "$tree"
