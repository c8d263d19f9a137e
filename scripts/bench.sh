#!/usr/bin/env bash
# Times the utility under 64-bit Wine against its floor (bench_floor: the
# same manifest, module, window, fonts, texts and confirm dialog, without the
# utility's own work) and a plain one-window program, all started the same way
# by one driver: start -> window published, record sent -> confirm dialog up,
# record sent -> send returned (answered no), and the peak working set.
# Prints the medians, the ratios and the machine.
# Without a DISPLAY it runs on a headless X server with Wine managing its own
# windows (see prepare_wine in e2e-lib.sh).
#
#   scripts/bench.sh [--tree DIR] [RUNS]     (default tree build/win64, 9 runs)
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$source"

tree=$source/build/win64
if [[ ${1:-} == --tree ]]; then
  tree=$(realpath -m "$2")
  shift 2
fi
runs=${1:-9}
prefix=$tree/wineprefix
bin=$tree/bin
. "$source/scripts/e2e-lib.sh"

cmake --preset win64 -B "$tree" >/dev/null
cmake --build "$tree" -j"$(nproc)" --target cfgpage cfgpage-en bench_driver bench_floor baseline_window >/dev/null

stop_wine() { scripts/wine-stop.sh "$prefix"; }
trap stop_wine EXIT
prepare_wine

echo "machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"
echo "wine:    $(/usr/lib/wine/wine64 --version 2>/dev/null || echo unknown)"
echo
wine_run bench_driver.exe "$runs" "$(windows_path "$bin/cfgpage.exe")" \
  "PDF;$(windows_path "$bin/cfgpage-en.dll");0" "$(windows_path "$source/examples/full.json")" \
  "$(windows_path "$bin/baseline_window.exe")" "$(windows_path "$bin/bench_floor.exe")"
